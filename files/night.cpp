/*
 * Makes a Night, its settings and its rounds in playing order, from a path, a text, a zip's bytes
 * or a list of rounds. openNight sends a folder to folderNight, bytes that start as a zip to
 * nightOfBundle, and other bytes to parsedNight, on which nightOfBundle and nightOfText rely too.
 * The rounds that parsedNight gives are still as written; its callers check and rewrite them,
 * placing an error by the position of the same index. Only a night from a zip sets open, which
 * holds its rounds' bytes.
 */
#include "files/night.h"

#include "files/nightbundle.h"
#include "files/round.h"
#include "files/strangersfile.h"
#include "qtservices/qttext.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <memory>

namespace files {

// Judged by the last suffix, so "petak.v2.TAVIRNA-KVIZ" is a night even where no such file exists;
// the disk is asked only about a path with neither suffix.
bool isNight(const QString& path)
{
    const QFileInfo info(path);
    return info.suffix().compare(QStringView(nightSuffix), Qt::CaseInsensitive) == 0
        || info.suffix().compare(QStringView(nightBundleSuffix), Qt::CaseInsensitive) == 0 || info.isDir();
}

namespace {

// Whether name a comes before b as a teacher numbers rounds: "runda 2" before "runda 10", a run of
// digits read as its number, letters in either case alike. Not the locale's collation, which
// knows numbers only where Qt has ICU.
bool numberedBefore(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const auto run = [](const QString& text, qsizetype& at) {
                // Leading zeros are passed over, but not a run's last digit: "007" gives "7" and
                // "00" gives "0", never an empty run.
                while (at < text.size() && text[at] == u'0' && at + 1 < text.size() && text[at + 1].isDigit())
                    ++at;
                const qsizetype from = at;
                while (at < text.size() && text[at].isDigit())
                    ++at;
                return QStringView(text).mid(from, at - from);
            };
            const QStringView x = run(a, i), y = run(b, j);
            // With the zeros gone the longer run is the larger number, so "2" comes before "10" by
            // 1 < 2 digits; nothing is converted, and a long run cannot overflow an integer.
            if (x.size() != y.size())
                return x.size() < y.size();
            if (const int order = x.compare(y); order != 0)
                return order < 0;
            continue;
        }
        const QChar x = a[i++].toCaseFolded(), y = b[j++].toCaseFolded();
        if (x != y)
            return x < y;
    }
    // At least one name is used up here, and the one with nothing left comes first: "runda" before
    // "runda 2".
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    // Names equal so far, as "Runda 1" and "runda 01", still need a fixed order, or the sort could
    // leave them either way round.
    return a < b;
}

// How a night refuses a round that it names or finds in its folder.
const NamedFileWords roundInNight { "put do runde mora da bude relativan, u folderu kviza",
    "runda mora da bude u folderu kviza", "runda ne postoji", "runda vodi van foldera kviza", "runda nije datoteka" };

// All but the name and the rounds keeps Night's defaults, as a folder has no text to set it. One
// round refused refuses the whole night.
std::variant<Night, QString> folderNight(const QString& path)
{
    QDir folder(path);
    QStringList names = folder.entryList(
        { QStringLiteral("*.tavirna"), QStringLiteral("*.tavirna-paket") }, QDir::Files | QDir::Readable);
    if (names.isEmpty())
        return located(path, {}, QStringLiteral("u folderu nema rundi (*.tavirna, *.tavirna-paket)"));
    if (names.size() > rules::maxNightRounds)
        return located(path, {},
            QStringLiteral("u folderu je %1 rundi, a kviz moze da ima najvise %2")
                .arg(QString::number(names.size()), QString::number(rules::maxNightRounds)));
    std::sort(names.begin(), names.end(), numberedBefore);
    Night night;
    night.name = QFileInfo(path).fileName();
    // A round may be a link, kept where it stays inside the folder, as a night's file keeps it.
    const QString inside = folder.canonicalPath();
    for (const QString& name : names) {
        const NamedFile round = fileInFolder(inside, { name }, name, roundInNight);
        if (!round.error.isEmpty())
            return located(path, {}, round.error);
        night.rounds << round.path;
    }
    return night;
}

// The night in a night file's text, its rounds as written and where, or the line that refuses it.
std::variant<Night, QString> parsedNight(const QString& path, const QByteArray& text, std::vector<rules::Position>& at)
{
    auto parsed = rules::parseNight(std::string_view(text.constData(), std::size_t(text.size())));
    if (const auto* error = std::get_if<rules::RoundError>(&parsed))
        return located(path, error->at, QString::fromStdString(error->message));
    auto& file = std::get<rules::NightFile>(parsed);
    // The values follow Night's fields in their declared order, so a field added or moved there
    // must be matched here; the rounds are filled in next, and the last, open, stays empty.
    Night night { QFileInfo(path).completeBaseName(), {}, std::move(file.teams), file.order, file.wrongGuess, file.turnSeconds, {} };
    for (const std::string& round : file.rounds)
        night.rounds << QString::fromStdString(round);
    // Filled only on success; at[i] belongs to rounds[i], so the rounds must keep their order
    // while a caller still places errors by it.
    at = std::move(file.roundsAt);
    return night;
}

} // namespace

std::variant<Night, QString> nightOfBundle(const QString& path, const QByteArray& bytes)
{
    auto bundle = readNightBundle(bytes);
    if (const auto* error = std::get_if<QString>(&bundle))
        return located(path, {}, *error);
    auto& read = std::get<NightBundle>(bundle);
    const QString inside = path + u'/' + QString::fromUtf8(nightBundleNightName);
    std::vector<rules::Position> at;
    auto parsed = parsedNight(inside, read.night, at);
    if (auto* error = std::get_if<QString>(&parsed))
        return *error;
    auto& night = std::get<Night>(parsed);
    // parsedNight took the name from the entry, which would title each such night "kviz"; the
    // file's own name replaces it.
    night.name = QFileInfo(path).completeBaseName();
    // The rounds stay in memory, shared by the night's copies, and are opened as their turns come.
    auto rounds = std::make_shared<std::map<QString, QByteArray>>();
    for (ZipEntryRead& round : read.rounds)
        rounds->emplace(QString::fromUtf8(round.name), std::move(round.bytes));
    // One flag for each entry, at its place in the map; the map must not gain or lose an entry
    // until the check below has used them.
    std::vector<bool> named(rounds->size());
    for (qsizetype i = 0; i < night.rounds.size(); ++i) {
        const auto found = rounds->find(night.rounds[i]);
        if (found == rounds->end())
            return located(inside, at[std::size_t(i)],
                QStringLiteral("u paketu nema runde \"%1\"").arg(qtservices::oneLine(night.rounds[i])));
        named[std::size_t(std::distance(rounds->begin(), found))] = true;
        night.rounds[i] = path + u'/' + night.rounds[i];
    }
    // What the night does not play would only be carried along unseen.
    for (auto round = rounds->begin(); round != rounds->end(); ++round) {
        if (!named[std::size_t(std::distance(rounds->begin(), round))])
            return located(path, {}, QStringLiteral("runda \"%1\" je u paketu, a kviz je ne igra").arg(qtservices::oneLine(round->first)));
    }
    // With path "q" the prefix is 2, so open cuts "q/01.tavirna-paket" back to the map's key,
    // "01.tavirna-paket".
    const qsizetype prefix = path.size() + 1;
    // Holding the shared pointer by value keeps the bytes alive after this function returns, for
    // as long as a copy of open is left.
    night.open = [rounds, prefix](const QString& round) -> std::variant<OpenedRound, QString> {
        const auto found = rounds->find(round.mid(prefix));
        if (found == rounds->end())
            return located(round, {}, QStringLiteral("runda nije u paketu kviza"));
        return openBundleBytes(round, found->second);
    };
    return std::move(night);
}

std::variant<Night, QString> openNight(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return folderNight(path);
    // Read as far as a night in one file may be; a night's text is refused beyond its own limit below.
    const StrangersFile read = readStrangersFile(path, qint64(maxNightBundleSize) * 1024 * 1024);
    switch (read.fault) {
    case StrangersFile::Missing:
        return located(path, {}, QStringLiteral("datoteka kviza ne postoji"));
    case StrangersFile::NotAFile:
        return located(path, {}, QStringLiteral("to nije obicna datoteka kviza"));
    case StrangersFile::Unreadable:
        return located(path, {}, QStringLiteral("datoteka kviza ne moze da se procita"));
    case StrangersFile::TooLarge:
        return located(path, {}, QString::fromStdString(rules::nightFileTooLarge()));
    case StrangersFile::Read:
        break;
    }
    // Asked before the text's limit is applied, as a bundle may be far larger than a night's text.
    if (looksLikeBundle(read.bytes))
        return nightOfBundle(path, read.bytes);
    if (read.bytes.size() > qsizetype(rules::maxNightFileSize))
        return located(path, {}, QString::fromStdString(rules::nightFileTooLarge()));
    std::vector<rules::Position> at;
    auto parsed = parsedNight(path, read.bytes, at);
    if (auto* error = std::get_if<QString>(&parsed))
        return *error;
    auto& night = std::get<Night>(parsed);
    for (qsizetype i = 0; i < night.rounds.size(); ++i) {
        // Resolved against the night file itself, while an error is placed where the round stands
        // in its text.
        const NamedFile round = namedFile(info, night.rounds[i], roundInNight);
        if (!round.error.isEmpty())
            return located(path, at[std::size_t(i)], round.error);
        night.rounds[i] = round.path;
    }
    return std::move(night);
}

std::variant<Night, QString> nightOfText(const QString& name, const QByteArray& text)
{
    std::vector<rules::Position> at;
    auto parsed = parsedNight(name, text, at);
    // An error passes through untouched: parsed goes back as it came, or with its rounds rewritten
    // in place.
    if (auto* night = std::get_if<Night>(&parsed)) {
        for (qsizetype i = 0; i < night->rounds.size(); ++i) {
            const auto parts = partsInFolder(night->rounds[i], roundInNight);
            if (const auto* error = std::get_if<QString>(&parts))
                return located(name, at[std::size_t(i)], *error);
            night->rounds[i] = std::get<QStringList>(parts).join(u'/');
        }
    }
    return parsed;
}

// Nothing is checked here, neither the count nor the files; the name stays empty and the rest
// keeps Night's defaults.
Night nightOf(const QStringList& rounds)
{
    Night night;
    night.rounds = rounds;
    return night;
}

} // namespace files
