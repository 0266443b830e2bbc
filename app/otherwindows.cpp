#include "app/otherwindows.h"

#include <QtGlobal>

#ifdef TAVIRNA_OTHER_WINDOWS_MODULE
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#endif

namespace app {

const OtherWindows* otherWindows(QString& error)
{
#ifdef TAVIRNA_OTHER_WINDOWS_MODULE
    // Beside the game (a build) or in its library folder (the package's: /usr/games and
    // /usr/lib/tavirna-melskost). No application is made yet to say where the game is, and the
    // module is on Linux alone, whose kernel names the running program.
    static const OtherWindows* windows = nullptr;
    if (windows)
        return windows;
    const QString name = QStringLiteral("tavirna-melskost-windows.so");
    const QString here = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    const QStringList places { here + u'/' + name, QDir::cleanPath(here + QStringLiteral("/../lib/tavirna-melskost/") + name) };
    for (const QString& place : places) {
        QLibrary library(place);
        if (!library.load())
            continue;
        using Entry = const OtherWindows* (*)();
        if (auto entry = reinterpret_cast<Entry>(library.resolve("tavirna_other_windows"))) {
            windows = entry();
            return windows;
        }
    }
    error = QStringLiteral("Uređivač i kviz nisu instalirani uz igru (%1). Instalirajte igru ponovo.").arg(name);
    return nullptr;
#else
    Q_UNUSED(error);
    return tavirna_other_windows();
#endif
}

} // namespace app
