#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <variant>
#include <vector>

// A round as one file to share: a zip, as an OpenDocument file or an EPUB is, whose first entry,
// "mimetype", stored uncompressed, names its type so that a file manager knows it by its first
// bytes; then "verzija", the format's version, "runda.tavirna", the round, and its photograph,
// "slika.jpg" or "slika.png", which the round names. Read with libzip, and as a stranger's file:
// its size, its entries, their names and their sizes are bounded before anything is inflated.
namespace files {

inline constexpr char bundleMimeType[] = "application/x-tavirna-paket";
inline constexpr char bundleExtension[] = ".tavirna-paket";
inline constexpr char bundleVersion[] = "1";
inline constexpr char bundleRoundName[] = "runda.tavirna";

// The largest bundle file that is read, in MiB: a photograph and a round (the build's one
// number, which the page's site is told too).
inline constexpr int maxBundleSize = TAVIRNA_MAX_BUNDLE_MIB;

struct Bundle {
    QByteArray round; // the round file's text
    QString photoName; // "slika.jpg" or "slika.png"
    QByteArray photo; // the photograph's file
};

// The name of a photograph of that format ("jpeg" or "png") inside a bundle.
QString bundlePhotoName(const QByteArray& format);

// Whether the bytes start as a zip does: a bundle, not a round's text.
bool looksLikeBundle(const QByteArray& bytes);

// The round and the photograph in a bundle's bytes. Refused, with one line in Serbian: what is
// no zip, or a damaged one; more entries than a round needs, or an entry of another name; an
// entry that would leave the bundle (an absolute name, "..") or is a link; an entry encrypted or
// compressed otherwise than deflated; a round or photograph larger than its limit, or a type or
// version entry of more than a line, by what its header says before it is read and by what it
// inflates to while it is read; a type other than bundleMimeType; a version other than
// bundleVersion; an entry that does not match its checksum.
std::variant<Bundle, QString> readBundle(const QByteArray& bytes);

// How a zip of the game's (a round's bundle, a night's) is read: the one line for too many
// entries and for what is no zip, how many entries it may hold, how many bytes they may inflate
// to together, and each entry's own limit by its name, -1 for a name that it may not hold.
struct ZipKind {
    std::function<QString(qint64 entries)> tooMany;
    QString notAZip;
    int maxEntries;
    qint64 maxTotal;
    std::function<qint64(const QByteArray& name)> limit;
};

struct ZipEntryRead {
    QByteArray name;
    QByteArray bytes;
};

// The entries of a zip of that kind, in their order, held to readBundle's rules: bounded by
// the end of its directory before libzip reads it, by each header and again while inflating;
// no name that leaves it, no link, nothing encrypted or compressed otherwise than deflated, every
// checksum matched. Else the one line in Serbian that refuses it.
std::variant<std::vector<ZipEntryRead>, QString> readZip(const QByteArray& bytes, const ZipKind& kind);

struct ZipEntryMade {
    QByteArray name;
    QByteArray bytes;
    bool deflated; // else stored, as what is compressed already, and a type's entry first
};

// A zip of those entries in their order; empty where it cannot be made.
QByteArray makeZip(const std::vector<ZipEntryMade>& entries);

// A bundle's bytes, for a round's text and a photograph of that name.
QByteArray makeBundle(const QByteArray& round, const QString& photoName, const QByteArray& photo);

} // namespace files
