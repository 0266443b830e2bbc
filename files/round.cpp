/*
 * Opens a round together with its photograph, from a text file with the picture in its folder or
 * from a bundle that holds both, and returns either the opened round or one line that refuses it.
 * The path a photograph is named by is first judged as text, then looked up on disk, and only then
 * is the picture read and decoded. Both kinds of round go through the same parsing and end in the
 * same photo step. Mending starts with the ordinary opening and, where that refuses, reads the
 * file again to collect the round's texts with a list of faults in place of a single refusal.
 */
#include "files/round.h"

#include "files/bundle.h"
#include "files/strangersfile.h"
#include "qtservices/qttext.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace files {

QString located(const QString& file, rules::Position at, const QString& message)
{
    // Joined, not arg()-ed in turn: a "%2" in a file's name is a name, not a place for the next.
    const QString name = qtservices::oneLine(file);
    if (at.line == 0)
        return name + QStringLiteral(": ") + message;
    return name + u':' + QString::number(at.line) + u':' + QString::number(at.column)
        + QStringLiteral(": ") + message;
}

namespace {

// Handed to the round parsers, so that text typed as a letter plus a combining mark equals the
// same text typed as one character.
std::u16string composed(std::u16string_view text)
{
    return qtservices::toText(qtservices::toQString(text).normalized(QString::NormalizationForm_C));
}

// The entry of folder named name, or failing that the one whose name is the same text in NFC.
QString entryNamed(const QString& folder, const QString& name)
{
    // The exact name wins without listing the folder. The two strings are simply joined, so folder
    // must end in a slash.
    if (QFileInfo::exists(folder + name))
        return name;
    const QString wanted = name.normalized(QString::NormalizationForm_C);
    // Hidden and system entries are listed too, since a name that exists only in another normal
    // form may belong to any of them.
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.normalized(QString::NormalizationForm_C) == wanted)
            return entry;
    }
    // Nothing matched: the name goes back as written, and the caller's existence check then
    // reports it as missing.
    return name;
}

// A scheme or a drive first ("https:", "C:") names an address, or a place on another disk.
bool namesAnAddress(const QString& written)
{
    // ASCII letters only, as in schemes and drives; QChar's own letter test would accept every
    // alphabet.
    const auto letter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const qsizetype colon = written.indexOf(u':');
    // Requiring the colon past index 0 also guards written[0] on an empty text. "C:a.png" is an
    // address, as nothing stands between the letter and the colon; "slike/a:b.png" is not, because
    // the slash comes before the colon.
    return colon > 0 && letter(written[0])
        && std::all_of(written.begin() + 1, written.begin() + colon, [&](QChar c) {
               return letter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'.' || c == u'-';
           });
}

QString refusedPath(const char* why, const QString& written)
{
    return QString::fromUtf8(why) + QStringLiteral(": \"") + qtservices::oneLine(written) + u'"';
}

} // namespace

// Judges the text alone and never touches the disk, so a path that passes can still leave the
// folder through a link; fileInFolder checks that.
std::variant<QStringList, QString> partsInFolder(const QString& written, const NamedFileWords& words)
{
    if (QDir::isAbsolutePath(written) || written.startsWith(u'/') || written.startsWith(u'\\')
        || namesAnAddress(written))
        return refusedPath(words.absolute, written);
    // Cleaning folds inner dots, so ".." can remain only at the front and testing the start is
    // enough: "slike/../a.png" becomes "a.png" and passes, "a/../../b.png" becomes "../b.png" and
    // is refused.
    const QString cleaned = QDir::cleanPath(written);
    // The folder itself ("", ".", "a/..") is not inside it either.
    if (cleaned.isEmpty() || cleaned == u"." || cleaned == u".." || cleaned.startsWith(QStringLiteral("../")))
        return refusedPath(words.outside, written);
    return cleaned.split(u'/');
}

// The folder must be canonical and without a closing slash, because the file's canonical path is
// compared with it as a prefix.
NamedFile fileInFolder(const QString& folder, const QStringList& parts, const QString& written,
    const NamedFileWords& words)
{
    // The slash makes the prefix end at a whole name: a folder "/r/a" must not accept
    // "/r/ab/x.png".
    const QString inside = folder + u'/';
    QString path = inside;
    // Each part is looked up in the folder built from the parts before it, so folders on the way
    // may differ in normal form as well. Only the last part gets no slash after it.
    for (qsizetype i = 0; i < parts.size(); ++i)
        path += entryNamed(path, parts[i]) + (i + 1 < parts.size() ? QStringLiteral("/") : QString());
    const QFileInfo file(path);
    // Must come before the canonical path is asked for, which is empty for a missing file and
    // would be reported as leading outside. A link whose target is gone counts as missing here.
    if (!file.exists())
        return { {}, refusedPath(words.missing, written) };
    // A symbolic link, here or on the way, may point anywhere.
    if (!file.canonicalFilePath().startsWith(inside))
        return { {}, refusedPath(words.leads, written) };
    if (!file.isFile())
        return { {}, refusedPath(words.notAFile, written) };
    // The canonical path is returned, so the caller opens the file that was compared, with the
    // links already resolved.
    return { file.canonicalFilePath(), {} };
}

NamedFile namedFile(const QFileInfo& by, const QString& written, const NamedFileWords& words)
{
    const auto parts = partsInFolder(written, words);
    if (const auto* error = std::get_if<QString>(&parts))
        return { {}, *error };
    // The folder is made canonical to match the check in fileInFolder; a round reached through a
    // linked folder would otherwise have its own photo refused. If the round file is itself a
    // link, the photo is sought beside the link, not beside its target.
    return fileInFolder(by.absoluteDir().canonicalPath(), std::get<QStringList>(parts), written, words);
}

namespace {

// The round in a round file's text, or the line that refuses it, placed in file.
std::variant<std::unique_ptr<rules::RoundFile>, QString> parsedRound(
    const QString& file, const QByteArray& text)
{
    auto parsed = rules::parseRound(
        std::string_view(text.constData(), std::size_t(text.size())), composed);
    if (const auto* error = std::get_if<rules::RoundError>(&parsed))
        return located(file, error->at, QString::fromStdString(error->message));
    return std::get<std::unique_ptr<rules::RoundFile>>(std::move(parsed));
}

// The round with its photograph as read and checked, decoded, or the line that refuses it,
// placed in file at the round's photo key.
std::variant<OpenedRound, QString> withPhoto(const QString& file,
    std::unique_ptr<rules::RoundFile> round, std::variant<Photo, QString> photo,
    const QString& photoPath, bool fromBundle)
{
    // Taken before the round is moved into the result, since the refusals below need it.
    const rules::Position photoAt = round->texts().photoAt;
    if (const auto* error = std::get_if<QString>(&photo))
        return located(file, photoAt, *error);
    auto& checked = std::get<Photo>(photo);
    QString error;
    // The image is decoded for a device pixel ratio of 1. A null image is the failure signal, and
    // error then holds the reason.
    QImage image = decodePhoto(checked, 1, &error);
    if (image.isNull())
        return located(file, photoAt, error);
    return OpenedRound { std::move(round), photoPath, std::move(checked), std::move(image),
        fromBundle };
}

// The round and its photograph from a bundle's bytes, read from path. The round must name the
// photograph that the bundle holds; faults of the round are placed in it, inside the bundle.
std::variant<OpenedRound, QString> openBundle(const QString& path, const QByteArray& bytes)
{
    auto bundle = readBundle(bytes);
    if (const auto* error = std::get_if<QString>(&bundle))
        return located(path, {}, *error);
    auto& read = std::get<Bundle>(bundle);
    // Faults in the round's text are shown as if the bundle were a folder: the bundle's path, a
    // slash, then the round's name in it.
    const QString inside = path + u'/' + QString::fromUtf8(bundleRoundName);
    auto parsed = parsedRound(inside, read.round);
    if (const auto* error = std::get_if<QString>(&parsed))
        return *error;
    auto round = std::get<std::unique_ptr<rules::RoundFile>>(std::move(parsed));
    const QString named = QString::fromStdString(round->texts().photo);
    // The names are compared exactly, with no second try in NFC as for files on disk. Both go into
    // one arg() call, so a "%2" inside the first name is not replaced by the second.
    if (named != read.photoName)
        return located(inside, round->texts().photoAt,
            QStringLiteral("u paketu je slika \"%1\", a runda trazi \"%2\"")
                .arg(read.photoName, qtservices::oneLine(named)));
    // The photo's path is only a label here, as the picture exists inside the bundle and not as a
    // file of its own.
    return withPhoto(inside, std::move(round), checkPhoto(std::move(read.photo)),
        path + u'/' + read.photoName, true);
}

} // namespace

std::variant<OpenedRound, QString> openRound(const QString& path)
{
    const QFileInfo info(path);
    // The index picks the error alternative of the variant outright.
    const auto refused = [&](rules::Position at, const QString& message) {
        return std::variant<OpenedRound, QString>(
            std::in_place_index<1>, located(path, at, message));
    };
    if (info.isDir())
        return refused({}, QStringLiteral("to je folder, a ne datoteka runde"));
    // Read as far as a bundle may be; a round's text is refused beyond its own limit below.
    const StrangersFile read = readStrangersFile(path, qint64(maxBundleSize) * 1024 * 1024);
    switch (read.fault) {
    case StrangersFile::Missing:
        return refused({}, QStringLiteral("datoteka runde ne postoji"));
    case StrangersFile::NotAFile:
        return refused({}, QStringLiteral("to nije obicna datoteka runde"));
    case StrangersFile::Unreadable:
        return refused({}, QStringLiteral("datoteka runde ne moze da se procita"));
    case StrangersFile::TooLarge:
        return refused({}, QString::fromStdString(rules::roundFileTooLarge()));
    case StrangersFile::Read:
        break;
    }
    // The bytes decide what the file is, not its name.
    if (looksLikeBundle(read.bytes))
        return openBundle(path, read.bytes);
    if (read.bytes.size() > qsizetype(rules::maxRoundFileSize))
        return refused({}, QString::fromStdString(rules::roundFileTooLarge()));
    auto parsed = parsedRound(path, read.bytes);
    if (const auto* error = std::get_if<QString>(&parsed))
        return *error;
    auto round = std::get<std::unique_ptr<rules::RoundFile>>(std::move(parsed));
    // The messages are matched by position: absolute, outside, missing, leads, not a file.
    const auto file = namedFile(info, QString::fromStdString(round->texts().photo),
        { "put do slike mora da bude relativan, u folderu runde", "slika mora da bude u folderu runde",
            "slika ne postoji", "slika vodi van foldera runde", "slika nije datoteka" });
    if (!file.error.isEmpty())
        return refused(round->texts().photoAt, file.error);
    return withPhoto(path, std::move(round), readPhoto(file.path), file.path, false);
}

std::variant<OpenedRound, QString> openBundleBytes(const QString& name, const QByteArray& bytes)
{
    // The product is computed in qsizetype, and the size is tested before anything looks into the
    // bytes.
    if (bytes.size() > qsizetype(maxBundleSize) * 1024 * 1024)
        return located(name, {}, QStringLiteral("paket je veci od %1 MB").arg(maxBundleSize));
    // A bare round text is refused, because bytes in memory have no folder in which its photo
    // could be found.
    if (!looksLikeBundle(bytes))
        return located(name, {}, QStringLiteral("to nije paket runde"));
    return openBundle(name, bytes);
}

// Gives an error only where no texts could be read; any later trouble, the photograph's included,
// becomes a line in faults beside the texts.
std::variant<RoundToMend, QString> openRoundToMend(const QString& path)
{
    auto opened = openRound(path);
    if (auto* round = std::get_if<OpenedRound>(&opened))
        return RoundToMend { round->file->texts(), std::move(round->photo), std::move(round->fittingRatio1),
            round->fromBundle, {} };
    // Read again, as openRound read it, where it went wrong: what it refused before the round's
    // texts leaves nothing to mend.
    const QString refused = std::get<QString>(std::move(opened));
    if (QFileInfo(path).isDir())
        return refused;
    const StrangersFile read = readStrangersFile(path, qint64(maxBundleSize) * 1024 * 1024);
    if (read.fault != StrangersFile::Read)
        return refused;
    RoundToMend got;
    QString inside = path;
    QByteArray text = read.bytes;
    // Lives outside the block below because the photo step needs its picture and its name.
    std::optional<Bundle> bundle;
    if (looksLikeBundle(read.bytes)) {
        auto unzipped = readBundle(read.bytes);
        if (std::holds_alternative<QString>(unzipped))
            return refused;
        bundle = std::get<Bundle>(std::move(unzipped));
        inside = path + u'/' + QString::fromUtf8(bundleRoundName);
        text = bundle->round;
        got.fromBundle = true;
    }
    else if (read.bytes.size() > qsizetype(rules::maxRoundFileSize)) {
        return refused;
    }
    auto mended = rules::readRoundToMend(std::string_view(text.constData(), std::size_t(text.size())), composed);
    if (std::holds_alternative<rules::RoundError>(mended))
        return refused;
    auto& round = std::get<rules::RoundRead>(mended);
    got.texts = std::move(round.texts);
    // Only the texts were moved out of round, so its faults are still whole here.
    for (const rules::RoundError& fault : round.faults)
        got.faults << located(inside, fault.at, QString::fromStdString(fault.message));
    // The photograph, where the round names one that can be shown.
    const QString named = QString::fromStdString(got.texts.photo);
    if (named.isEmpty())
        return got;
    std::variant<Photo, QString> photo = QString();
    // The mismatch is tested first, so the next branch can rely on the bundle's picture being the
    // one named.
    if (bundle && named != bundle->photoName) {
        photo = QStringLiteral("u paketu je slika \"%1\", a runda trazi \"%2\"")
                    .arg(bundle->photoName, qtservices::oneLine(named));
    }
    else if (bundle) {
        photo = checkPhoto(std::move(bundle->photo));
    }
    else {
        const auto file = namedFile(QFileInfo(path), named,
            { "put do slike mora da bude relativan, u folderu runde", "slika mora da bude u folderu runde",
                "slika ne postoji", "slika vodi van foldera runde", "slika nije datoteka" });
        photo = file.error.isEmpty() ? readPhoto(file.path) : std::variant<Photo, QString>(file.error);
    }
    QString error;
    if (const auto* checked = std::get_if<Photo>(&photo)) {
        got.fittingRatio1 = decodePhoto(*checked, 1, &error);
        // The photo is kept only with a picture that decoded, so got.photo being set means that
        // fittingRatio1 is not null.
        if (!got.fittingRatio1.isNull())
            got.photo = std::get<Photo>(std::move(photo));
    }
    else {
        error = std::get<QString>(photo);
    }
    // One place reports every photo failure, whether the name, the reading, the check or the
    // decoding refused it, at the round's photo key.
    if (!got.photo)
        got.faults << located(inside, got.texts.photoAt, error);
    return got;
}

// For a round that was accepted: its warnings, in the order the parser gave them, or an empty
// list.
QStringList roundWarnings(const QString& path, const rules::RoundFile& file)
{
    QStringList lines;
    for (const rules::RoundError& warning : file.texts().warnings)
        lines << located(path, warning.at,
            QStringLiteral("upozorenje: ") + QString::fromStdString(warning.message));
    return lines;
}

} // namespace files
