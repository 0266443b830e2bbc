# What a Windows player downloads: a ZIP of the executable with the README and the licences
# (cpack -G ZIP), and an installer (cpack -G NSIS). Read by the top-level CMakeLists.txt on
# Windows, after the settings that every package shares and before include(CPack).

# The game is a static executable: Qt's licence text goes with it, and INSTALL.txt says how the
# LGPL's terms are met (the sources are public, and how to relink with another Qt).
install(FILES README.md DESTINATION . RENAME README.txt)
install(FILES docs/installing.md DESTINATION . RENAME INSTALL.txt)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
# The example rounds, for a teacher to play and to copy.
install(DIRECTORY examples/ DESTINATION examples)
install(FILES ${QT6_INSTALL_PREFIX}/licenses/LGPL-3.0-only.txt
              ${QT6_INSTALL_PREFIX}/licenses/GPL-3.0-only.txt
        DESTINATION licenses/Qt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${TAVIRNA_DISPLAY_NAME}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64")
# Start menu: the game by its name, with the executable's own icon.
set(CPACK_PACKAGE_EXECUTABLES tavirna-melskost "${TAVIRNA_DISPLAY_NAME}")

# The installer is 64-bit like the game: Debian ships NSIS's amd64-unicode stubs and plugins, and a
# 64-bit-only Windows (or Wine) cannot start NSIS's default 32-bit one.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_PACKAGE_NAME "${TAVIRNA_DISPLAY_NAME}")
set(CPACK_NSIS_DISPLAY_NAME "${TAVIRNA_DISPLAY_NAME}")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/window/images/tavirna.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/window/images/tavirna.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME tavirna-melskost.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
