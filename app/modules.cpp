#include "app/modules.h"

#include <QDir>
#include <QFileInfo>

namespace app {

QStringList modulePlaces(const QString& name)
{
    // The running program as the kernel names it, links resolved: no application need be made
    // yet to ask. The modules are Linux's alone.
    const QString here = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return { here + u'/' + name,
        QDir::cleanPath(here + QStringLiteral("/" TAVIRNA_MODULES_FROM_GAME "/") + name) };
}

} // namespace app
