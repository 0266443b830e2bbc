// Reads any bytes as a round in one file and as a night in one file, through the same reading as
// the game. Whatever they are, the result is a round's text and a photograph within their
// limits, under a name the bundle may hold, or a night whose every round is a bundle it holds,
// within the limits, or one clean error: one line of Serbian; never a crash, a hang or memory
// beyond the limits. A broken promise aborts, for the fuzzer to keep the input.
#include "files/bundle.h"
#include "files/night.h"
#include "files/nightbundle.h"
#include "files/photo.h"
#include "promise.h"
#include "rules/night.h"
#include "rules/round.h"

#include <cstdint>

namespace {

template <typename Read> bool refusedCleanly(const Read& read)
{
    if (const auto* error = std::get_if<QString>(&read)) {
        check(!error->isEmpty(), "an error says what is wrong");
        check(!error->contains(u'\n'), "an error is one line");
        return true;
    }
    return false;
}

void readAsRound(const QByteArray& bytes)
{
    const auto read = files::readBundle(bytes);
    if (refusedCleanly(read))
        return;
    const files::Bundle& bundle = std::get<files::Bundle>(read);
    check(bundle.round.size() <= qsizetype(rules::maxRoundFileSize), "a round within its limit");
    check(bundle.photo.size() <= qsizetype(files::maxPhotoFileSize) * 1024 * 1024,
        "a photograph within its limit");
    check(bundle.photoName == QStringLiteral("slika.jpg")
            || bundle.photoName == QStringLiteral("slika.png"),
        "a photograph of a name the bundle may hold");
}

void readAsNight(const QByteArray& bytes)
{
    const auto read = files::readNightBundle(bytes);
    if (refusedCleanly(read))
        return;
    const files::NightBundle& bundle = std::get<files::NightBundle>(read);
    check(bundle.night.size() <= qsizetype(rules::maxNightFileSize), "a night within its limit");
    check(bundle.rounds.size() <= std::size_t(rules::maxNightRounds),
        "no more rounds than a night has");
    qint64 total = bundle.night.size();
    for (const files::ZipEntryRead& round : bundle.rounds) {
        check(round.name.endsWith(files::bundleExtension) && !round.name.contains('/'),
            "a round's bundle at the top");
        check(round.bytes.size() <= qsizetype(files::maxBundleSize) * 1024 * 1024,
            "a round within its limit");
        check(files::looksLikeBundle(round.bytes), "a round that is a bundle");
        total += round.bytes.size();
    }
    check(total <= qint64(files::maxNightBundleSize) * 1024 * 1024,
        "a night within the whole's limit");
    // As the game takes it up: each round it names is one it holds, opened from memory.
    const auto night = files::nightOfBundle(QStringLiteral("kviz"), bytes);
    if (refusedCleanly(night))
        return;
    const files::Night& opened = std::get<files::Night>(night);
    check(bool(opened.open), "a night in one file opens its own rounds");
    for (const QString& round : opened.rounds)
        refusedCleanly(opened.open(round));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readAsRound(bytes);
    readAsNight(bytes);
    return 0;
}
