#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <variant>

// A round's photograph: a file from a stranger. Everything that could make decoding it slow or
// large is measured in its bytes before a decoder sees them, and the decoder is trusted only with
// what passed: a photo is read once, checked, and decoded from those same bytes.
namespace files {

// The largest photo file that is read, in MiB: a phone's 12-megapixel JPEG is 3 to 8 MiB.
inline constexpr int maxPhotoFileSize = 16;
// The most that decoding a photograph may take, in MiB, the decoder's own buffers included: the
// image at its full size, and a JPEG's coefficients where it comes in several scans.
inline constexpr int photoMemoryLimit = 256;
// A JPEG's scans, each a pass of the decoder over the whole picture: a camera writes one, a
// progressive JPEG about ten.
inline constexpr int maxJpegScans = 64;
// A JPEG's other segments (tables, application data such as Exif, comments), each of which the
// decoder keeps in a list that it walks again at every new one.
inline constexpr int maxJpegSegments = 256;
// A PNG's chunks besides the image data (texts, colour profile, ...), and their bytes.
inline constexpr int maxPngChunks = 256;
inline constexpr int maxPngChunkData = 1; // MiB, all together
// The smallest photograph that still shows a person.
inline constexpr int minimumPhotoSide = 64;
// The picture that a photograph is shown in, Picture1 to Picture4 inside their frames, in logical
// pixels: the photograph is fitted into it whole, and its covers are made at this size.
inline constexpr QSize pictureSize(512, 345);

struct Photo {
    QByteArray bytes; // the file, as read
    QByteArray format; // "jpeg" or "png"
    QSize size; // upright, as a photo viewer shows it
};

// Reads the photograph's file and checks it: a regular file (a FIFO would block) no larger than
// the limit, a whole JPEG or PNG within the limits above, its size upright (a JPEG's Exif
// orientation applied) from minimumPhotoSide up. The error is one line in Serbian.
std::variant<Photo, QString> readPhoto(const QString& path);

// The same checks of bytes that are already in memory, for a photo from elsewhere and the fuzzer.
std::variant<Photo, QString> checkPhoto(QByteArray bytes);

// Decodes the photograph upright, at the size that fits it whole into pictureSize at the
// device pixel ratio, from its own pixels (a JPEG decoder scales as it decodes), or at its own
// size where that is smaller. A photo that the decoder can only partly decode, or that it says is
// corrupt, is refused: null, with the reason in Serbian in error. The decoder's own messages do
// not reach the log.
QImage decodePhoto(const Photo& photo, qreal ratio, QString* error);

} // namespace files
