# Runs the asset generator into fresh folders and checks that it reproduces every committed
# asset byte for byte, and nothing more or less: once under the plain C.UTF-8 locale and once
# under a German one, whose decimal comma must not reach any file.
#   cmake -DGENERATOR=... -DASSETS=<source>/assets -DWORK=<folder> -P regenerate_assets.cmake

# The German run proves nothing unless that locale is really there: without it the C library
# quietly falls back to "C" and writes decimal points.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=de_DE.UTF-8 locale decimal_point
                OUTPUT_VARIABLE german_point OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT german_point STREQUAL ",")
  message(FATAL_ERROR "the de_DE.UTF-8 locale is not installed (its decimal point reads "
                      "'${german_point}'); `scripts/deps.sh test` generates it")
endif()

set(patterns media/* pictures/* icons/* tidyglow.ico)
set(committed)
foreach(pattern IN LISTS patterns)
  file(GLOB found RELATIVE "${ASSETS}" "${ASSETS}/${pattern}")
  list(APPEND committed ${found})
endforeach()
list(SORT committed)

foreach(locale C.UTF-8 de_DE.UTF-8)
  set(out "${WORK}/${locale}")
  file(REMOVE_RECURSE "${out}")
  file(MAKE_DIRECTORY "${out}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=${locale} "${GENERATOR}" "${out}"
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed under ${locale} (${result}): ${errors}")
  endif()

  file(GLOB_RECURSE made RELATIVE "${out}" "${out}/*")
  list(SORT made)
  if(NOT made STREQUAL committed)
    message(FATAL_ERROR "under ${locale}, generated and committed files differ:\n"
                        " generated: ${made}\n committed: ${committed}")
  endif()

  set(changed)
  foreach(name IN LISTS made)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${out}/${name}" "${ASSETS}/${name}"
                    RESULT_VARIABLE different)
    if(NOT different EQUAL 0)
      list(APPEND changed "${name}")
    endif()
  endforeach()
  if(changed)
    message(FATAL_ERROR "regenerating under ${locale} changed: ${changed}")
  endif()
  list(LENGTH made count)
  message(STATUS "${count} assets regenerated unchanged under ${locale}")
endforeach()
