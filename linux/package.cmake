# A Debian package of what cmake --install installs: cpack -G DEB in the build folder. Read by the
# top-level CMakeLists.txt on Linux, after the settings that every package shares and before
# include(CPack).
set(CPACK_PACKAGE_CONTACT "${TAVIRNA_CONTACT}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins are loaded at run time, so no library dependency names them: X11's, and
# Wayland's, so that the game is native on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland")
# The editor's WebP (Qt's image-formats plugins) and HEIC (libheif, which it opens itself, so
# that the game never loads it): without them it takes JPEG and PNG, and says so of the others.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, libheif1")
# One line each, as dpkg shows them.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A one-window game for one player, in Serbian. A photograph starts hidden"
    "under three faded copies of itself. Three questions about tennis players"
    "each take one cover off for a correct answer, worth 5 points. At any"
    "moment the player may name the person in the picture, for 100, 80 or 60"
    "points by the covers still in place; a correct guess ends the game."
    "The pictures are built in; a round of one's own, a small text file beside"
    "a photograph, plays the same way. The game writes no files.")
