# The Windows program's resources (manifest and icon, app/win32/tidyglow.rc), for a target built
# with MinGW's windres or with MSVC's rc.
#
#   include(${PROJECT_SOURCE_DIR}/app/win32/resources.cmake)
#   tidyglow_windows_resources(tidyglow)            # the program: manifest and icon
#   tidyglow_windows_resources(some_test NO_ICON)   # manifest only (the icon not there yet)
#   tidyglow_windows_media(some_test)               # the media as named RT_RCDATA resources
#   tidyglow_windows_program(tidyglow)              # all of them, and a GUI program without console

function(tidyglow_windows_resources target)
  cmake_parse_arguments(R "NO_ICON" "" "" ${ARGN})
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/app/win32/tidyglow.rc)
  # The resource compiler looks for the manifest and the icon in the include folders.
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/app/win32/tidyglow.rc TARGET_DIRECTORY ${target}
    APPEND PROPERTY INCLUDE_DIRECTORIES
      ${PROJECT_SOURCE_DIR}/app/win32 ${PROJECT_SOURCE_DIR}/assets)
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/app/win32/tidyglow.rc TARGET_DIRECTORY ${target}
    APPEND PROPERTY OBJECT_DEPENDS
      ${PROJECT_SOURCE_DIR}/app/win32/tidyglow.manifest)
  if(R_NO_ICON)
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/app/win32/tidyglow.rc TARGET_DIRECTORY ${target}
      APPEND PROPERTY COMPILE_DEFINITIONS TIDYGLOW_NO_ICON)
  else()
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/app/win32/tidyglow.rc TARGET_DIRECTORY ${target}
      APPEND PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/assets/tidyglow.ico)
  endif()
endfunction()

# The nine media files and the two Lottie texts (assets/win32/media.rc), found by name at run time.
function(tidyglow_windows_media target)
  set(rc ${PROJECT_SOURCE_DIR}/assets/win32/media.rc)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} TARGET_DIRECTORY ${target}
    APPEND PROPERTY INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/assets)
  file(STRINGS ${rc} lines REGEX "RCDATA \"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*RCDATA \"([^\"]+)\".*" "\\1" file "${line}")
    set_property(SOURCE ${rc} TARGET_DIRECTORY ${target}
      APPEND PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/assets/${file})
  endforeach()
endfunction()

# The program itself: a GUI process (WinMain entry, no console window) with its resources.
# With Qt, WIN32_EXECUTABLE links Qt's entry point (Qt6::EntryPointPrivate), so main() stays.
function(tidyglow_windows_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  tidyglow_windows_resources(${target})
  tidyglow_windows_media(${target})
endfunction()
