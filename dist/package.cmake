# The package settings, for `cpack` in the build folder. The settings every generator shares come
# first; each system's generator has its own block, so that another one can be added beside the
# Debian package.

set(CPACK_PACKAGE_NAME tidyglow)
set(CPACK_PACKAGE_VENDOR "${TIDYGLOW_MAKER}")
set(CPACK_PACKAGE_VERSION "${TIDYGLOW_PACKAGE_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TIDYGLOW_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://${TIDYGLOW_MAKER_WEBSITE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "staged system check-up that changes nothing")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tidyglow)
set(CPACK_STRIP_FILES ON)
# The package holds the program and its desktop files only, never the build folder's sources.
set(CPACK_SOURCE_GENERATOR "")

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # Lines of the extended description: at most 79 characters, paragraphs apart by an empty line.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Tidyglow opens one dark, borderless window with a sidebar of five sections,
Status, RAM, Registry, Drives and Gaming, and plays a scripted examination in
each: a line of text that changes every half second under an animation, then
a verdict with an animated picture and a sound.

The examination is a show. The issues it reports are drawn at random when the
program starts, and its repairs only set those numbers back to zero. It
repairs, cleans and changes nothing on the computer and keeps no settings. It
reads folder names from the mounted file systems and from the user's settings
folder only to flash them on screen, and at every start writes its nine media
files (GIF animations and WAV sounds) into a private temporary folder.]])
  # Depends from the libraries the program links (dpkg-shlibdeps), and libcanberra, which it
  # loads when the first sound plays; Recommends for what it finds at run time: the sound
  # server's back end of libcanberra and the font its layout is made for.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcanberra0")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse, fonts-open-sans")
  # On a Wayland desktop without it, Qt runs the window through XWayland.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
  # The modes Debian expects whatever the builder's umask: for the control files, and for the
  # folders, which installing creates under the umask (the files get theirs from install()).
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/folder-modes.cmake)
endif()

include(CPack)
