#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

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

// A bundle's bytes, for a round's text and a photograph of that name.
QByteArray makeBundle(const QByteArray& round, const QString& photoName, const QByteArray& photo);

} // namespace files
