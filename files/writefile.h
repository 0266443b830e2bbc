#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// Writes bytes to path whole or not at all: into a new file beside it, every step checked, then
// renamed over it (QSaveFile). The system's words for what failed, or empty once it is written.
QString writeWhole(const QString& path, const QByteArray& bytes);

} // namespace files
