#include "files/photo.h"

#include "files/strangersfile.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <optional>

namespace files {

namespace {

constexpr qint64 mebibyte = 1 << 20;

QString refusal(const char* why) { return QString::fromUtf8(why); }

// What the checks learn of a photo before it is decoded.
struct Measured {
    QSize size; // as stored, before any orientation
    qint64 memory = 0; // bytes that decoding it takes at most
};
using Measurement = std::variant<Measured, QString>;

// PNG's checksum (ISO 3309, as zlib's crc32).
quint32 crc32(QByteArrayView bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

quint16 big16(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

quint32 big32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// A JPEG's structure, segment by segment up to its end: its frame (size, components and their
// sampling), its scans, counted, and the end marker, without which the file was cut short.
Measurement measureJpeg(const QByteArray& bytes)
{
    const QString broken = refusal("slika nije ceo JPEG: nedostaje joj deo ili je ostecena");
    struct Component {
        int h = 1, v = 1;
    };
    std::optional<QSize> size;
    std::vector<Component> components;
    bool progressive = false;
    int scans = 0;
    int segments = 0;
    qsizetype at = 2; // after the start of image
    for (;;) {
        if (at + 1 >= bytes.size() || quint8(bytes[at]) != 0xFF)
            return broken;
        while (at + 1 < bytes.size() && quint8(bytes[at + 1]) == 0xFF)
            ++at; // fill bytes
        if (at + 1 >= bytes.size())
            return broken;
        const quint8 marker = quint8(bytes[at + 1]);
        at += 2;
        if (marker == 0xD9) // end of image
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (at + 2 > bytes.size())
            return broken;
        const qsizetype length = big16(bytes, at);
        if (length < 2 || at + length > bytes.size())
            return broken;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC;
        if (frame) {
            if (size || length < 8)
                return broken;
            const int count = quint8(bytes[at + 7]);
            if (count == 0 || length < 8 + 3 * count)
                return broken;
            size = QSize(big16(bytes, at + 5), big16(bytes, at + 3));
            for (int c = 0; c < count; ++c) {
                const quint8 sampling = quint8(bytes[at + 8 + 3 * c + 1]);
                components.push_back({ std::max(1, sampling >> 4), std::max(1, sampling & 0xF) });
            }
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        }
        else if (marker != 0xDA && ++segments > maxJpegSegments) {
            return QStringLiteral("slika ima vise od %1 JPEG segmenata").arg(maxJpegSegments);
        }
        at += length;
        if (marker != 0xDA)
            continue;
        if (!size)
            return broken;
        if (++scans > maxJpegScans)
            return QStringLiteral("slika ima vise od %1 JPEG prolaza").arg(maxJpegScans);
        // The scan's coded data runs to the next marker that is not a stuffed byte or a restart.
        for (;; ++at) {
            if (at + 1 >= bytes.size())
                return broken;
            const quint8 next = quint8(bytes[at + 1]);
            if (quint8(bytes[at]) == 0xFF && next != 0 && next != 0xFF
                && !(next >= 0xD0 && next <= 0xD7))
                break;
        }
    }
    if (!size || scans == 0)
        return broken;
    if (size->isEmpty())
        return refusal("slika ne navodi svoju velicinu");

    // The image at its full size, four bytes a pixel as the decoder gives it; and where the scans
    // are several, their coefficients, kept for the whole picture until the last one: 64 of two
    // bytes for each block of 8 x 8 of each component, subsampled as the frame says.
    qint64 memory = qint64(size->width()) * size->height() * 4;
    if (progressive || scans > 1) {
        int hMax = 1, vMax = 1;
        for (const Component& c : components) {
            hMax = std::max(hMax, c.h);
            vMax = std::max(vMax, c.v);
        }
        for (const Component& c : components) {
            const qint64 across = (qint64(size->width()) * c.h + 8 * hMax - 1) / (8 * hMax);
            const qint64 down = (qint64(size->height()) * c.v + 8 * vMax - 1) / (8 * vMax);
            memory += (across + c.h) * (down + c.v) * 128;
        }
    }
    return Measured { *size, memory };
}

// A PNG's chunks up to its end, each whole and with the right checksum: the header's size, depth
// and interlacing, the image data present, and the other chunks few and small.
Measurement measurePng(const QByteArray& bytes)
{
    const QString broken = refusal("slika nije ceo PNG: nedostaje joj deo ili je ostecena");
    std::optional<QSize> size;
    int depth = 8;
    bool interlaced = false;
    bool data = false;
    int chunks = 0;
    qint64 chunkData = 0;
    for (qsizetype at = 8;;) {
        if (at + 12 > bytes.size())
            return broken;
        const qint64 length = big32(bytes, at);
        if (length > bytes.size() - at - 12)
            return broken;
        const QByteArray type = bytes.mid(at + 4, 4);
        const quint32 crc = big32(bytes, at + 8 + length);
        if (crc32(QByteArrayView(bytes).sliced(at + 4, length + 4)) != crc)
            return broken;
        const qsizetype content = at + 8;
        at += 12 + length;
        if (type == "IHDR") {
            if (size || length != 13)
                return broken;
            size = QSize(int(std::min<quint32>(big32(bytes, content), 1u << 30)),
                int(std::min<quint32>(big32(bytes, content + 4), 1u << 30)));
            depth = quint8(bytes[content + 8]);
            interlaced = bytes[content + 12] != 0;
        }
        else if (!size) {
            return broken;
        }
        else if (type == "IEND") {
            break;
        }
        else if (type == "IDAT") {
            data = true;
        }
        else if (type != "PLTE") {
            chunkData += length;
            if (++chunks > maxPngChunks)
                return QStringLiteral("slika ima vise od %1 PNG delova uz sliku").arg(maxPngChunks);
            if (chunkData > maxPngChunkData * mebibyte)
                return QStringLiteral("slika ima vise od %1 MB podataka uz sliku")
                    .arg(maxPngChunkData);
        }
    }
    if (!size || !data)
        return broken;
    if (size->isEmpty())
        return refusal("slika ne navodi svoju velicinu");
    // The decoder gives the whole image, at eight bytes a pixel for sixteen-bit channels, before
    // it is scaled; an interlaced one is put together in a second image of the same size.
    const qint64 pixels = qint64(size->width()) * size->height();
    qint64 memory = pixels * (depth == 16 ? 8 : 4);
    if (depth == 16 || interlaced)
        memory += pixels * 4;
    return Measured { *size, memory };
}

// What a decoder says while it decodes: on the console otherwise, in English. Held back, and a
// JPEG decoder's word that the data is corrupt (libjpeg's warnings, through Qt's plugin) noted.
class DecoderMessages {
public:
    DecoderMessages() { previous_ = qInstallMessageHandler(hold); }
    ~DecoderMessages()
    {
        qInstallMessageHandler(previous_);
        corrupt_ = false;
    }
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    bool corrupt() const { return corrupt_; }

private:
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        const QLatin1StringView category(context.category ? context.category : "");
        if (category == QLatin1StringView("qt.gui.imageio.jpeg") && type >= QtWarningMsg) {
            // libjpeg's messages (jerror.h). A damaged colour profile spoils no pixel.
            corrupt_ = corrupt_
                || ((text.startsWith(QLatin1StringView("Corrupt JPEG data"))
                        && !text.contains(QLatin1StringView("ICC")))
                    || text.startsWith(QLatin1StringView("Premature end"))
                    || text.startsWith(QLatin1StringView("Invalid SOS"))
                    || text.startsWith(QLatin1StringView("Inconsistent progression")));
            return;
        }
        if (category.startsWith(QLatin1StringView("qt.gui.imageio")))
            return; // libpng's warnings and Qt's own notes on images
        previous_(type, context, text);
    }

    static inline QtMessageHandler previous_ = nullptr;
    static inline bool corrupt_ = false;
};

// The orientation that a JPEG's Exif data gives, as Qt's reader reads it.
QImageIOHandler::Transformations orientation(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false); // see decodePhoto
    const DecoderMessages quiet;
    return reader.transformation();
}

} // namespace

std::variant<Photo, QString> checkPhoto(QByteArray bytes)
{
    QByteArray format;
    Measurement measured;
    if (bytes.startsWith("\xFF\xD8")) {
        format = "jpeg";
        measured = measureJpeg(bytes);
    }
    else if (bytes.startsWith("\x89PNG\r\n\x1A\n")) {
        format = "png";
        measured = measurePng(bytes);
    }
    else {
        return refusal("slika nije JPEG ni PNG");
    }
    if (const auto* error = std::get_if<QString>(&measured))
        return *error;
    const auto [own, memory] = std::get<Measured>(measured);
    QSize upright = own;
    if (format == "jpeg" && orientation(bytes) & QImageIOHandler::TransformationRotate90)
        upright.transpose();
    const QString width = QString::number(upright.width());
    const QString height = QString::number(upright.height());
    if (own.width() < minimumPhotoSide || own.height() < minimumPhotoSide)
        return QStringLiteral("slika je manja od %1 x %1 piksela (%2 x %3)")
            .arg(QString::number(minimumPhotoSide), width, height);
    if (memory > photoMemoryLimit * mebibyte)
        return QStringLiteral("slika je prevelika da bi se ucitala (%1 x %2 piksela)")
            .arg(width, height);
    return Photo { std::move(bytes), std::move(format), upright };
}

std::variant<Photo, QString> readPhoto(const QString& path)
{
    const StrangersFile file = readStrangersFile(path, maxPhotoFileSize * mebibyte);
    switch (file.fault) {
    case StrangersFile::Missing:
        return refusal("slika ne postoji");
    case StrangersFile::NotAFile:
        return refusal("slika nije obicna datoteka");
    case StrangersFile::Unreadable:
        return refusal("slika ne moze da se procita");
    case StrangersFile::TooLarge:
        // In the MB that people know: the bound, in MiB, is a little more.
        return QStringLiteral("slika je veca od %1 MB").arg(maxPhotoFileSize);
    case StrangersFile::Read:
        break;
    }
    return checkPhoto(file.bytes);
}

QImage decodePhoto(const Photo& photo, qreal ratio, QString* error)
{
    // What Qt's readers may allocate at once; the checks have bounded the rest.
    QImageReader::setAllocationLimit(photoMemoryLimit);
    QBuffer buffer;
    buffer.setData(photo.bytes);
    QImageReader reader(&buffer, photo.format);
    // The format is known: told to find its reader anyway, Qt's would load every image plugin
    // before the one for the format (and, for a PNG, which its own reader reads, all of them).
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    const QSize fit = photo.size.scaled((QSizeF(pictureSize) * ratio).toSize(), Qt::KeepAspectRatio);
    if (fit.width() < photo.size.width()) {
        // The decoder scales the picture as it is stored, before turning it upright.
        QSize stored = fit;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            stored.transpose();
        reader.setScaledSize(stored);
    }
    const DecoderMessages messages;
    QImage image = reader.read();
    if (image.isNull() || messages.corrupt()) {
        if (error)
            *error = QStringLiteral("slika ne moze da se ucita: ostecena je ili nepotpuna");
        return {};
    }
    return image;
}

} // namespace files
