#include "files/strangersfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {

// Reads an open file, at most limit bytes.
StrangersFile readOpen(QFile& file, qint64 limit)
{
    if (file.size() > limit)
        return { StrangersFile::TooLarge, {} };
    // One byte more than allowed tells a file that grew meanwhile from one of the limit's size.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return { StrangersFile::Unreadable, {} };
    if (bytes.size() > limit)
        return { StrangersFile::TooLarge, {} };
    return { StrangersFile::Read, std::move(bytes) };
}

// By its name, for Qt's resources (the rounds built into the page) and where there is no Unix.
StrangersFile readNamed(const QString& path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists())
        return { StrangersFile::Missing, {} };
    if (!info.isFile())
        return { StrangersFile::NotAFile, {} };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { StrangersFile::Unreadable, {} };
    return readOpen(file, limit);
}

} // namespace

StrangersFile readStrangersFile(const QString& path, qint64 limit)
{
#ifdef Q_OS_UNIX
    if (path.startsWith(u':'))
        return readNamed(path, limit);
    // Opened without waiting, and known for what it is by the descriptor, not by its name, which
    // may come to name something else meanwhile.
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return { errno == ENOENT || errno == ENOTDIR ? StrangersFile::Missing
                                                     : StrangersFile::Unreadable,
            {} };
    struct stat status {};
    QFile file;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const bool regular = S_ISREG(status.st_mode);
        ::close(descriptor);
        return { regular ? StrangersFile::Unreadable : StrangersFile::NotAFile, {} };
    }
    return readOpen(file, limit);
#else
    return readNamed(path, limit);
#endif
}

} // namespace files
