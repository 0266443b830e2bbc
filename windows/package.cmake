# What a Windows player downloads: a ZIP of the executable with the README and the licences
# (cpack -G ZIP) and an installer (cpack -G NSIS), and what an administrator deploys, an MSI
# (the msi target). Read by the top-level CMakeLists.txt on Windows, after the settings that
# every package shares and before include(CPack).

# A player's README, and as the game is a static executable, Qt's licence texts with how the
# LGPL's terms are met (the sources are public, and how to relink with another Qt). Texts with
# Windows' line ends, as Notepad has always shown them.
set(qt_source_package "qt6-base ${Qt6Core_VERSION}")
if(EXISTS ${QT6_INSTALL_PREFIX}/source-package.txt)
    file(STRINGS ${QT6_INSTALL_PREFIX}/source-package.txt qt_source_package LIMIT_COUNT 1)
endif()
# Once the executable links phones, what RELINKING.txt and the README say of the libraries that it
# brings (their own line ends: configure_file makes only the template's CR LF).
set(phones_relinking "")
set(phones_readme "")
if(TARGET phones)
    string(JOIN "\r\n" phones_relinking ""
        ""
        "A night played with phones links three libraries more, statically too: Qt's HTTP"
        "server, under the GPL version 3 alone (licenses/Qt/httpserver), so that the executable"
        "that contains it is distributed under the GPL 3, whose text is in this folder (the"
        "game's own code stays under the MIT licence, which allows that); Qt WebSockets, under"
        "the LGPL 3 (licenses/Qt/websockets); and libqrencode, under the LGPL 2.1 or later"
        "(licenses/libqrencode). windows/build.sh builds them from Debian's qt6-httpserver,"
        "qt6-websockets and qrencode source packages (scripts/qt-module-from-source.sh and"
        "scripts/qrencode-from-source.sh); to relink with others, build them the same way and"
        "name them to CMake in QT_ADDITIONAL_PACKAGES_PREFIX_PATH and TAVIRNA_QRENCODE_PREFIX.")
    string(JOIN "\r\n" phones_readme ""
        "Za vece sa telefonima igra ima u sebi i Qt-ov HTTP server, pod licencom GPL 3"
        "(zato se igra u ovom obliku deli pod GPL 3; licenses\\Qt\\httpserver),"
        "Qt WebSockets, pod LGPL 3 (licenses\\Qt\\websockets), i libqrencode, pod LGPL 2.1"
        "ili kasnijom (licenses\\libqrencode).")
endif()
configure_file(windows/README.txt windows/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(windows/RELINKING.txt windows/RELINKING.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE windows/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/windows/README.txt ${PROJECT_BINARY_DIR}/windows/LICENSE.txt
    DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/windows/RELINKING.txt DESTINATION licenses/Qt)
# The example rounds, for a teacher to play and to copy.
install(DIRECTORY examples/ DESTINATION examples)
install(FILES ${QT6_INSTALL_PREFIX}/licenses/LGPL-3.0-only.txt
              ${QT6_INSTALL_PREFIX}/licenses/GPL-3.0-only.txt
        DESTINATION licenses/Qt)
# And the notices of Qt's third-party code inside the executable (scripts/qt-notices.py), and of
# the libraries that the game links besides, as Debian describes them.
foreach(part IN LISTS TAVIRNA_QT_PARTS)
    install(DIRECTORY ${QT6_INSTALL_PREFIX}/licenses/3rdparty/${part} DESTINATION licenses/Qt/3rdparty)
endforeach()
install(FILES /usr/share/doc/libtomlplusplus-dev/copyright DESTINATION licenses/toml++ RENAME copyright.txt)
install(FILES /usr/share/doc/libzip-dev/copyright DESTINATION licenses/libzip RENAME copyright.txt)
# libxlsxwriter's, which names those of its minizip and tmpfileplus inside it (MD5 is left out);
# tmpfileplus is under the MPL 2.0, whose text Debian's notice only points to.
install(FILES /usr/share/doc/libxlsxwriter-dev/copyright DESTINATION licenses/libxlsxwriter RENAME copyright.txt)
install(FILES /usr/share/common-licenses/MPL-2.0 DESTINATION licenses/libxlsxwriter RENAME MPL-2.0.txt)
# Once the executable links phones (a night played with phones): libqrencode's notice, with the
# LGPL 2.1 that it only points to, and those of Qt's HTTP server and WebSockets and of the
# third-party code inside them (scripts/qt-module-from-source.sh). Qt Network is Qt's LGPL, and
# has no third-party code in this build. Qt's HTTP server is under the GPL 3 alone.
if(TARGET phones)
    install(FILES /usr/share/doc/libqrencode-dev/copyright DESTINATION licenses/libqrencode RENAME copyright.txt)
    install(FILES /usr/share/common-licenses/LGPL-2.1 DESTINATION licenses/libqrencode RENAME LGPL-2.1.txt)
    foreach(module HttpServer WebSockets)
        string(TOLOWER ${module} folder)
        cmake_path(GET Qt6${module}_DIR PARENT_PATH module_prefix)
        cmake_path(GET module_prefix PARENT_PATH module_prefix)
        cmake_path(GET module_prefix PARENT_PATH module_prefix)
        install(FILES /usr/share/doc/qt6-${folder}-dev/copyright DESTINATION licenses/Qt/${folder} RENAME copyright.txt)
        if(EXISTS ${module_prefix}/licenses/3rdparty)
            install(DIRECTORY ${module_prefix}/licenses/3rdparty DESTINATION licenses/Qt/${folder})
        endif()
    endforeach()
endif()

set(CPACK_GENERATOR ZIP NSIS)
# Signed where a certificate is given (sign.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sign.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sign.cmake)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${TAVIRNA_DISPLAY_NAME}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64")
# Start menu: the game by its name, with the executable's own icon; on the desktop too where the
# installer's page or /DESKTOP asks for it (installer.nsh). Made here rather than by CPack, whose
# shortcuts point into a bin\ folder: the executable is at the top of the install folder.
# Beside it, the editor of rounds.
set(shortcut "${TAVIRNA_DISPLAY_NAME}.lnk")
set(editor_shortcut "Napravi rundu.lnk")
string(JOIN "\n" CPACK_NSIS_CREATE_ICONS_EXTRA
    "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\${shortcut}\" \"$INSTDIR\\tavirna-melskost.exe\""
    "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\${editor_shortcut}\" \"$INSTDIR\\tavirna-melskost.exe\" \"--edit\""
    "  StrCpy $INSTALL_DESKTOP $DesktopShortcut"
    "  StrCmp $INSTALL_DESKTOP 1 0 +2"
    "  CreateShortCut \"$DESKTOP\\${shortcut}\" \"$INSTDIR\\tavirna-melskost.exe\"")
string(JOIN "\n" CPACK_NSIS_DELETE_ICONS_EXTRA
    "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\${shortcut}\""
    "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\${editor_shortcut}\""
    "  Delete \"$DESKTOP\\${shortcut}\"")

# The installer is 64-bit like the game: Debian ships NSIS's amd64-unicode stubs and plugins, and a
# 64-bit-only Windows (or Wine) cannot start NSIS's default 32-bit one. It carries the game's
# version information too, in the game's language (2074: Serbian in Latin letters, as NSIS's
# SerbianLatin), and so does the uninstaller, which gets the same.
set(installer_language 2074)
string(JOIN "\n" CPACK_NSIS_DEFINES
    "Target amd64-unicode"
    "VIProductVersion ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0"
    "VIAddVersionKey /LANG=${installer_language} ProductName \"${TAVIRNA_DISPLAY_NAME}\""
    "VIAddVersionKey /LANG=${installer_language} ProductVersion ${PROJECT_VERSION}"
    "VIAddVersionKey /LANG=${installer_language} CompanyName \"${TAVIRNA_VENDOR}\""
    "VIAddVersionKey /LANG=${installer_language} FileDescription \"Instalacija i uklanjanje igre ${TAVIRNA_DISPLAY_NAME}\""
    "VIAddVersionKey /LANG=${installer_language} FileVersion ${PROJECT_VERSION}"
    "VIAddVersionKey /LANG=${installer_language} LegalCopyright \"${TAVIRNA_COPYRIGHT}\"")
set(CPACK_NSIS_PACKAGE_NAME "${TAVIRNA_DISPLAY_NAME}")
set(CPACK_NSIS_DISPLAY_NAME "${TAVIRNA_DISPLAY_NAME}")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/windows/tavirna-melskost.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/windows/tavirna-melskost.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME tavirna-melskost.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The finish page offers to start the game, from the top of the install folder.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN tavirna-melskost.exe)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# For the current user, or for everyone when run elevated; the desktop shortcut's page.
include(${CMAKE_CURRENT_LIST_DIR}/nsis-template.cmake)

# The types of a round file, *.tavirna, of a round in one file, *.tavirna-paket, of a quiz
# night's file, *.tavirna-kviz, and of a night in one file, *.tavirna-kviz-paket, opened with
# the game and shown with its icon, as both the installer and the MSI register them: each value a
# row of its key under Software\Classes, its name (none for the key's default) and its text, where
# <dir> stands for the install folder.
set(prog_id "TavirnaMelskost.Runda")
set(bundle_prog_id "TavirnaMelskost.Paket")
set(night_prog_id "TavirnaMelskost.Kviz")
set(night_bundle_prog_id "TavirnaMelskost.KvizPaket")
set(round_type
    ".tavirna||${prog_id}"
    ".tavirna|Content Type|${TAVIRNA_ROUND_MIME_TYPE}"
    "${prog_id}||Runda igre ${TAVIRNA_DISPLAY_NAME}"
    "${prog_id}\\DefaultIcon||<dir>tavirna-melskost.exe,0"
    "${prog_id}\\shell\\open\\command||\"<dir>tavirna-melskost.exe\" \"%1\""
    ".tavirna-paket||${bundle_prog_id}"
    ".tavirna-paket|Content Type|${TAVIRNA_BUNDLE_MIME_TYPE}"
    "${bundle_prog_id}||Runda igre ${TAVIRNA_DISPLAY_NAME} u jednoj datoteci"
    "${bundle_prog_id}\\DefaultIcon||<dir>tavirna-melskost.exe,0"
    "${bundle_prog_id}\\shell\\open\\command||\"<dir>tavirna-melskost.exe\" \"%1\""
    ".tavirna-kviz||${night_prog_id}"
    ".tavirna-kviz|Content Type|${TAVIRNA_NIGHT_MIME_TYPE}"
    "${night_prog_id}||Kviz vece igre ${TAVIRNA_DISPLAY_NAME}"
    "${night_prog_id}\\DefaultIcon||<dir>tavirna-melskost.exe,0"
    "${night_prog_id}\\shell\\open\\command||\"<dir>tavirna-melskost.exe\" \"%1\""
    ".tavirna-kviz-paket||${night_bundle_prog_id}"
    ".tavirna-kviz-paket|Content Type|${TAVIRNA_NIGHT_BUNDLE_MIME_TYPE}"
    "${night_bundle_prog_id}||Kviz vece igre ${TAVIRNA_DISPLAY_NAME} u jednoj datoteci"
    "${night_bundle_prog_id}\\DefaultIcon||<dir>tavirna-melskost.exe,0"
    "${night_bundle_prog_id}\\shell\\open\\command||\"<dir>tavirna-melskost.exe\" \"%1\"")
# A photo's "Open with": a new round of it in the editor, offered beside the photo's own program
# and never in its place. Windows' build reads JPEG and PNG.
set(photo_prog_id "TavirnaMelskost.Fotografija")
set(photo_extensions .jpg .jpeg .png)
list(APPEND round_type
    "${photo_prog_id}||Nova runda igre ${TAVIRNA_DISPLAY_NAME} od fotografije"
    "${photo_prog_id}\\DefaultIcon||<dir>tavirna-melskost.exe,0"
    "${photo_prog_id}\\shell\\open\\command||\"<dir>tavirna-melskost.exe\" --edit \"%1\"")
foreach(extension IN LISTS photo_extensions)
    list(APPEND round_type "${extension}\\OpenWithProgids|${photo_prog_id}|")
endforeach()
set(round_type_nsis)
set(round_type_msi)
foreach(row IN LISTS round_type)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 key)
    list(GET row 1 name)
    list(GET row 2 text)
    string(REPLACE "<dir>" "$INSTDIR\\" nsis_text "${text}")
    list(APPEND round_type_nsis
        "  WriteRegStr SHCTX \"Software\\Classes\\${key}\" \"${name}\" '${nsis_text}'")
    string(REPLACE "<dir>" "[INSTALLDIR]" msi_text "${text}")
    string(REPLACE "\"" "&quot;" msi_text "${msi_text}")
    set(msi_name)
    if(NOT name STREQUAL "")
        set(msi_name " Name=\"${name}\"")
    endif()
    string(APPEND round_type_msi "\n        <RegistryValue Root=\"HKLM\" "
        "Key=\"Software\\Classes\\${key}\"${msi_name} Type=\"string\" Value=\"${msi_text}\"/>")
endforeach()

# What CPack's entry in the list of programs lacks, as Windows reads it: the folder, the size (in
# KiB), a silent uninstall that runs in place (_?=) so that whoever starts it can wait for it, and
# NoModify and NoRepair as numbers rather than text. And the round files' type; Explorer is told.
set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${TAVIRNA_DISPLAY_NAME}")
string(JOIN "\n" CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "  WriteRegStr SHCTX \"${uninstall_key}\" InstallLocation \"$INSTDIR\""
    "  WriteRegStr SHCTX \"${uninstall_key}\" QuietUninstallString '\"$INSTDIR\\Uninstall.exe\" /S _?=$INSTDIR'"
    "  WriteRegDWORD SHCTX \"${uninstall_key}\" NoModify 1"
    "  WriteRegDWORD SHCTX \"${uninstall_key}\" NoRepair 1"
    "  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2"
    "  IntFmt $0 \"0x%08X\" $0"
    "  WriteRegDWORD SHCTX \"${uninstall_key}\" EstimatedSize $0"
    ${round_type_nsis}
    "  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'")
# The photos' "Open with", taken back value by value: the extensions are the system's.
set(photo_type_nsis_uninstall)
foreach(extension IN LISTS photo_extensions)
    list(APPEND photo_type_nsis_uninstall
        "  DeleteRegValue SHCTX \"Software\\Classes\\${extension}\\OpenWithProgids\" \"${photo_prog_id}\""
        "  DeleteRegKey /ifempty SHCTX \"Software\\Classes\\${extension}\\OpenWithProgids\""
        "  DeleteRegKey /ifempty SHCTX \"Software\\Classes\\${extension}\"")
endforeach()
# Undone before CPack's own removals: the type, and the vendor's key, which CPack leaves empty.
string(JOIN "\n" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "  ReadRegStr $0 SHCTX \"Software\\Classes\\.tavirna\" \"\""
    "  StrCmp $0 ${prog_id} 0 +2"
    "  DeleteRegKey SHCTX \"Software\\Classes\\.tavirna\""
    "  DeleteRegKey SHCTX \"Software\\Classes\\${prog_id}\""
    "  ReadRegStr $0 SHCTX \"Software\\Classes\\.tavirna-paket\" \"\""
    "  StrCmp $0 ${bundle_prog_id} 0 +2"
    "  DeleteRegKey SHCTX \"Software\\Classes\\.tavirna-paket\""
    "  DeleteRegKey SHCTX \"Software\\Classes\\${bundle_prog_id}\""
    "  ReadRegStr $0 SHCTX \"Software\\Classes\\.tavirna-kviz\" \"\""
    "  StrCmp $0 ${night_prog_id} 0 +2"
    "  DeleteRegKey SHCTX \"Software\\Classes\\.tavirna-kviz\""
    "  DeleteRegKey SHCTX \"Software\\Classes\\${night_prog_id}\""
    "  ReadRegStr $0 SHCTX \"Software\\Classes\\.tavirna-kviz-paket\" \"\""
    "  StrCmp $0 ${night_bundle_prog_id} 0 +2"
    "  DeleteRegKey SHCTX \"Software\\Classes\\.tavirna-kviz-paket\""
    "  DeleteRegKey SHCTX \"Software\\Classes\\${night_bundle_prog_id}\""
    ${photo_type_nsis_uninstall}
    "  DeleteRegKey SHCTX \"Software\\Classes\\${photo_prog_id}\""
    "  DeleteRegKey SHCTX \"Software\\${TAVIRNA_VENDOR}\\${TAVIRNA_DISPLAY_NAME}\""
    "  DeleteRegKey /ifempty SHCTX \"Software\\${TAVIRNA_VENDOR}\""
    "  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'")

# The MSI for administrators, from the ZIP's files (msi.sh), of the version in windows/CMakeLists.txt:
# cmake --build . --target msi once cpack has made the ZIP, as build.sh does.
configure_file(windows/tavirna-melskost.wxs.in windows/tavirna-melskost.wxs @ONLY)
add_custom_target(msi
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/msi.sh ${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip
            ${PROJECT_BINARY_DIR}/windows/tavirna-melskost.wxs
            ${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.msi "${TAVIRNA_DISPLAY_NAME}" ${msi_version}
    COMMENT "Making ${CPACK_PACKAGE_FILE_NAME}.msi"
    VERBATIM)
