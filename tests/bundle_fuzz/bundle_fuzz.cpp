// Reads any bytes as a round in one file, through the same reading as the game. Whatever they are,
// the result is a round's text and a photograph within their limits, under a name the bundle may
// hold, or one clean error: one line of Serbian; never a crash, a hang or memory beyond the
// limits. A broken promise aborts, for the fuzzer to keep the input.
#include "files/bundle.h"
#include "files/photo.h"
#include "promise.h"
#include "rules/round.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto read
        = files::readBundle(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (const auto* error = std::get_if<QString>(&read)) {
        check(!error->isEmpty(), "an error says what is wrong");
        check(!error->contains(u'\n'), "an error is one line");
        return 0;
    }
    const files::Bundle& bundle = std::get<files::Bundle>(read);
    check(bundle.round.size() <= qsizetype(rules::maxRoundFileSize), "a round within its limit");
    check(bundle.photo.size() <= qsizetype(files::maxPhotoFileSize) * 1024 * 1024,
        "a photograph within its limit");
    check(bundle.photoName == QStringLiteral("slika.jpg") || bundle.photoName == QStringLiteral("slika.png"),
        "a photograph of a name the bundle may hold");
    return 0;
}
