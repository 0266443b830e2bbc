#include "app/modules.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace app {

QStringList modulePlaces(const QString& name)
{
    // The running program as the kernel names it, links resolved: no application need be made
    // yet to ask. The modules are Linux's alone.
    const QString here = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return { here + u'/' + name,
        QDir::cleanPath(here + QStringLiteral("/" TAVIRNA_MODULES_FROM_GAME "/") + name) };
}

QFunctionPointer moduleEntry(const QString& name, const char* symbol, const QString& first)
{
    QStringList places = modulePlaces(name);
    if (!first.isEmpty())
        places.prepend(first);
    for (const QString& place : places) {
        QLibrary library(place);
        if (!library.load())
            continue;
        if (const QFunctionPointer entry = library.resolve(symbol))
            return entry;
    }
    return nullptr;
}

} // namespace app
