/*
 * Finds the table of functions that run the game's other windows, from a module opened on first
 * demand or from linked-in code, depending on the build.
 */
#include "app/otherwindows.h"

#include <QtGlobal>

#ifdef TAVIRNA_OTHER_WINDOWS_MODULE
#include "app/modules.h"
#endif

namespace app {

const OtherWindows* otherWindows(QString& error)
{
#ifdef TAVIRNA_OTHER_WINDOWS_MODULE
    // Stays null after a failure, so the next call tries again.
    static const OtherWindows* windows = nullptr;
    if (windows)
        return windows;
    const QString name = QStringLiteral("tavirna-melskost-windows.so");
    using Entry = const OtherWindows* (*)();
    if (auto entry = reinterpret_cast<Entry>(moduleEntry(name, "tavirna_other_windows"))) {
        windows = entry();
        return windows;
    }
    error = QStringLiteral("Uređivač i kviz nisu instalirani uz igru (%1). Instalirajte igru ponovo.").arg(name);
    return nullptr;
#else
    Q_UNUSED(error);
    return tavirna_other_windows();
#endif
}

} // namespace app
