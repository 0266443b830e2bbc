#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// A file named by someone else (a round, its photograph), read whole if it is small enough.
struct StrangersFile {
    enum Fault { Read, Missing, NotAFile, Unreadable, TooLarge };
    Fault fault = Read;
    QByteArray bytes;
};

// Reads the file at path, at most limit bytes. Anything but a regular file is refused before it is
// read, and on Unix before it is opened for good: a FIFO's reader would wait for a writer forever,
// and a device would never end.
StrangersFile readStrangersFile(const QString& path, qint64 limit);

} // namespace files
