# The installer's script: an NSIS template found through CMAKE_MODULE_PATH before CPack's, made
# from CPack's own with a few edits rather than copied whole, so that it keeps up with CMake. The
# edits hand to installer.nsh, set in as text so that CPack fills in its @CPACK_...@ too, what
# CPack decides otherwise: for whom the game is installed (CPack asks for an administrator, and
# puts a user's copy into Documents), the desktop shortcut's page, and the languages. Every edit must find its text, or CMake stops here rather than make an
# installer that silently lost one.

set(nsis_dir ${PROJECT_BINARY_DIR}/windows/nsis)
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in template)
file(READ ${CMAKE_CURRENT_LIST_DIR}/installer.nsh installer)

# Replaces the one place where FROM stands.
function(edit from to)
    string(FIND "${template}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "CMake's NSIS template has no \"${from}\"")
    endif()
    string(REPLACE "${from}" "${to}" template "${template}")
    set(template "${template}" PARENT_SCOPE)
endfunction()

# Removes the text from FIRST up to and including the first LAST after it.
function(cut first last)
    string(FIND "${template}" "${first}" begin)
    if(begin EQUAL -1)
        message(FATAL_ERROR "CMake's NSIS template has no \"${first}\"")
    endif()
    string(SUBSTRING "${template}" ${begin} -1 rest)
    string(FIND "${rest}" "${last}" length)
    if(length EQUAL -1)
        message(FATAL_ERROR "CMake's NSIS template has no \"${last}\" after \"${first}\"")
    endif()
    string(LENGTH "${last}" last_length)
    math(EXPR end "${begin} + ${length} + ${last_length}")
    string(SUBSTRING "${template}" 0 ${begin} head)
    string(SUBSTRING "${template}" ${end} -1 tail)
    set(template "${head}${tail}" PARENT_SCOPE)
endfunction()

# CPack's choice of context, and its uninstaller's, go first, before installer.nsh brings its own.
cut("  StrCpy $SV_ALLUSERS \"JustMe\""
    "      StrCpy $INSTDIR \"@CPACK_NSIS_INSTALL_ROOT@\\@CPACK_PACKAGE_INSTALL_DIRECTORY@\"\n")
cut("Function un.onInit" "FunctionEnd\n")
edit("RequestExecutionLevel admin" "RequestExecutionLevel user")
edit("@CPACK_NSIS_DEFINES@\n" "@CPACK_NSIS_DEFINES@\n\n${installer}\n")
edit("  Page custom InstallOptionsPage\n"
     "  Page custom InstallOptionsPage\n  Page custom DesktopPage DesktopPageLeave\n")
# The context is chosen first, so that a previous install is looked for where this one goes.
edit("  ReadRegStr $0 HKLM \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\" \"UninstallString\""
     "  Call ChooseInstallContext\n  ReadRegStr $0 SHCTX \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\" \"UninstallString\"")

# The languages: Serbian in Latin letters, as the game is, first, which is the one for every
# system but an English one; no other, so that a Serbian system in Cyrillic gets the Latin too.
# The installer's own texts (installer-texts.nsh) after them, and CPack's own English messages
# and its entry of the uninstaller in the Start menu (the list of programs has it) gone.
file(READ ${CMAKE_CURRENT_LIST_DIR}/installer-texts.nsh texts)
edit("  !insertmacro MUI_LANGUAGE \"English\" ;first language is the default language\n"
     "  !insertmacro MUI_LANGUAGE \"SerbianLatin\"\n  !insertmacro MUI_LANGUAGE \"English\"\n\n${texts}\n")
cut("  !insertmacro MUI_LANGUAGE \"Afrikaans\"" "  !insertmacro MUI_LANGUAGE \"Welsh\"\n")
edit("  \"@CPACK_NSIS_PACKAGE_NAME@ is already installed. $\\n$\\nDo you want to uninstall the old version before installing the new one?\" \\\n"
     "  \"$(AlreadyInstalled)\" \\\n")
edit("MessageBox MB_OK|MB_ICONSTOP \"Uninstall failed.\"" "MessageBox MB_OK|MB_ICONSTOP \"$(UninstallFailed)\"")
edit("!insertmacro MUI_HEADER_TEXT \"Install Options\" \"Choose options for installing @CPACK_NSIS_PACKAGE_NAME@\""
     "!insertmacro MUI_HEADER_TEXT \"$(InstallOptionsTitle)\" \"$(InstallOptionsSubtitle)\"")
edit("  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall.lnk\" \"$INSTDIR\\@CPACK_NSIS_UNINSTALL_NAME@.exe\"\n" "")

file(WRITE ${nsis_dir}/NSIS.template.in "${template}")
list(PREPEND CMAKE_MODULE_PATH ${nsis_dir})
