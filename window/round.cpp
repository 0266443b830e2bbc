/*
 * Turns a path into a playable round or one line of refusal, checking the cheap things first.
 * openRound parses the text, has photoFile settle which file the photograph is, judges that by its
 * header, and only then has readPhoto decode it. The first failure ends the work, with located
 * putting the file and place before its message. readPhoto keeps no round state, so it can decode
 * the same path again for another pixel ratio.
 */
#include "window/round.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace window {

namespace {

QString located(const QString& file, rules::Position at, const QString& message)
{
    if (at.line == 0)
        return file + QStringLiteral(": ") + message;
    return QStringLiteral("%1:%2:%3: %4").arg(file).arg(at.line).arg(at.column).arg(message);
}

struct PhotoFile {
    QString path, error;
};

// The photograph's file, when the path stays inside the round's folder, however it is written.
PhotoFile photoFile(const QFileInfo& round, const QString& written)
{
    const auto refused = [&](const char* why) {
        return PhotoFile { {}, QString::fromUtf8(why) + QStringLiteral(": \"") + written + u'"' };
    };
    // Joined to the folder below, "/a.png" would pass as a file inside it, so a leading slash or
    // backslash is refused here on every platform.
    if (QDir::isAbsolutePath(written) || written.startsWith(u'/') || written.startsWith(u'\\'))
        return refused("put do slike mora da bude relativan, u folderu runde");
    // The closing slash matters to the prefix tests: without it, folder "/q/r" would also accept
    // "/q/r2/a.png".
    const QString folder = round.absoluteDir().canonicalPath() + u'/';
    // Cleaning resolves ".." in the text alone: "x/../a.png" stays inside, while "../a.png" loses
    // the folder's prefix.
    const QString path = QDir::cleanPath(folder + written);
    if (!path.startsWith(folder))
        return refused("slika mora da bude u folderu runde");
    const QFileInfo photo(path);
    // Must come before the canonical path is asked for: that is empty for a missing file, which
    // would then be reported as leading out of the folder.
    if (!photo.exists())
        return refused("slika ne postoji");
    // A symbolic link, here or on the way, may point anywhere.
    if (!photo.canonicalFilePath().startsWith(folder))
        return refused("slika vodi van foldera runde");
    if (!photo.isFile())
        return refused("slika nije datoteka");
    return { photo.canonicalFilePath(), {} };
}

} // namespace

std::variant<OpenedRound, QString> openRound(const QString& path)
{
    const QFileInfo info(path);
    const auto refused = [&](rules::Position at, const QString& message) {
        return std::variant<OpenedRound, QString>(
            std::in_place_index<1>, located(path, at, message));
    };
    if (!info.exists())
        return refused({}, QStringLiteral("datoteka runde ne postoji"));
    if (info.isDir())
        return refused({}, QStringLiteral("to je folder, a ne datoteka runde"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(
            {}, QStringLiteral("datoteka runde ne moze da se procita: ") + file.errorString());
    // One byte more than a round may have tells a round from a larger file without reading it all.
    const QByteArray text = file.read(qint64(rules::maxRoundFileSize) + 1);
    file.close();

    auto parsed = rules::parseRound(std::string_view(text.constData(), std::size_t(text.size())));
    if (auto* error = std::get_if<rules::RoundError>(&parsed))
        return refused(error->at, QString::fromStdString(error->message));
    auto round = std::get<std::unique_ptr<rules::RoundFile>>(std::move(parsed));
    // Kept for the refusals below, which point at the line that names the photograph.
    const rules::Position photoAt = round->texts().photoAt;

    const auto photo = photoFile(info, QString::fromStdString(round->texts().photo));
    if (!photo.error.isEmpty())
        return refused(photoAt, photo.error);
    // Its header only, to refuse it by what it is before decoding it (readPhoto).
    QImageReader reader(photo.path);
    // Makes format() go by the file's bytes, whatever its extension; it has to be set before the
    // format is asked for.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png")
        return refused(photoAt, QStringLiteral("slika nije JPEG ni PNG"));
    // Invalid when the header gives no size; the two checks on it are then passed over.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() < minimumPhotoSide || size.height() < minimumPhotoSide))
        return refused(photoAt,
            QStringLiteral("slika je manja od 64 x 64 piksela (%1 x %2)")
                .arg(size.width())
                .arg(size.height()));
    // Four bytes a pixel, as Qt counts against its limit.
    if (size.isValid()
        && qint64(size.width()) * size.height() * 4 > qint64(photoAllocationLimit) << 20)
        return refused(photoAt,
            QStringLiteral("slika je prevelika da bi se ucitala (%1 x %2 piksela)")
                .arg(size.width())
                .arg(size.height()));
    QString error;
    QImage image = readPhoto(photo.path, 1, &error);
    if (image.isNull())
        return refused(photoAt, QStringLiteral("slika ne moze da se ucita: ") + error);
    // Only for a size unknown until now, when readPhoto has not scaled. A scaled image may rightly
    // be smaller: 6400 x 64 passes the check above and decodes to 512 x 5.
    if (!size.isValid() && (image.width() < minimumPhotoSide || image.height() < minimumPhotoSide))
        return refused(photoAt, QStringLiteral("slika je manja od 64 x 64 piksela"));
    return OpenedRound { std::move(round), photo.path, size, std::move(image) };
}

QImage readPhoto(const QString& path, qreal ratio, QString* error)
{
    // This limit is Qt's for the whole process, not for this reader alone.
    QImageReader::setAllocationLimit(photoAllocationLimit);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize own = reader.size();
    // At ratio 1, 4000 x 3000 becomes 460 x 345; at ratio 2, 920 x 690.
    const QSize fit = own.scaled((QSizeF(512, 345) * ratio).toSize(), Qt::KeepAspectRatio);
    if (own.isValid() && fit.width() < own.width())
        reader.setScaledSize(fit);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace window
