#pragma once

#include "files/bundle.h"

#include <QByteArray>
#include <QString>
#include <variant>
#include <vector>

// A quiz night as one file to share: a zip as a round's bundle is, whose first entry, "mimetype",
// stored, names its type; then "verzija", the format's version, "kviz.tavirna-kviz", the night's
// file, and each round it names as a round's bundle beside it, stored whole ("01
// Tesla.tavirna-paket"). Read as a round's bundle is (readZip), and each round again as a bundle
// when its turn comes.
namespace files {

inline constexpr char nightBundleMimeType[] = "application/x-tavirna-kviz-paket";
inline constexpr char nightBundleExtension[] = ".tavirna-kviz-paket";
inline constexpr char16_t nightBundleSuffix[] = u"tavirna-kviz-paket";
inline constexpr char nightBundleVersion[] = "1";
inline constexpr char nightBundleNightName[] = "kviz.tavirna-kviz";

// The largest night in one file that is read, in MiB, as much as all its rounds inflate to: what
// the page holds of a night with all its rounds.
inline constexpr int maxNightBundleSize = 256;

struct NightBundle {
    QByteArray night; // the night's file's text, naming its rounds by their entries
    std::vector<ZipEntryRead> rounds; // each a round's bundle, by its entry's name
};

// The night and its rounds in a night's bundle's bytes. Refused, with one line in Serbian, as
// readBundle refuses a bundle (no zip, a damaged one, a link, a name that leaves it, an entry
// encrypted, oversized, not matching its checksum), and beside that: more entries than a night
// may have rounds and its three; an entry neither one of the three nor a round's bundle named
// "*.tavirna-paket" at the zip's top; a round that is no bundle, or is a night's bundle itself;
// another type or version; a missing night. Whether the rounds are those that the night names is
// the night's reader's to say (openNightBundle).
std::variant<NightBundle, QString> readNightBundle(const QByteArray& bytes);

// A night's bundle's bytes for the night's text and its rounds' bundles, each of a name that
// readNightBundle takes; empty where it cannot be made.
QByteArray makeNightBundle(const QByteArray& night, const std::vector<ZipEntryRead>& rounds);

// The name of a round's entry in a night's bundle, for the round played number-th (from 1) and
// the name it is known by: the number keeps each name its own, and whatever a zip tool or a file
// system would refuse is left out of the rest.
QString nightBundleRoundName(int number, const QString& name);

} // namespace files
