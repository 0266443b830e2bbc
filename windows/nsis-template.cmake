# The installer's script: an NSIS template found through CMAKE_MODULE_PATH before CPack's, made
# from CPack's own with a few edits rather than copied whole, so that it keeps up with CMake. The
# edits hand to installer.nsh, set in as text so that CPack fills in its @CPACK_...@ too, what
# CPack decides otherwise: for whom the game is installed (CPack asks for an administrator, and
# puts a user's copy into Documents), and the desktop shortcut's page. Every edit must find its text, or CMake stops here rather than make an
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

file(WRITE ${nsis_dir}/NSIS.template.in "${template}")
list(PREPEND CMAKE_MODULE_PATH ${nsis_dir})
