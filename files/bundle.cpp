/*
 * Turns a round and its photograph into one zip in memory and back, over a general zip reader and
 * writer that work on byte arrays. Reading goes from readBundle() to readZip(), which applies the
 * limits of the caller's ZipKind to each entry; readBundle() then checks that the entries together
 * make up a round. Writing goes from makeBundle() to makeZip(). A fault in reading comes back as
 * the QString of the variant, one in writing as an empty QByteArray. The names that makeBundle()
 * writes must stand in the table of entries, or readBundle() refuses the result.
 */
#include "files/bundle.h"

#include "files/photo.h"
#include "qtservices/qttext.h"
#include "rules/round.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include <zip.h>

namespace files {

namespace {

// The entries of a bundle, each at most this large once inflated.
struct Entry {
    const char* name;
    qint64 limit;
};
// The order is relied on: readBundle() keeps what it found at the same positions, and
// bundlePhotoName() picks 3 or 4. A new entry put in between would shift them.
constexpr std::array<Entry, 5> entries { {
    { "mimetype", 64 },
    { "verzija", 16 },
    { bundleRoundName, qint64(rules::maxRoundFileSize) },
    { "slika.jpg", qint64(maxPhotoFileSize) * 1024 * 1024 },
    { "slika.png", qint64(maxPhotoFileSize) * 1024 * 1024 },
} };
// The type, the version, the round and one photograph.
constexpr int entriesNeeded = 4;

// For messages only: bytes that are not valid UTF-8 become replacement characters, so the result
// is not fit for comparing names.
QString quotedName(const QByteArray& name)
{
    return u'"' + qtservices::oneLine(QString::fromUtf8(name)) + u'"';
}

// Divides whole and so rounds down: 1536 bytes give "1 kB", and 64 stay "64 bajtova".
QString sizeText(qint64 bytes)
{
    return bytes >= 1024 * 1024 ? QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MB")
        : bytes >= 1024         ? QString::number(bytes / 1024) + QStringLiteral(" kB")
                                : QString::number(bytes) + QStringLiteral(" bajtova");
}

// The number of entries that the end of the central directory declares, read before libzip reads
// the directory itself (which it keeps whole in memory); -1 where there is no such end.
qint64 declaredEntries(const QByteArray& bytes)
{
    // The end record is 22 bytes long without its comment, so this is the last place where it can
    // start. Input shorter than that makes it negative, and the loop does not run.
    const qsizetype last = bytes.size() - 22;
    // The comment after the record can be up to 0xFFFF bytes long, hence a search backwards over
    // that distance and no further.
    for (qsizetype at = last; at >= 0 && at >= last - 0xFFFF; --at) {
        if (std::memcmp(bytes.constData() + at, "PK\x05\x06", 4) == 0)
            return uchar(bytes[at + 10]) | (uchar(bytes[at + 11]) << 8);
    }
    return -1;
}

// Whether an entry's name would leave the folder that it is unpacked into.
bool leaves(const QByteArray& name)
{
    // An absolute path, with either slash, or one with a drive letter such as "C:x".
    if (name.startsWith('/') || name.startsWith('\\') || (name.size() > 1 && name[1] == ':'))
        return true;
    QByteArray separated = name;
    separated.replace('\\', '/');
    // Compares whole parts of the path, so "a/../b" is refused while "a..b" passes.
    return separated.split('/').contains("..");
}

// Closes an archive without writing anything, and releases the source that it was opened from.
struct Discard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, Discard>;

struct Close {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The entry inflated, read no further than its limit whatever its header says.
std::variant<QByteArray, QString> inflated(zip_t* archive, zip_uint64_t index, const QByteArray& name, qint64 limit)
{
    const std::unique_ptr<zip_file_t, Close> file(zip_fopen_index(archive, index, 0));
    if (!file)
        return QStringLiteral("stavka %1 ne moze da se procita").arg(quotedName(name));
    QByteArray bytes;
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
        if (read < 0)
            return QStringLiteral("stavka %1 je ostecena").arg(quotedName(name));
        if (read == 0)
            return bytes;
        // Tested before the append, so bytes never grows past the limit: with a limit of 16, 16
        // bytes pass and a 17th refuses the entry.
        if (bytes.size() + read > limit)
            return QStringLiteral("stavka %1 je veca od %2").arg(quotedName(name), sizeText(limit));
        bytes.append(buffer.data(), qsizetype(read));
    }
}

QString tooManyEntries(qint64 count) { return QStringLiteral("paket ima vise stavki (%1) nego sto runda treba (%2)").arg(count).arg(entriesNeeded); }

} // namespace

// Any format other than "png" gets the name of the JPEG.
QString bundlePhotoName(const QByteArray& format)
{
    return QString::fromUtf8(entries[format == "png" ? 4 : 3].name);
}

// Looks at the first four bytes alone, the mark of a zip's first local entry. A true result does
// not mean that readBundle() will accept the rest.
bool looksLikeBundle(const QByteArray& bytes) { return bytes.startsWith("PK\x03\x04"); }

std::variant<std::vector<ZipEntryRead>, QString> readZip(const QByteArray& bytes, const ZipKind& kind)
{
    const qint64 declared = declaredEntries(bytes);
    // The -1 for a missing end record passes here, and is left to libzip to refuse below.
    if (declared > kind.maxEntries)
        return kind.tooMany(declared);

    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller: libzip reads them in place, so they must outlive the
    // archive.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    Archive archive(source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr);
    zip_error_fini(&error);
    if (!archive) {
        // A failed open leaves the source with the caller, while a successful one hands it to the
        // archive. Freeing a null source does nothing.
        zip_source_free(source);
        return kind.notAZip;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // Counted again, since the loop goes by the number that libzip found and not by the declared
    // one.
    if (count > kind.maxEntries)
        return kind.tooMany(count);

    std::vector<ZipEntryRead> found;
    // What is left of the whole's limit, so that many entries each within theirs cannot add up
    // to more than it.
    qint64 left = kind.maxTotal;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // The raw flag gives the name's bytes as stored, unconverted, and those are what leaves()
        // and kind.limit() judge.
        if (zip_stat_index(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW, &stat) != 0)
            return kind.notAZip;
        const QByteArray name(stat.name);
        if (leaves(name))
            return QStringLiteral("stavka %1 izlazi iz paketa").arg(quotedName(name));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // On Unix the upper 16 bits of the attributes hold the file's mode; under the mask
        // 0170000, the value 0120000 is a symbolic link.
        if (zip_file_get_external_attributes(archive.get(), zip_uint64_t(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000)
            return QStringLiteral("stavka %1 je veza, a ne datoteka").arg(quotedName(name));
        // A negative limit is how the caller says that it does not know the name.
        const qint64 own = kind.limit(name);
        if (own < 0)
            return QStringLiteral("nepoznata stavka u paketu: %1").arg(quotedName(name));
        // (Two entries of one name libzip refuses as an inconsistent zip.)
        if (stat.encryption_method != ZIP_EM_NONE)
            return QStringLiteral("stavka %1 je sifrovana").arg(quotedName(name));
        if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
            return QStringLiteral("stavka %1 je sabijena nepoznatim nacinom").arg(quotedName(name));
        // What the header says is checked before anything is inflated, and what is inflated
        // again as it is read.
        const qint64 limit = std::min(own, left);
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(limit))
            return QStringLiteral("stavka %1 je veca od %2").arg(quotedName(name), sizeText(limit));
        auto read = inflated(archive.get(), zip_uint64_t(i), name, limit);
        if (const auto* fault = std::get_if<QString>(&read))
            return *fault;
        // Cannot go below zero, because inflated() returned no more than limit, which is at most
        // left.
        left -= std::get<QByteArray>(read).size();
        found.push_back({ name, std::get<QByteArray>(std::move(read)) });
    }
    return found;
}

std::variant<Bundle, QString> readBundle(const QByteArray& bytes)
{
    const auto read = readZip(bytes,
        { tooManyEntries, QStringLiteral("to nije paket runde: datoteka nije zip ili je ostecena"), entriesNeeded,
            std::numeric_limits<qint64>::max(), [](const QByteArray& name) {
                // The whole has no limit of its own here: the number of entries and the limit of
                // each bound it already.
                const auto known = std::find_if(entries.begin(), entries.end(),
                    [&](const Entry& entry) { return name == entry.name; });
                return known == entries.end() ? qint64(-1) : known->limit;
            } });
    if (const auto* fault = std::get_if<QString>(&read))
        return *fault;
    std::array<std::optional<QByteArray>, entries.size()> found;
    for (const ZipEntryRead& entry : std::get<std::vector<ZipEntryRead>>(read)) {
        const auto known = std::find_if(entries.begin(), entries.end(),
            [&](const Entry& known) { return entry.name == known.name; });
        // The position is always a valid one, since readZip() has refused each name that is not in
        // the table.
        found[std::size_t(known - entries.begin())] = entry.bytes;
    }

    const auto missing = [](const char* name) {
        return QStringLiteral("u paketu nedostaje stavka \"%1\"").arg(QString::fromUtf8(name));
    };
    if (!found[0])
        return missing(entries[0].name);
    // The type is judged before the version, so that a package of another kind is reported as such
    // and not as a newer version. Trimming allows for a line end, like the one makeBundle() writes
    // after the version.
    if (found[0]->trimmed() != bundleMimeType)
        return QStringLiteral("paket nije runda ove igre (tip %1)").arg(quotedName(found[0]->trimmed()));
    if (!found[1])
        return missing(entries[1].name);
    if (found[1]->trimmed() != bundleVersion)
        return QStringLiteral("nepoznata verzija paketa %1: otvorite ga novijom verzijom igre")
            .arg(quotedName(found[1]->trimmed()));
    if (!found[2])
        return missing(bundleRoundName);
    // With the three above, four entries hold one photograph at most.
    if (!found[3] && !found[4])
        return QStringLiteral("u paketu nedostaje slika \"slika.jpg\" ili \"slika.png\"");
    const std::size_t photo = found[3] ? 3 : 4;
    return Bundle { *found[2], QString::fromUtf8(entries[photo].name), *found[photo] };
}

QByteArray makeZip(const std::vector<ZipEntryMade>& made)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(target);
        return {};
    }
    // The archive drops its reference to the target when it is closed or discarded. This second
    // one keeps the target alive, so that the finished zip can be read from it afterwards.
    zip_source_keep(target);
    bool ok = true;
    for (const ZipEntryMade& entry : made) {
        // The entry's bytes are not copied and are read only in zip_close(), so made must stay
        // unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
        const zip_int64_t index = data ? zip_file_add(archive, entry.name.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // Once added, the data belongs to the archive; only when adding fails is it still to
            // be freed here.
            zip_source_free(data);
            ok = false;
            break;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), entry.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
    }
    QByteArray out;
    // A zip_close() that fails leaves the archive open, so the else below discards it in that case
    // as well as after a failed entry.
    if (ok && zip_close(archive) == 0) {
        zip_stat_t stat;
        if (zip_source_stat(target, &stat) == 0 && zip_source_open(target) == 0) {
            out.resize(qsizetype(stat.size));
            // A short read gives an empty result, never part of a zip.
            if (zip_source_read(target, out.data(), stat.size) != zip_int64_t(stat.size))
                out.clear();
            zip_source_close(target);
        }
    }
    else {
        zip_discard(archive);
    }
    // Gives up the reference taken by zip_source_keep(), whichever way the writing went.
    zip_source_free(target);
    return out;
}

// Checks nothing itself: photoName should come from bundlePhotoName(), since readBundle() knows no
// other names for a photograph.
QByteArray makeBundle(const QByteArray& round, const QString& photoName, const QByteArray& photo)
{
    // The type first and stored, so that its name and text are at fixed places (30 and 38); a
    // photograph is compressed already; the round is text.
    return makeZip({ { "mimetype", QByteArray(bundleMimeType), false },
        { "verzija", QByteArray(bundleVersion) + '\n', false }, { bundleRoundName, round, true },
        { photoName.toUtf8(), photo, false } });
}

} // namespace files
