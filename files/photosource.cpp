#include "files/photosource.h"

#include "files/strangersfile.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cmath>

#ifdef TAVIRNA_HEIF
#include <QLibrary>
#include <libheif/heif.h>
#endif

namespace files {

namespace {

constexpr qint64 megabyte = 1000 * 1000;
constexpr qint64 mebibyte = 1 << 20;

enum class Kind { Jpeg, Png, Webp, Heic, Other };

Kind kindOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return Kind::Jpeg;
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return Kind::Png;
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return Kind::Webp;
    // An ISO media file whose brand is one of HEIF's with HEVC pictures, as phones write them.
    static const char* const heifBrands[] = { "heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1" };
    if (bytes.mid(4, 4) == "ftyp") {
        const QByteArray brand = bytes.mid(8, 4);
        for (const char* known : heifBrands) {
            if (brand == known)
                return Kind::Heic;
        }
    }
    return Kind::Other;
}

QString tooManyPixels(QSize size)
{
    return QStringLiteral("slika ima vise od %1 megapiksela (%2 x %3 piksela)")
        .arg(QString::number(maxSourcePixels / 1'000'000), QString::number(size.width()),
            QString::number(size.height()));
}

QString broken() { return QStringLiteral("slika ne moze da se ucita: ostecena je ili nepotpuna"); }

bool tooLarge(QSize size) { return qint64(size.width()) * size.height() > maxSourcePixels; }

// JPEG, PNG and WebP through Qt's readers (WebP's from Qt's image-formats plugins, loaded only
// here), their size read from the header before a pixel is decoded.
std::variant<QImage, QString> decodeWithQt(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    // Known by its first bytes: no other plugin is loaded to look for one that reads it.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return broken();
    if (tooLarge(size))
        return tooManyPixels(size);
    // The pixels bounded above, four bytes each, and what a decoder's own buffers add.
    QImageReader::setAllocationLimit(int(std::max<qint64>(photoMemoryLimit, maxSourcePixels * 4 / mebibyte + 16)));
    QImage image = reader.read();
    if (image.isNull())
        return broken();
    return image;
}

#ifdef TAVIRNA_HEIF
// libheif, opened at the first HEIC photo: the game never needs it, and the library and its
// codecs cost a start-up that loads them.
class Heif {
public:
    static const Heif* instance()
    {
        static const Heif heif;
        return heif.ready_ ? &heif : nullptr;
    }

    std::variant<QImage, QString> decode(const QByteArray& bytes) const
    {
        heif_context* context = contextAlloc_();
        if (!context)
            return broken();
        struct Release {
            const Heif& heif;
            heif_context* context;
            const heif_image_handle* handle = nullptr;
            const heif_image* image = nullptr;
            ~Release()
            {
                if (image)
                    heif.imageRelease_(image);
                if (handle)
                    heif.handleRelease_(handle);
                heif.contextFree_(context);
            }
        } held { *this, context };
        // libheif's own bound on a side, before it reads any picture's data; the pixels are bounded
        // below.
        setMaximumSize_(context, 32768);
        if (readFromMemory_(context, bytes.constData(), size_t(bytes.size()), nullptr).code != heif_error_Ok)
            return broken();
        heif_image_handle* handle = nullptr;
        if (primaryHandle_(context, &handle).code != heif_error_Ok || !handle)
            return broken();
        held.handle = handle;
        // The size with the file's rotation and mirroring, as it is decoded.
        const QSize size(handleWidth_(handle), handleHeight_(handle));
        if (size.isEmpty())
            return broken();
        if (tooLarge(size))
            return tooManyPixels(size);
        const bool alpha = handleHasAlpha_(handle) != 0;
        heif_image* image = nullptr;
        if (decodeImage_(handle, &image, heif_colorspace_RGB,
                alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
                .code
            != heif_error_Ok
            || !image)
            return broken();
        held.image = image;
        int stride = 0;
        const uint8_t* plane = planeReadonly_(image, heif_channel_interleaved, &stride);
        if (!plane || stride <= 0)
            return broken();
        const QImage view(plane, size.width(), size.height(), stride,
            alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        QImage decoded = view.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (decoded.isNull())
            return broken();
        return decoded;
    }

private:
    Heif()
        : library_(QStringLiteral("heif"), 1)
    {
        if (!library_.load())
            return;
        ready_ = resolve(contextAlloc_, "heif_context_alloc") && resolve(contextFree_, "heif_context_free")
            && resolve(setMaximumSize_, "heif_context_set_maximum_image_size_limit")
            && resolve(readFromMemory_, "heif_context_read_from_memory_without_copy")
            && resolve(primaryHandle_, "heif_context_get_primary_image_handle")
            && resolve(handleWidth_, "heif_image_handle_get_width")
            && resolve(handleHeight_, "heif_image_handle_get_height")
            && resolve(handleHasAlpha_, "heif_image_handle_has_alpha_channel")
            && resolve(handleRelease_, "heif_image_handle_release") && resolve(decodeImage_, "heif_decode_image")
            && resolve(planeReadonly_, "heif_image_get_plane_readonly")
            && resolve(imageRelease_, "heif_image_release");
        // From libheif 1.13 on, its decoders are registered by heif_init.
        using Init = heif_error (*)(heif_init_params*);
        if (ready_) {
            if (const auto init = reinterpret_cast<Init>(library_.resolve("heif_init")))
                ready_ = init(nullptr).code == heif_error_Ok;
        }
    }

    template <typename Function> bool resolve(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(library_.resolve(name));
        return function != nullptr;
    }

    QLibrary library_;
    bool ready_ = false;
    decltype(&heif_context_alloc) contextAlloc_ = nullptr;
    decltype(&heif_context_free) contextFree_ = nullptr;
    decltype(&heif_context_set_maximum_image_size_limit) setMaximumSize_ = nullptr;
    decltype(&heif_context_read_from_memory_without_copy) readFromMemory_ = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryHandle_ = nullptr;
    decltype(&heif_image_handle_get_width) handleWidth_ = nullptr;
    decltype(&heif_image_handle_get_height) handleHeight_ = nullptr;
    decltype(&heif_image_handle_has_alpha_channel) handleHasAlpha_ = nullptr;
    decltype(&heif_image_handle_release) handleRelease_ = nullptr;
    decltype(&heif_decode_image) decodeImage_ = nullptr;
    decltype(&heif_image_get_plane_readonly) planeReadonly_ = nullptr;
    decltype(&heif_image_release) imageRelease_ = nullptr;
};
#endif

std::variant<QImage, QString> decodeHeic(const QByteArray& bytes)
{
#ifdef TAVIRNA_HEIF
    if (const Heif* heif = Heif::instance())
        return heif->decode(bytes);
    return QStringLiteral("HEIC slike ne mogu da se otvore: na racunaru nema biblioteke libheif; sacuvajte sliku kao JPEG");
#else
    Q_UNUSED(bytes);
    return QStringLiteral("HEIC slike ova verzija programa ne otvara; sacuvajte sliku kao JPEG");
#endif
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0) {
        writer.setQuality(90);
        // Each 2 x 2 pixels share their colour, as cameras store it: a third smaller, unseen.
        writer.setSubType("4:2:0");
    }
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

std::variant<PhotoSource, QString> decodePhotoSource(const QByteArray& bytes)
{
    const Kind kind = kindOf(bytes);
    std::variant<QImage, QString> decoded;
    switch (kind) {
    case Kind::Jpeg:
        decoded = decodeWithQt(bytes, "jpeg");
        break;
    case Kind::Png:
        decoded = decodeWithQt(bytes, "png");
        break;
    case Kind::Webp:
        if (!QImageReader::supportedImageFormats().contains("webp"))
            return QStringLiteral("WebP slike ne mogu da se otvore na ovom racunaru; sacuvajte sliku kao JPEG");
        decoded = decodeWithQt(bytes, "webp");
        break;
    case Kind::Heic:
        decoded = decodeHeic(bytes);
        break;
    case Kind::Other:
        return QStringLiteral("slika nije JPEG, PNG, WebP ni HEIC");
    }
    if (const auto* error = std::get_if<QString>(&decoded))
        return *error;
    PhotoSource source;
    source.image = std::get<QImage>(std::move(decoded));
    source.keepsPng = kind == Kind::Png || source.image.hasAlphaChannel();
    // Four bytes a pixel, whatever the file's depth, so that a part is a view of these pixels.
    const QImage::Format format = source.image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (source.image.format() != format)
        source.image = std::move(source.image).convertToFormat(format);
    if (source.image.isNull())
        return broken();
    // The file itself, where the game would play it as it is.
    const QSize size = source.image.size();
    if ((kind == Kind::Jpeg || kind == Kind::Png) && std::max(size.width(), size.height()) <= maxStoredSide
        && bytes.size() <= maxPhotoFileSize * mebibyte) {
        auto checked = checkPhoto(bytes);
        if (auto* photo = std::get_if<Photo>(&checked))
            source.original = std::move(*photo);
    }
    return source;
}

std::variant<PhotoSource, QString> readPhotoSource(const QString& path)
{
    const StrangersFile file = readStrangersFile(path, maxSourceFileSize * megabyte);
    switch (file.fault) {
    case StrangersFile::Missing:
        return QStringLiteral("slika ne postoji");
    case StrangersFile::NotAFile:
        return QStringLiteral("slika nije obicna datoteka");
    case StrangersFile::Unreadable:
        return QStringLiteral("slika ne moze da se procita");
    case StrangersFile::TooLarge:
        return QStringLiteral("slika je veca od %1 MB").arg(maxSourceFileSize);
    case StrangersFile::Read:
        break;
    }
    return decodePhotoSource(file.bytes);
}

QRect boardFrame(QSize photo, int width, QPoint centre)
{
    const QSize board = pictureSize;
    // The widest frame that the photo holds, and its height for a width.
    // Rounded, not cut: 3000 x 1200 is framed 1781 x 1200, not 1780 x 1199 a pixel short of its height.
    const int widest = std::min(photo.width(), int(std::lround(double(photo.height()) * board.width() / board.height())));
    width = std::clamp(width, 1, std::max(widest, 1));
    const int height = std::clamp(int(std::lround(double(width) * board.height() / board.width())), 1, photo.height());
    const int left = std::clamp(centre.x() - width / 2, 0, photo.width() - width);
    const int top = std::clamp(centre.y() - height / 2, 0, photo.height() - height);
    return { left, top, width, height };
}

QRect largestFrame(QSize photo)
{
    return boardFrame(photo, photo.width(), QPoint(photo.width() / 2, photo.height() / 2));
}

int narrowestFrame(QSize photo)
{
    const int width = int(std::ceil(double(minimumPhotoSide) * pictureSize.width() / pictureSize.height()));
    return std::min(width, largestFrame(photo).width());
}

std::variant<Photo, QString> storedPart(const PhotoSource& source, const QRect& frame)
{
    const QRect whole(QPoint(), source.image.size());
    if (frame == whole && !source.original.size.isEmpty())
        return source.original;
    const QRect inside = frame & whole;
    if (inside.isEmpty())
        return broken();
    // The part as a view of the source's own pixels: a copy of a 50-megapixel photo's largest
    // frame would be another 200 MB, for a moment, only to be scaled down.
    const QImage& image = source.image;
    const QImage view(image.constBits() + qsizetype(inside.top()) * image.bytesPerLine()
            + qsizetype(inside.left()) * 4,
        inside.width(), inside.height(), image.bytesPerLine(), image.format());
    QImage part = std::max(inside.width(), inside.height()) > maxStoredSide
        ? view.scaled(QSize(maxStoredSide, maxStoredSide), Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : view.copy();
    const QByteArray bytes = encoded(part, source.keepsPng ? "png" : "jpeg");
    if (bytes.isEmpty())
        return QStringLiteral("deo slike ne moze da se sacuva kao %1").arg(source.keepsPng ? u"PNG" : u"JPEG");
    return checkPhoto(bytes);
}

QString smallPhotoNotice(QSize stored)
{
    if (stored.width() >= pictureSize.width() && stored.height() >= pictureSize.height())
        return {};
    return QStringLiteral("slika je manja od table (%1 x %2 piksela, a tabla je %3 x %4): bice mutna")
        .arg(QString::number(stored.width()), QString::number(stored.height()),
            QString::number(pictureSize.width()), QString::number(pictureSize.height()));
}

} // namespace files
