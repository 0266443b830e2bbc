// Reads any bytes as a round's photograph, through the same checks and the same decoding as the
// game. Whatever they are, the result is a photo that decodes upright at its checked size or one
// clean error: one line of Serbian; never a crash, a hang or memory beyond the limit. A broken
// promise aborts, for the fuzzer to keep the input.
#include "files/photo.h"
#include "promise.h"

#include <QGuiApplication>
#include <cstdint>
#include <memory>

namespace {

void checkError(const QString& error)
{
    check(!error.isEmpty(), "an error says what is wrong");
    check(!error.contains(u'\n'), "an error is one line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Image plugins need an application; offscreen, so that no display is needed.
    static const auto application = [] {
        static int argc = 1;
        static char name[] = "photo_fuzz";
        static char* argv[] = { name, nullptr };
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();

    const auto checked
        = files::checkPhoto(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (const auto* error = std::get_if<QString>(&checked)) {
        checkError(*error);
        return 0;
    }
    const files::Photo& photo = std::get<files::Photo>(checked);
    check(photo.size.width() >= files::minimumPhotoSide
            && photo.size.height() >= files::minimumPhotoSide,
        "a photo that passes is at least 64 x 64");
    QString error;
    const QImage image = files::decodePhoto(photo, 1, &error);
    if (image.isNull()) {
        checkError(error);
        return 0;
    }
    const QSize fit = photo.size.scaled(QSize(512, 345), Qt::KeepAspectRatio).boundedTo(photo.size);
    check(qAbs(image.width() - fit.width()) <= 1 && qAbs(image.height() - fit.height()) <= 1,
        "a photo decodes upright at the size that fits the picture");
    return 0;
}
