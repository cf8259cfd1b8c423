# The Windows installer, made by CPack's NSIS generator with Debian's makensis:
#   cpack -G NSIS   (in a Windows build tree; the target `installer` runs it)
# It installs the program into Program Files with a Start-menu shortcut and an uninstaller that
# removes all of it again. Included from cmake/windows-program.cmake for Windows builds only.

install(TARGETS tidyglow RUNTIME DESTINATION .)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "Tidyglow")
set(CPACK_PACKAGE_VENDOR "ZANDRIX")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tidyglow")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tidyglow")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tidyglow")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
  # A 64-bit installer: it then runs wherever the 64-bit program does, 64-bit-only Wine included.
  set(target "Target amd64-unicode")
  # It reads the system's program folder in its own, 64-bit view: $PROGRAMFILES is C:\Program
  # Files. ($PROGRAMFILES64 is not: CPack's script sets the target after the first use of it,
  # and makensis then keeps the 32-bit installer's meaning, Program Files (x86) wherever
  # Windows runs 32-bit programs.)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES")
else()
  set(CPACK_SYSTEM_NAME win32)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES")
  set(target "Unicode true")
endif()
set(CPACK_PACKAGE_FILE_NAME "tidyglow-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")
# Then what CPack's script leaves out: the refusal of Windows before 10, and an uninstaller that
# also removes the maker's key once it is empty. (CPack mangles double quotes in this variable;
# NSIS takes single ones as well.)
string(JOIN "\n" CPACK_NSIS_DEFINES
  "${target}"
  "!define TIDYGLOW_NAME '${CPACK_PACKAGE_NAME}'"
  "!define TIDYGLOW_VENDOR '${CPACK_PACKAGE_VENDOR}'"
  "!include '${CMAKE_CURRENT_LIST_DIR}/nsis-installer.nsh'")

# The Start-menu entry "Tidyglow" for tidyglow.exe, which lies directly in the install folder.
set(CPACK_PACKAGE_EXECUTABLES "tidyglow;Tidyglow")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_DISPLAY_NAME "Tidyglow")
set(CPACK_NSIS_PACKAGE_NAME "Tidyglow")
set(CPACK_NSIS_INSTALLED_ICON_NAME "tidyglow.exe")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/assets/tidyglow.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/assets/tidyglow.ico")
set(CPACK_NSIS_URL_INFO_ABOUT "https://${TIDYGLOW_MAKER_WEBSITE}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# No licence text of our own to show, and CPack's default would be CMake's.
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")

# Before include(CPack), which leaves CPACK_PACKAGE_FILE_NAME set to the source package's name.
set(TIDYGLOW_INSTALLER ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.exe)
include(CPack)

add_custom_target(installer
  COMMAND ${CMAKE_CPACK_COMMAND} -G NSIS --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  DEPENDS tidyglow
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making the installer ${TIDYGLOW_INSTALLER}"
  VERBATIM)
