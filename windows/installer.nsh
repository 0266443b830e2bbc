; What the installer does beyond CPack's own script, which nsis-template.cmake sets it into:
; it installs for the current user without asking for rights, or for everyone when run elevated;
; it offers a desktop shortcut; its finish page starts the game as the user, without the
; installer's rights; and its uninstaller, started as the list of installed programs starts it
; silently, returns only once it is done. Its texts are in installer-texts.nsh; no line
; names the tool that made it.

!include FileFunc.nsh
!include LogicLib.nsh
!include nsDialogs.nsh

!define DEFAULT_DIR "@CPACK_NSIS_INSTALL_ROOT@\@CPACK_PACKAGE_INSTALL_DIRECTORY@"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"

BrandingText " "

Var DesktopShortcut
Var DesktopCheckbox

; Everyone's, in Program Files, when run elevated (as an administrator's deployment runs it);
; otherwise, or with /CURRENTUSER, the user's own in %LOCALAPPDATA%\Programs, where a pupil may
; install without rights. The registry's keys, the Start menu and the desktop follow (SHCTX).
Function ChooseInstallContext
  StrCpy $SV_ALLUSERS "JustMe"
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/CURRENTUSER" $R1
  ${If} ${Errors}
    UserInfo::GetAccountType
    Pop $R1
    ${If} $R1 == "Admin"
      StrCpy $SV_ALLUSERS "AllUsers"
    ${EndIf}
  ${EndIf}
  ${If} $SV_ALLUSERS == "AllUsers"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
    ; A folder given with /D stays as given.
    ${If} $INSTDIR == "${DEFAULT_DIR}"
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\@CPACK_PACKAGE_INSTALL_DIRECTORY@"
    ${EndIf}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/DESKTOP" $R1
  ${IfNot} ${Errors}
    StrCpy $DesktopShortcut 1
  ${EndIf}
FunctionEnd

; The finish page's start of the game. An elevated installer (everyone's install) would hand the
; game its administrator's rights, and the game's files and settings would then be made with
; them: Explorer, the user's own shell, which runs without them, starts it instead.
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame
Function StartGame
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\@CPACK_NSIS_MUI_FINISHPAGE_RUN@"'
  ${Else}
    Exec '"$INSTDIR\@CPACK_NSIS_MUI_FINISHPAGE_RUN@"'
  ${EndIf}
FunctionEnd

; The desktop shortcut, asked for on a page of its own; off unless chosen (or /DESKTOP given to
; a silent install).
Function DesktopPage
  !insertmacro MUI_HEADER_TEXT "$(ShortcutsTitle)" "$(ShortcutsSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u "$(ShortcutsText)"
  Pop $0
  ${NSD_CreateCheckbox} 0 30u 100% 12u "$(DesktopShortcut)"
  Pop $DesktopCheckbox
  ${If} $DesktopShortcut == 1
    ${NSD_Check} $DesktopCheckbox
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function DesktopPageLeave
  ${NSD_GetState} $DesktopCheckbox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $DesktopShortcut 1
  ${Else}
    StrCpy $DesktopShortcut 0
  ${EndIf}
FunctionEnd

; The uninstaller removes what the installer put where it put it: everyone's install if the
; machine's entry names this folder, the user's own otherwise.
Function un.onInit
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "UninstallString"
  ${If} $0 == '"$INSTDIR\@CPACK_NSIS_UNINSTALL_NAME@.exe"'
    SetShellVarContext all
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      ; Only an administrator can remove everyone's files: asked for as Windows asks, then the
      ; elevated uninstaller does the work in place and this one waits for it.
      StrCpy $2 ""
      ${If} ${Silent}
        StrCpy $2 "/S "
      ${EndIf}
      ClearErrors
      ExecShellWait "runas" "$INSTDIR\@CPACK_NSIS_UNINSTALL_NAME@.exe" "$2_?=$INSTDIR"
      ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$(OnlyAdministrator)" /SD IDOK
        SetErrorLevel 5
      ${EndIf}
      Quit
    ${EndIf}
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; Run in place (_?=), as the entry's QuietUninstallString runs it so that its caller can wait
; for it, the uninstaller could not delete itself: a running program can still be moved, so it
; leaves the folder for the temporary one, and the folder goes.
Function un.onUninstSuccess
  ${If} $EXEDIR == $INSTDIR
    GetTempFileName $0
    Delete $0
    ClearErrors
    Rename "$EXEPATH" $0
    ${IfNot} ${Errors}
      Delete /REBOOTOK $0
      RMDir $INSTDIR
    ${EndIf}
  ${EndIf}
FunctionEnd
