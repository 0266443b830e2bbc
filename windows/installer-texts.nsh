; The texts of the installer's and the uninstaller's own pages and messages, in each language that
; they speak (nsis-template.cmake): Serbian in Latin letters, as the game is, and English. Set in
; after the languages, whose LANG_ names they need.

LangString ShortcutsTitle ${LANG_SERBIANLATIN} "Precice"
LangString ShortcutsTitle ${LANG_ENGLISH} "Shortcuts"
LangString ShortcutsSubtitle ${LANG_SERBIANLATIN} "Odakle se pokrece @CPACK_NSIS_PACKAGE_NAME@"
LangString ShortcutsSubtitle ${LANG_ENGLISH} "Choose where @CPACK_NSIS_PACKAGE_NAME@ can be started from"
LangString ShortcutsText ${LANG_SERBIANLATIN} "Stavka u meniju Start se uvek pravi. Igra moze da se pokrene i sa radne povrsine:"
LangString ShortcutsText ${LANG_ENGLISH} "A Start menu entry is always made. The game can be started from the desktop too:"
LangString DesktopShortcut ${LANG_SERBIANLATIN} "Napravi precicu na &radnoj povrsini"
LangString DesktopShortcut ${LANG_ENGLISH} "Create a &desktop shortcut"
LangString AlreadyInstalled ${LANG_SERBIANLATIN} "@CPACK_NSIS_PACKAGE_NAME@ je vec instaliran.$\n$\nDa li da se stara verzija ukloni pre instalacije nove?"
LangString AlreadyInstalled ${LANG_ENGLISH} "@CPACK_NSIS_PACKAGE_NAME@ is already installed.$\n$\nDo you want to uninstall the old version before installing the new one?"
LangString UninstallFailed ${LANG_SERBIANLATIN} "Uklanjanje stare verzije nije uspelo."
LangString UninstallFailed ${LANG_ENGLISH} "Uninstall failed."
LangString OnlyAdministrator ${LANG_SERBIANLATIN} "@CPACK_NSIS_PACKAGE_NAME@ je instaliran za sve korisnike: moze da ga ukloni samo administrator."
LangString OnlyAdministrator ${LANG_ENGLISH} "@CPACK_NSIS_PACKAGE_NAME@ was installed for all users: only an administrator can remove it."
LangString InstallOptionsTitle ${LANG_SERBIANLATIN} "Opcije instalacije"
LangString InstallOptionsTitle ${LANG_ENGLISH} "Install Options"
LangString InstallOptionsSubtitle ${LANG_SERBIANLATIN} "Opcije instalacije programa @CPACK_NSIS_PACKAGE_NAME@"
LangString InstallOptionsSubtitle ${LANG_ENGLISH} "Choose options for installing @CPACK_NSIS_PACKAGE_NAME@"
