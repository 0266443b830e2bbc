#pragma once

#include "files/photo.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <variant>

// A photograph as a teacher brings it to the editor: what phones, cameras and messengers give
// (JPEG, PNG, WebP, HEIC), up to a camera's 50 megapixels, decoded upright; and the part of it
// that a round stores, chosen with a frame of the board's shape. Only the editor reads these: the
// game plays what a round stores, a JPEG or PNG that files/photo.h checks.
namespace files {

// The largest photo file that the editor reads, in MB: a 50-megapixel camera's JPEG is 15 to
// 35 MB, its PNG up to twice that.
inline constexpr int maxSourceFileSize = 64;
// The most pixels that the editor decodes: a 50-megapixel camera's 8688 x 5792 is 50.3 million,
// so the bound is rounded up to take it; decoded, it is 200 MB.
inline constexpr qint64 maxSourcePixels = 52'000'000;
// The longest side of the part that a round stores: a board of 512 x 345 on a projector at 4x.
inline constexpr int maxStoredSide = 2048;

struct PhotoSource {
    QImage image; // upright, at its full size
    bool keepsPng = false; // a PNG, or a photo with transparency: stored as PNG
    Photo original; // the file as the game would take it, where it would (no size: none)
};

// Reads a photo file of any of those kinds, bounded in bytes before it is read and in pixels
// before it is decoded. The error is one line in Serbian, sizes in MB.
std::variant<PhotoSource, QString> readPhotoSource(const QString& path);
std::variant<PhotoSource, QString> decodePhotoSource(const QByteArray& bytes);

// The frame of the board's shape (pictureSize) inside a photo of the size: at most as wide as
// the width, its height following, placed by its centre and held inside the photo.
QRect boardFrame(QSize photo, int width, QPoint centre);
// The largest such frame, in the middle: what a photo is framed with until the teacher moves it.
QRect largestFrame(QSize photo);
// The narrowest frame: its height the smallest a round's photo may have.
int narrowestFrame(QSize photo);

// The part of the source inside the frame, as a round stores it: at most maxStoredSide on its
// long side, a JPEG or (keepsPng) a PNG; the file itself where the frame is all of it and the game
// takes it as it is. Checked as the game checks a photo.
std::variant<Photo, QString> storedPart(const PhotoSource& source, const QRect& frame);

// What the teacher is told of a stored part smaller than the board: blown up on the game's
// board at a screen's own size, it is blurred. Empty where it is large enough.
QString smallPhotoNotice(QSize stored);

} // namespace files
