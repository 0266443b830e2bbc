#include "files/table.h"

#include "files/bundle.h"
#include "files/night.h"
#include "files/photo.h"
#include "files/photosource.h"
#include "files/round.h"
#include "files/strangersfile.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/table.h"
#include "rules/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace files {

namespace {

const NamedFileWords photoInTable { "put do slike mora da bude relativan, u folderu tabele",
    "slika mora da bude u folderu tabele", "slika ne postoji", "slika vodi van foldera tabele",
    "slika nije datoteka" };

// A round to write: its row, its photograph as it stores it, and its file.
struct Planned {
    const rules::TableRow* row = nullptr;
    Photo photo;
    QString path;
};

// The round in one file that a row and its photograph make.
QByteArray bundleOf(const rules::TableRow& row, const Photo& photo)
{
    rules::RoundFile::Texts texts = row.texts;
    const QString photoName = bundlePhotoName(photo.format);
    texts.photo = photoName.toStdString();
    return makeBundle(QByteArray::fromStdString(rules::roundText(texts)), photoName, photo.bytes);
}

// A name taken by anything, a link to nothing included.
bool taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The photograph that a row names, taken as the editor takes one (JPEG, PNG, WebP, HEIC, a
// camera's), and the part of it that the round stores: the largest of the board's shape, in its
// middle, as the editor frames a photo until the teacher moves the frame; else the fault.
std::variant<Photo, QString> checkedPhoto(const QString& folder, const rules::TableRow& row)
{
    const QString written = QString::fromStdString(row.texts.photo);
    const auto parts = partsInFolder(written, photoInTable);
    if (const auto* error = std::get_if<QString>(&parts))
        return *error;
    const NamedFile file
        = fileInFolder(folder, std::get<QStringList>(parts), written, photoInTable);
    if (!file.error.isEmpty())
        return file.error;
    const auto source = readPhotoSource(file.path);
    if (const auto* error = std::get_if<QString>(&source))
        return qtservices::oneLine(written) + QStringLiteral(": ") + *error;
    const PhotoSource& read = std::get<PhotoSource>(source);
    auto stored = storedPart(read, largestFrame(read.image.size()));
    if (const auto* error = std::get_if<QString>(&stored))
        return qtservices::oneLine(written) + QStringLiteral(": ") + *error;
    return stored;
}

// Writes the rounds and then the night, or takes away all that it wrote and the folders that it
// made: the error, or empty.
QString write(const std::vector<Planned>& planned, const QString& night,
    const QByteArray& nightText, Existing existing)
{
    const QString into = QFileInfo(night).absolutePath();
    // The folders that this makes, the deepest first.
    QStringList made;
    for (QString at = into; !taken(at); at = QFileInfo(at).absolutePath())
        made.append(at);
    QStringList written;
    const auto undo = [&](const QString& error) {
        for (const QString& file : std::as_const(written))
            QFile::remove(file);
        for (const QString& folder : std::as_const(made))
            QDir().rmdir(folder);
        return error;
    };
    if (!QDir().mkpath(into))
        return undo(qtservices::oneLine(into) + QStringLiteral(": folder ne moze da se napravi"));
    for (const Planned& round : planned) {
        const QByteArray bundle = bundleOf(*round.row, round.photo);
        const QString error = bundle.isEmpty() ? QStringLiteral("paket ne moze da se napravi")
                                               : writeWhole(round.path, bundle, Existing::Refuse);
        if (!error.isEmpty())
            return undo(qtservices::oneLine(round.path) + QStringLiteral(": ") + error);
        written << round.path;
    }
    if (const QString error = writeWhole(night, nightText, existing); !error.isEmpty())
        return undo(qtservices::oneLine(night) + QStringLiteral(": ") + error);
    return {};
}

} // namespace

QString importedNightPath(const QString& path, const QString& folder)
{
    return QDir(folder).filePath(
        QFileInfo(path).completeBaseName() + u'.' + QString::fromUtf16(nightSuffix));
}

std::variant<ImportedTable, QStringList> importTable(
    const QString& path, const QString& night, Existing existing)
{
    const auto refused
        = [&](const QString& message) { return QStringList { located(path, {}, message) }; };
    if (QFileInfo(path).isDir())
        return refused(QStringLiteral("to je folder, a ne tabela"));
    const StrangersFile read = readStrangersFile(path, qint64(rules::maxTableFileSize));
    switch (read.fault) {
    case StrangersFile::Missing:
        return refused(QStringLiteral("tabela ne postoji"));
    case StrangersFile::NotAFile:
        return refused(QStringLiteral("to nije obicna datoteka tabele"));
    case StrangersFile::Unreadable:
        return refused(QStringLiteral("tabela ne moze da se procita"));
    case StrangersFile::TooLarge:
        return refused(
            QStringLiteral("tabela je veca od %1 MB").arg(rules::maxTableFileSize / 1024 / 1024));
    case StrangersFile::Read:
        break;
    }
    const rules::Table table = rules::readTable(
        std::string_view(read.bytes.constData(), std::size_t(read.bytes.size())));
    std::vector<rules::TableProblem> problems = table.problems;
    int leftOut = table.problemsLeftOut;

    // Every photograph, and every name to be written, checked before anything is.
    const QString folder = QFileInfo(path).absoluteDir().canonicalPath();
    const QString into = QFileInfo(night).absolutePath();
    const int width = std::max(2, int(QString::number(table.rows.size()).size()));
    std::vector<Planned> planned;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const rules::TableRow& row = table.rows[i];
        if (!row.photoGiven)
            continue;
        const auto photo = checkedPhoto(folder, row);
        if (const auto* error = std::get_if<QString>(&photo)) {
            problems.push_back({ row.row, 0, error->toStdString() });
            continue;
        }
        const QString name = QStringLiteral("%1-").arg(i + 1, width, 10, QChar(u'0'))
            + QFileInfo(QString::fromStdString(row.texts.photo)).completeBaseName()
            + QString::fromUtf8(bundleExtension);
        const QString round = QDir(into).filePath(name);
        if (taken(round))
            problems.push_back({ row.row, -1,
                "u folderu vec postoji \"" + rules::oneLine(name.toStdString())
                    + "\": izaberite drugi folder" });
        if (!row.sound)
            continue;
        // Made once to be measured: a round in one file that its reader would refuse is none.
        const qsizetype size = bundleOf(row, std::get<Photo>(photo)).size();
        if (size == 0)
            problems.push_back({ row.row, -1, "paket runde ne moze da se napravi" });
        else if (size > qsizetype(maxBundleSize) * 1024 * 1024)
            problems.push_back({ row.row, 0,
                "runda sa ovom slikom bila bi veca od " + std::to_string(maxBundleSize)
                    + " MB, koliko paket runde moze da ima" });
        else
            planned.push_back({ &row, std::get<Photo>(photo), round });
    }
    // The game knows a night by its suffix; and no round may have the night's name.
    if (!isNight(night) || QFileInfo(night).isDir())
        problems.push_back({ 0, -1,
            "ime kviza \"" + rules::oneLine(QFileInfo(night).fileName().toStdString())
                + "\" mora da se zavrsava sa ." + QString::fromUtf16(nightSuffix).toStdString() });
    else if (existing == Existing::Refuse && taken(night))
        problems.push_back({ 0, -1,
            "kviz \"" + rules::oneLine(QFileInfo(night).fileName().toStdString())
                + "\" vec postoji: izaberite drugi folder" });

    if (!problems.empty() || leftOut > 0) {
        // In row order, those of the table as a whole last.
        const auto order = [](const rules::TableProblem& problem) {
            return problem.row > 0 ? problem.row : INT_MAX;
        };
        std::stable_sort(problems.begin(), problems.end(),
            [&](const rules::TableProblem& a, const rules::TableProblem& b) {
                return order(a) < order(b);
            });
        if (problems.size() > std::size_t(rules::maxTableProblems)) {
            leftOut += int(problems.size()) - rules::maxTableProblems;
            problems.resize(std::size_t(rules::maxTableProblems));
        }
        QStringList lines;
        for (const rules::TableProblem& problem : problems)
            lines << located(path, {}, QString::fromStdString(rules::tableProblemText(problem)));
        if (leftOut > 0)
            lines << located(path, {},
                QStringLiteral("i jos ")
                    + QString::fromStdString(
                        rules::counted(leftOut, "problem", "problema", "problema")));
        return lines;
    }

    std::vector<std::string> names;
    ImportedTable imported { night, {} };
    for (const Planned& round : planned) {
        names.push_back(QFileInfo(round.path).fileName().toStdString());
        imported.rounds << round.path;
    }
    const QByteArray nightText = QByteArray::fromStdString(
        rules::importedNightText(names, QFileInfo(path).fileName().toStdString()));
    if (const QString error = write(planned, night, nightText, existing); !error.isEmpty())
        return QStringList { error };
    return imported;
}

} // namespace files
