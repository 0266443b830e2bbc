#pragma once

// Photographs and round files as a stranger may send them, made at run time from small real ones
// (the large ones would not belong in the tree): for the tests' table of hostile files, and for the
// benchmark that times the game's refusal of each.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QRandomGenerator>
#include <QtEndian>
#include <functional>
#include <utility>

namespace hostile {

// A round that can be played, its photograph photo.jpg beside it (JPEG or PNG: the game knows a
// photo by its bytes), to be spoilt one way or another.
inline const QByteArray goodRound = R"(photo = "photo.jpg"
[guess]
prompt = "Na slici je?"
answers = ["Drela Tomsetova"]
[[question]]
prompt = "Prvo?"
answers = ["jedan"]
[[question]]
prompt = "Drugo?"
answers = ["dva"]
[[question]]
prompt = "Trece?"
answers = ["tri"]
)";

// A picture with some detail, the same at every run; smooth, it compresses as a photograph does.
inline QImage picture(QSize size, QImage::Format format = QImage::Format_RGB32, bool smooth = false)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(),
                smooth ? (x + y) % 256 : noise.bounded(256));
    }
    return image.convertToFormat(format);
}

inline QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

inline QByteArray jpeg(QSize size = { 200, 150 }, bool progressive = false)
{
    return encoded(picture(size), "jpeg", progressive);
}

inline QByteArray big16(quint16 value)
{
    const quint16 big = qToBigEndian(value);
    return { reinterpret_cast<const char*>(&big), 2 };
}

inline QByteArray big32(quint32 value)
{
    const quint32 big = qToBigEndian(value);
    return { reinterpret_cast<const char*>(&big), 4 };
}

// A JPEG's segments: where each marker starts, and where its segment (a scan with its coded
// data) ends.
struct Segment {
    qsizetype at, end;
    quint8 marker;
};

inline QList<Segment> segments(const QByteArray& jpeg)
{
    QList<Segment> found;
    for (qsizetype at = 2; at + 3 < jpeg.size();) {
        const quint8 marker = quint8(jpeg[at + 1]);
        if (marker == 0xD9)
            break;
        qsizetype end = at + 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        if (marker == 0xDA) {
            while (end + 1 < jpeg.size()
                && !(quint8(jpeg[end]) == 0xFF && jpeg[end + 1] != 0
                    && (quint8(jpeg[end + 1]) < 0xD0 || quint8(jpeg[end + 1]) > 0xD7)))
                ++end;
        }
        found.append({ at, end, marker });
        at = end;
    }
    return found;
}

// The JPEG with a phone's Exif orientation tag (1 to 8), in an APP1 segment after its start.
inline QByteArray withOrientation(const QByteArray& jpeg, int orientation)
{
    // Exif's TIFF header, little-endian, and one directory of one entry: Orientation, a SHORT.
    // Then the offset of the next directory: none.
    const QByteArray tiff
        = QByteArray::fromHex("49492a0008000000" "0100" "120103000100000000000000" "00000000")
              .replace(18, 2, QByteArray(QByteArray(1, char(orientation)) + '\0'));
    const QByteArray data = QByteArray("Exif\0\0", 6) + tiff;
    return jpeg.left(2) + "\xFF\xE1" + big16(quint16(data.size() + 2)) + data + jpeg.mid(2);
}

// The frame's size as the file claims it, whatever the pixels are.
inline QByteArray claimingSize(QByteArray jpeg, QSize size)
{
    for (const Segment& segment : segments(jpeg)) {
        if (segment.marker >= 0xC0 && segment.marker <= 0xC2) {
            jpeg.replace(segment.at + 5, 4,
                QByteArray(big16(quint16(size.height())) + big16(quint16(size.width()))));
            break;
        }
    }
    return jpeg;
}

// The headers up to the first scan, and the end: no picture at all.
inline QByteArray withoutScans(const QByteArray& jpeg)
{
    for (const Segment& segment : segments(jpeg)) {
        if (segment.marker == 0xDA)
            return jpeg.left(segment.at) + "\xFF\xD9";
    }
    return jpeg;
}

// The last scan again and again: a progressive JPEG that the decoder passes over n times more.
inline QByteArray withScansRepeated(const QByteArray& jpeg, int n)
{
    const Segment last = segments(jpeg).constLast();
    return jpeg.left(last.end) + jpeg.mid(last.at, last.end - last.at).repeated(n)
        + jpeg.mid(last.end);
}

// n comment segments of the size given after the start, each of which costs the decoder a walk
// over those before it.
inline QByteArray withComments(const QByteArray& jpeg, int n, int size = 0)
{
    const QByteArray comment = "\xFF\xFE" + big16(quint16(size + 2)) + QByteArray(size, 'x');
    return jpeg.left(2) + comment.repeated(n) + jpeg.mid(2);
}

// Coded data with a restart marker where none may be: the decoder says the data is corrupt.
inline QByteArray withCorruptScan(QByteArray jpeg)
{
    for (const Segment& segment : segments(jpeg)) {
        if (segment.marker == 0xDA) {
            const qsizetype middle = (segment.at + segment.end) / 2;
            jpeg.replace(middle, 4, QByteArray::fromHex("ffd5ffd2"));
            break;
        }
    }
    return jpeg;
}

// PNG's checksum of a chunk's type and data.
inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    return big32(quint32(data.size())) + type + data + big32(crc32(type + data));
}

inline QByteArray png(QSize size = { 200, 150 }, QImage::Format format = QImage::Format_RGB32)
{
    return encoded(picture(size, format), "png");
}

// The header chunk changed by change (13 bytes: width, height, depth, colour type, compression,
// filter, interlace), its checksum made right again.
inline QByteArray withHeader(QByteArray png, const std::function<void(QByteArray&)>& change)
{
    QByteArray header = png.mid(16, 13);
    change(header);
    return png.replace(8, 25, pngChunk("IHDR", header));
}

inline QByteArray claimingSize(QByteArray png, QSize size, bool interlaced)
{
    return withHeader(std::move(png), [&](QByteArray& header) {
        header.replace(
            0, 8, QByteArray(big32(quint32(size.width())) + big32(quint32(size.height()))));
        header[12] = interlaced ? 1 : 0;
    });
}

// A chunk inserted after the header.
inline QByteArray withChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data)
{
    return png.left(33) + pngChunk(type, data) + png.mid(33);
}

} // namespace hostile
