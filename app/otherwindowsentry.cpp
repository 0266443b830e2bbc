#include "app/editor.h"
#include "app/nighteditor.h"
#include "app/nightwindow.h"
#include "app/otherwindows.h"

#include <QtGlobal>

// Exported by name from the module; linked in, an ordinary function.
#ifdef TAVIRNA_OTHER_WINDOWS_MODULE
Q_DECL_EXPORT
#endif
const app::OtherWindows* tavirna_other_windows()
{
    static const app::OtherWindows windows { &app::runEditor, &app::runNightEditor, &app::runNight };
    return &windows;
}
