#include "files/writefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <QDir>
#include <string>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {

// What went wrong, in the terms a user can mend it in.
enum class Failure { Full, ReadOnly, NotAllowed, NameTooLong, BadName, NoFolder, Exists, Link, Folder, Other };

QString words(Failure failure)
{
    switch (failure) {
    case Failure::Full:
        return QStringLiteral("na disku nema dovoljno mesta");
    case Failure::ReadOnly:
        return QStringLiteral("disk je samo za citanje");
    case Failure::NotAllowed:
        return QStringLiteral("nema dozvole za upis u taj folder");
    case Failure::NameTooLong:
        return QStringLiteral("ime je predugacko");
    case Failure::BadName:
        return QStringLiteral("to ime nije dozvoljeno; izaberite drugo ime");
    case Failure::NoFolder:
        return QStringLiteral("folder ne postoji");
    case Failure::Exists:
        return QStringLiteral("vec postoji; izaberite drugo ime");
    case Failure::Link:
        return QStringLiteral("to ime je precica (link) do drugog mesta; izaberite drugo ime");
    case Failure::Folder:
        return QStringLiteral("to je folder; izaberite drugo ime");
    case Failure::Other:
        break;
    }
    return QStringLiteral("upis nije uspeo");
}

// The new file's name while it is written: short, so that a name too long is told by the last
// step, which gives the file its real name, and never by this one.
QString temporaryName()
{
    return QStringLiteral(".tavirna-%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

#ifdef Q_OS_WIN

Failure failureOf(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Failure::Full;
    case ERROR_WRITE_PROTECT:
        return Failure::ReadOnly;
    case ERROR_ACCESS_DENIED:
        return Failure::NotAllowed;
    case ERROR_FILENAME_EXCED_RANGE:
        return Failure::NameTooLong;
    case ERROR_INVALID_NAME:
        return Failure::BadName;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return Failure::NoFolder;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return Failure::Exists;
    default:
        return Failure::Other;
    }
}

std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

#else

Failure failureOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Failure::Full;
    case EROFS:
        return Failure::ReadOnly;
    case EACCES:
    case EPERM:
        return Failure::NotAllowed;
    case ENAMETOOLONG:
        return Failure::NameTooLong;
    case ENOENT:
    case ENOTDIR:
        return Failure::NoFolder;
    case EEXIST:
        return Failure::Exists;
    case ELOOP:
        return Failure::Link;
    case EISDIR:
        return Failure::Folder;
    default:
        return Failure::Other;
    }
}

// Writes all of bytes to the disk, not only to the system's cache: a full disk may tell only then.
int writeAll(int file, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(file, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return wrote < 0 ? errno : ENOSPC;
        done += wrote;
    }
    return ::fsync(file) == 0 ? 0 : errno;
}

// Gives the written file its name where nothing has it, in one step, so that a file or a link
// that came meanwhile is not replaced either.
int giveNewName(int folder, const char* from, const char* to)
{
#if defined(__GLIBC__) && defined(RENAME_NOREPLACE)
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return 0;
    // A file system that cannot rename so (some network ones) can still be given a hard link.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    if (::linkat(folder, from, folder, to, 0) != 0)
        return errno;
    ::unlinkat(folder, from, 0);
    return 0;
}

#endif

} // namespace

#ifdef Q_OS_WIN

QString writeWhole(const QString& path, const QByteArray& bytes, Existing existing)
{
    const QFileInfo info(path);
    // Windows calls a name too long invalid, as it does one with a letter that no name may hold.
    if (info.fileName().size() > MAX_PATH - 5)
        return words(Failure::NameTooLong);
    const DWORD folder = GetFileAttributesW(native(info.absolutePath()).c_str());
    if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY))
        return words(folder == INVALID_FILE_ATTRIBUTES ? failureOf(GetLastError()) : Failure::NoFolder);
    const std::wstring target = native(info.absoluteFilePath());
    if (const DWORD there = GetFileAttributesW(target.c_str()); there != INVALID_FILE_ATTRIBUTES) {
        if (there & FILE_ATTRIBUTE_REPARSE_POINT)
            return words(Failure::Link);
        if (there & FILE_ATTRIBUTE_DIRECTORY)
            return words(Failure::Folder);
        if (existing == Existing::Refuse)
            return words(Failure::Exists);
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        return words(failureOf(error));
    }

    const std::wstring temporary = native(info.absolutePath() + u'/' + temporaryName());
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return words(failureOf(GetLastError()));
    DWORD error = 0;
    for (qsizetype done = 0; !error && done < bytes.size();) {
        const DWORD chunk = DWORD(bytes.size() - done > (1 << 30) ? (1 << 30) : bytes.size() - done);
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.constData() + done, chunk, &wrote, nullptr))
            error = GetLastError();
        else if (wrote == 0)
            error = ERROR_DISK_FULL;
        done += wrote;
    }
    if (!error && !FlushFileBuffers(file))
        error = GetLastError();
    if (!CloseHandle(file) && !error)
        error = GetLastError();
    // Without MOVEFILE_REPLACE_EXISTING, the move fails where anything has the name by now.
    const DWORD replace = existing == Existing::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (!error && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH | replace))
        error = GetLastError();
    if (error) {
        DeleteFileW(temporary.c_str());
        return words(failureOf(error));
    }
    return {};
}

#else

QString writeWhole(const QString& path, const QByteArray& bytes, Existing existing)
{
    const QFileInfo info(path);
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return words(failureOf(errno));
    const QByteArray name = QFile::encodeName(info.fileName());
    const auto told = [folder](Failure failure) {
        ::close(folder);
        return words(failure);
    };

    // Looked at, not followed: a link of that name is refused wherever it leads, even nowhere.
    // A new file has the permissions that the user's umask leaves of 0666.
    std::optional<mode_t> kept;
    struct stat there {};
    if (::fstatat(folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(there.st_mode))
            return told(Failure::Link);
        if (S_ISDIR(there.st_mode))
            return told(Failure::Folder);
        if (existing == Existing::Refuse)
            return told(Failure::Exists);
        kept = there.st_mode & 07777;
    } else if (errno != ENOENT) {
        return told(failureOf(errno));
    }

    const QByteArray temporary = QFile::encodeName(temporaryName());
    const int file = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kept.value_or(0666));
    if (file < 0)
        return told(failureOf(errno));
    // A file replaced keeps its permissions, which the user's umask would otherwise narrow.
    int error = kept && ::fchmod(file, *kept) != 0 ? errno : 0;
    if (!error)
        error = writeAll(file, bytes);
    if (::close(file) != 0 && !error)
        error = errno;
    if (!error)
        error = existing == Existing::Replace
            ? (::renameat(folder, temporary.constData(), folder, name.constData()) == 0 ? 0 : errno)
            : giveNewName(folder, temporary.constData(), name.constData());
    if (error) {
        ::unlinkat(folder, temporary.constData(), 0);
        return told(failureOf(error));
    }
    // The new name on the disk too; a folder that cannot be flushed is no failure of the file.
    ::fsync(folder);
    ::close(folder);
    return {};
}

#endif

} // namespace files
