/*
 * Turns the program's arguments into one decision, then carries it out or hands it back to the
 * caller. readCommandLine parses and judges the arguments into a Command without printing
 * anything, and obeyCommandLine acts on that Command. Checking, packing, unpacking and importing
 * run here to the end and give an exit status; playing and editing come back as a description of
 * what to open. The text goes out through Console: results on the output stream, refusals and
 * warnings on the error stream. File work is left to the files namespace, whose functions return
 * either a result or a message ready to show.
 */
#include "commandline/commandline.h"

#include "app/start.h"
#include "files/bundle.h"
#include "files/night.h"
#include "files/round.h"
#include "files/table.h"
#include "files/writefile.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/text.h"

#include <QCommandLineParser>
#include <QFile>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <variant>

namespace commandline {

namespace {

// Only where the room of phones is built (app/phones.h); elsewhere --phones is an option unknown.
#ifdef TAVIRNA_PHONES
constexpr bool phonesBuilt = true;
#else
// Defined in both builds, so that the code below can test it with a plain if and is compiled
// either way.
constexpr bool phonesBuilt = false;
#endif

// The leading space belongs to the text: %2 in the help follows [--projector] directly, and
// without the phones nothing may be left there.
QString phonesUsage() { return phonesBuilt ? QStringLiteral(" [--phones]") : QString(); }
QString phonesHelp()
{
    // Ends with its own line break, because %3 in the help has none after it; empty, it leaves no
    // blank line between --projector and --help.
    return phonesBuilt ? QStringLiteral("  --phones               timovi odgovaraju sa svojih telefona, preko lokalne\n"
                                        "                         mreze (adresa i QR kod su na projektoru)\n")
                       : QString();
}

// Qt's own help text is in English, like its option descriptions; the game speaks Serbian.
QString helpText(const QString& program)
{
    // The three texts go into one arg() call, which replaces all the markers in a single pass.
    // With chained calls, a percent marker inside the program's name would be filled in by the
    // next one.
    return QStringLiteral(
        "Upotreba: %1 [RUNDA.tavirna | PAKET.tavirna-paket]\n"
        "          %1 [--projector]%2 KVIZ.tavirna-kviz-paket | KVIZ.tavirna-kviz | FOLDER |\n"
        "             RUNDA...\n"
        "          %1 --check RUNDA.tavirna | KVIZ.tavirna-kviz-paket | KVIZ.tavirna-kviz\n"
        "          %1 --pack RUNDA.tavirna PAKET.tavirna-paket\n"
        "          %1 --unpack PAKET.tavirna-paket FOLDER\n"
        "          %1 --import TABELA.csv FOLDER\n"
        "          %1 --edit [PAKET.tavirna-paket | SLIKA]\n"
        "          %1 --edit-night [KVIZ.tavirna-kviz-paket | KVIZ.tavirna-kviz | FOLDER]\n"
        "\n"
        "Kviz sa slikom: tri pitanja skidaju pokrivace sa slike, a pogodak donosi\n"
        "100, 80 ili 60 poena, po pokrivacima koji su jos na slici. Bez argumenta igra\n"
        "ugradjenu rundu; sa datotekom runde ili paketom igra tu rundu. Kviz (datoteka\n"
        "kviza, kviz u jednoj datoteci, folder sa rundama ili vise rundi) igraju\n"
        "timovi, jedan za drugim.\n"
        "\n"
        "Opcije:\n"
        "  --check RUNDA.tavirna  proverava rundu ili paket bez otvaranja prozora (moze\n"
        "                         vise puta)\n"
        "  --pack RUNDA PAKET     pravi od runde i njene slike jednu datoteku, paket\n"
        "  --unpack PAKET FOLDER  vraca rundu i sliku iz paketa u folder\n"
        "  --import TABELA FOLDER pravi od tabele rundi (CSV, jedan red za rundu)\n"
        "                         pakete rundi i kviz koji ih igra, u folderu\n"
        "  --edit [PAKET | SLIKA] otvara prozor u kome se pravi ili menja runda; sa\n"
        "                         slikom (JPEG, PNG, WebP, HEIC) pocinje novu rundu\n"
        "  --edit-night [KVIZ]    otvara prozor u kome se pravi ili menja kviz, koji se\n"
        "                         cuva sa svim rundama u jednoj datoteci\n"
        "  --projector            igra kviz preko celog ekrana, uvecan (F11)\n"
        "%3"
        "  -h, --help             prikazuje ovu pomoc\n"
        "  -v, --version          prikazuje verziju\n")
        .arg(program, phonesUsage(), phonesHelp());
}

} // namespace

// Decides by elimination, and the order counts: a parse error first, then help and version, then
// the actions that write files, the editors, --check, and last the playing of a night or a round.
// Each branch refuses the arguments that do not go with it, so obeyCommandLine can index
// command.rounds without looking at its size.
Command readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // A single dash also starts a whole name: -check is read as --check, not as the letters c, h,
    // e, c, k.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(
        QStringList { QStringLiteral("v"), QStringLiteral("version") });
    // The value name in the third place is what makes an option take a value; --edit and the
    // others without one are plain switches, and a path after them is a positional argument. The
    // descriptions stay empty since the help is written in helpText.
    const QCommandLineOption check(QStringLiteral("check"), QString(), QStringLiteral("RUNDA"));
    const QCommandLineOption pack(QStringLiteral("pack"), QString(), QStringLiteral("RUNDA"));
    const QCommandLineOption unpack(QStringLiteral("unpack"), QString(), QStringLiteral("PAKET"));
    const QCommandLineOption import(QStringLiteral("import"), QString(), QStringLiteral("TABELA"));
    const QCommandLineOption edit(QStringLiteral("edit"));
    const QCommandLineOption editNight(QStringLiteral("edit-night"));
    const QCommandLineOption projector(QStringLiteral("projector"));
    const QCommandLineOption phones(QStringLiteral("phones"));
    parser.addOptions({ help, version, check, pack, unpack, import, edit, editNight, projector });
    // In a build without phones the parser never learns of the option, so --phones fails in
    // parse() and is refused as unknown.
    if (phonesBuilt)
        parser.addOption(phones);
    parser.addPositionalArgument(QStringLiteral("RUNDA"), QString());

    const QString program = QStringLiteral("tavirna-melskost");
    // A refusal carries its whole text, with the program's name before it and a pointer to --help
    // after it; obeyCommandLine prints it and returns failure.
    const auto refuse = [&](const QString& why) {
        return Command { Command::Refuse, {},
            program + QStringLiteral(": ") + why
                + QStringLiteral("\nVise u: %1 --help\n").arg(program),
            {} };
    };
    // parse() reports failure by its result, where process() would print a message of Qt's and end
    // the program itself.
    if (!parser.parse(arguments)) {
        // value(0) gives an empty string for an empty list. So --chek is named as unknown, while
        // --check with nothing after it, which leaves no unknown name, gets the message about the
        // missing file.
        const QString unknown = parser.unknownOptionNames().value(0);
        return refuse(unknown.isEmpty() ? QStringLiteral("opcija trazi datoteku runde")
                                        : QStringLiteral("nepoznata opcija \"%1\"").arg(unknown));
    }
    if (parser.isSet(help))
        return { Command::Help, {}, helpText(program), {} };
    if (parser.isSet(version))
        return { Command::Version, {},
            QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()
                + u'\n',
            {} };
    const QStringList rounds = parser.positionalArguments();
    // These three share one shape: the source is the option's value and the target is the one
    // positional argument. For --pack a.tavirna b.tavirna-paket, the value is a.tavirna and the
    // positional list holds b.tavirna-paket, so the Command's rounds are those two in that order.
    for (const auto& [option, action, what] :
        { std::tuple { &pack, Command::Pack, QStringLiteral("paket") },
            std::tuple { &unpack, Command::Unpack, QStringLiteral("folder") },
            std::tuple { &import, Command::Import, QStringLiteral("folder") } }) {
        if (!parser.isSet(*option))
            continue;
        // An option given twice has two values, and is refused here rather than having one of its
        // files dropped.
        if (parser.values(*option).size() != 1 || rounds.size() != 1 || parser.isSet(check))
            return refuse(QStringLiteral("uz --%1 idu datoteka i %2 u koji se pise")
                              .arg(option->names().constFirst(), what));
        return { action, {}, {}, { parser.value(*option), rounds.constFirst() } };
    }
    if (parser.isSet(edit)) {
        if (rounds.size() > 1 || parser.isSet(check) || parser.isSet(editNight))
            return refuse(QStringLiteral("uz --edit ide najvise jedna runda"));
        // value(0) is empty when no path was given, which is how a bare --edit reaches the caller.
        return { Command::Edit, rounds.value(0), {}, {} };
    }
    if (parser.isSet(editNight)) {
        if (rounds.size() > 1 || parser.isSet(check))
            return refuse(QStringLiteral("uz --edit-night ide najvise jedan kviz"));
        return { Command::EditNight, rounds.value(0), {}, {} };
    }
    if (parser.isSet(check)) {
        // A second file needs its own --check: --check a --check b gives two values, but --check a
        // b leaves b positional and is refused.
        if (!rounds.isEmpty())
            return refuse(QStringLiteral("uz --check ide samo jedna datoteka runde"));
        return { Command::Check, {}, {}, parser.values(check) };
    }
    // Several paths make a night whatever they are; a single one has to be recognised by
    // files::isNight. The size test comes first, so rounds[0] is not read from an empty list.
    const bool night = rounds.size() > 1
        || (rounds.size() == 1 && files::isNight(rounds[0]));
    if (night)
        return { Command::PlayNight, {}, {}, rounds, parser.isSet(projector),
            phonesBuilt && parser.isSet(phones) };
    // Reached when there is no night to play, where neither switch has a meaning. The test of
    // phonesBuilt stands before isSet, since the parser would warn about an option that it was not
    // given.
    for (const QCommandLineOption* option : { &projector, &phones })
        if ((option != &phones || phonesBuilt) && parser.isSet(*option))
            return refuse(QStringLiteral("uz --%1 ide kviz: datoteka kviza, folder sa rundama ili vise rundi")
                              .arg(option->names().constFirst()));
    return { Command::Play, rounds.value(0), {}, {} };
}

// Goes through all the paths even after a failure, so that one run tells of each bad file; the
// status is 1 if at least one failed.
int checkRounds(const QStringList& paths, const Console& console)
{
    int status = 0;
    for (const QString& path : paths) {
        // A path that isNight recognises is checked with its rounds, and another as a single
        // round.
        if ((files::isNight(path) ? checkNight(path, console) : checkRound(path, console)) != 0)
            status = 1;
    }
    return status;
}

namespace {

// The round opened, or none, its error told on standard error.
const files::OpenedRound* openedOrTold(const std::variant<files::OpenedRound, QString>& opened, const Console& console)
{
    // The pointer returned points into the caller's variant, so it is good only as long as that
    // variant lives. Callers must keep the variant in a variable, or use the pointer within the
    // same expression that made it.
    if (const auto* error = std::get_if<QString>(&opened)) {
        console.write(Stream::Error, *error + u'\n');
        return nullptr;
    }
    return &std::get<files::OpenedRound>(opened);
}

} // namespace

namespace {

// What --check says of a round opened from path.
int checkOpened(const QString& path, const std::variant<files::OpenedRound, QString>& opened, const Console& console)
{
    const files::OpenedRound* told = openedOrTold(opened, console);
    if (!told)
        return 1;
    const auto& round = *told;
    // Warnings do not change the status: a round with warnings is still reported as correct and
    // gives 0.
    for (const QString& warning : files::roundWarnings(path, *round.file))
        console.write(Stream::Error, warning + u'\n');
    const rules::Round& rules = round.file->round();
    const auto count = [](const auto& answers) { return QString::number(answers.size()); };
    // The number of questions is fixed in the text, and the questions are read at 0, 1 and 2, so a
    // change in how many a round has must be made here too.
    console.write(Stream::Output,
        qtservices::oneLine(path)
            + QStringLiteral(": runda je ispravna: slika %1 x %2, 3 pitanja sa %3, %4 i %5 "
                             "odgovora, pogodak sa %6\n")
                  .arg(QString::number(round.photo.size.width()),
                      QString::number(round.photo.size.height()),
                      count(rules.questions[0].acceptedAnswers),
                      count(rules.questions[1].acceptedAnswers),
                      count(rules.questions[2].acceptedAnswers), count(rules.guess.acceptedAnswers)));
    return 0;
}

} // namespace

// Opens the round itself; checkNight calls checkOpened instead, because a night may have its own
// way of opening its rounds and shows them under another name.
int checkRound(const QString& path, const Console& console)
{
    return checkOpened(path, files::openRound(path), console);
}

namespace {

// A night's round named as the user named the night, not by its canonical path: the night's
// folder as typed, then the round's path inside it, with the system's separators.
QString asGiven(const QString& night, const QString& round)
{
    const QFileInfo info(night);
    QString folder = night;
    // For a night that is a file, the folder is what stands before its last separator of either
    // kind, separator kept. With none, lastIndexOf gives -1 and left(0) an empty folder, so
    // petak.tavirna-kviz is taken to lie in the current one.
    if (!info.isDir()) {
        const qsizetype slash = std::max(night.lastIndexOf(u'/'), night.lastIndexOf(u'\\'));
        folder = night.left(slash + 1);
    }
    const QString canonical = QFileInfo(folder.isEmpty() ? QStringLiteral(".") : folder).canonicalFilePath();
    // A round outside the night's folder keeps its own path. The slash added to the prefix keeps
    // /kviz2/a.tavirna from passing for a file in /kviz.
    if (canonical.isEmpty() || !round.startsWith(canonical + u'/'))
        return QDir::toNativeSeparators(round);
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    // With the night typed as kviz/petak.tavirna-kviz and the folder's canonical path /data/kviz,
    // the round /data/kviz/a.tavirna becomes kviz/a.tavirna; the 1 skips the slash after the
    // canonical part.
    return QDir::toNativeSeparators(folder + round.mid(canonical.size() + 1));
}

// Serbian needs three forms of a noun after a number; the callers give all three and
// rules::counted builds the text.
QString counted(qsizetype n, const char* one, const char* few, const char* many)
{
    return QString::fromStdString(rules::counted(n, one, few, many));
}

} // namespace

// Opens the night, then checks each of its rounds without stopping at the first bad one, and sums
// up in one last line: on the error stream if a round failed, else on the output stream.
int checkNight(const QString& path, const Console& console)
{
    const auto opened = files::openNight(path);
    if (const auto* error = std::get_if<QString>(&opened)) {
        console.write(Stream::Error, *error + u'\n');
        return 1;
    }
    const files::Night& night = std::get<files::Night>(opened);
    // A night's round is a round, even one named as a night.
    int status = 0;
    int bad = 0;
    QString firstFault;
    for (const QString& round : night.rounds) {
        const QString named = asGiven(path, round);
        // A night that brings its own open function has its rounds read through it; otherwise a
        // round is a path of its own.
        const auto opened = night.open ? night.open(round) : files::openRound(round);
        const int failed = checkOpened(named, opened, console);
        // The increment stands in the condition, so each failed round is counted but only the
        // first leaves its message. The get cannot throw here: checkOpened fails just when the
        // variant holds the error text.
        if (failed != 0 && bad++ == 0)
            firstFault = std::get<QString>(opened);
        status |= failed;
    }
    if (status != 0) {
        // One that no round of can be played is refused as the night's window refuses it.
        const QString why = bad == int(night.rounds.size())
            ? QString::fromStdString(rules::noRoundPlayable(bad, firstFault.toStdString()))
            : QStringLiteral("kviz ne moze da se igra dok se runde ne isprave");
        console.write(Stream::Error, qtservices::oneLine(QDir::toNativeSeparators(path)) + QStringLiteral(": ") + why + u'\n');
        return status;
    }
    const QString teams = night.teams.empty() ? QStringLiteral("timovi se upisuju na pocetku")
                                              : counted(qsizetype(night.teams.size()), "tim", "tima", "timova");
    // Zero seconds or less means no limit on a turn, and the text then leaves the time out.
    const QString time = night.turnSeconds > 0
        ? QStringLiteral(", ") + counted(night.turnSeconds, "sekunda", "sekunde", "sekundi") + QStringLiteral(" za potez")
        : QString();
    console.write(Stream::Output,
        qtservices::oneLine(QDir::toNativeSeparators(path)) + QStringLiteral(": kviz je ispravan: ")
            + counted(night.rounds.size(), "runda", "runde", "rundi") + QStringLiteral(", ") + teams + time + u'\n');
    return 0;
}

namespace {

// Writes the bytes to a file that does not exist yet, whole or not at all.
QString writeNew(const QString& path, const QByteArray& bytes)
{
    // An empty result means success, as with writeWhole; the callers test it with isEmpty().
    if (const QString error = files::writeWhole(path, bytes, files::Existing::Refuse); !error.isEmpty())
        return qtservices::oneLine(path) + QStringLiteral(": ") + error;
    return {};
}

// A name taken by anything, a link to nothing included.
bool taken(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone, so the link itself has to be
    // asked for.
    return info.exists() || info.isSymLink();
}

// The texts come by value, so giving them the photograph's new name leaves the opened round as it
// was.
QByteArray roundBytes(rules::RoundFile::Texts texts, const QString& photoName)
{
    texts.photo = photoName.toStdString();
    return QByteArray::fromStdString(rules::roundText(texts));
}

} // namespace

// Opening the round first means that a round which cannot be opened is never packed; its warnings
// are shown but do not stop it.
int packRound(const QString& round, const QString& out, const Console& console)
{
    const auto opened = files::openRound(round);
    const files::OpenedRound* told = openedOrTold(opened, console);
    if (!told)
        return 1;
    const auto& read = *told;
    for (const QString& warning : files::roundWarnings(round, *read.file))
        console.write(Stream::Error, warning + u'\n');
    // The same name goes into the round's text and to the bundle's photograph; if the two
    // differed, the packed round would name a picture that the bundle does not have under that
    // name.
    const QString name = files::bundlePhotoName(read.photo.format);
    const QByteArray bundle = files::makeBundle(roundBytes(read.file->texts(), name), name, read.photo.bytes);
    // makeBundle tells of failure by empty bytes, which must not reach writeNew, or an empty file
    // would be written as the bundle.
    const QString error = bundle.isEmpty()
        ? qtservices::oneLine(out) + QStringLiteral(": paket ne moze da se napravi")
        : writeNew(out, bundle);
    if (!error.isEmpty()) {
        console.write(Stream::Error, error + u'\n');
        return 1;
    }
    console.write(Stream::Output, qtservices::oneLine(out) + QStringLiteral(": paket runde je napravljen\n"));
    return 0;
}

// Writes the photograph and the round under the bundle's own name, and on failure takes back what
// it made. The checks that need no disk changes come first, so that a refusal there leaves nothing
// to undo.
int unpackBundle(const QString& bundle, const QString& folder, const Console& console)
{
    const auto opened = files::openRound(bundle);
    const files::OpenedRound* told = openedOrTold(opened, console);
    if (!told)
        return 1;
    const auto& read = *told;
    // openRound also opens a plain round file, which has nothing to unpack.
    if (!read.fromBundle) {
        console.write(Stream::Error, qtservices::oneLine(bundle) + QStringLiteral(": to nije paket runde\n"));
        return 1;
    }
    // Only the last suffix is dropped: petak.v2.tavirna-paket gives petak.v2, and so
    // petak.v2.tavirna for the round.
    const QString name = QFileInfo(bundle).completeBaseName();
    // The round names its photograph by the bundle's name, where --check refuses a control character.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; })) {
        console.write(Stream::Error,
            qtservices::oneLine(bundle) + QStringLiteral(": ime paketa sadrzi kontrolni znak; preimenujte ga\n"));
        return 1;
    }
    const QDir into(folder);
    const QString roundPath = into.filePath(name + QStringLiteral(".tavirna"));
    const QString photoPath = into.filePath(name + u'.' + QFileInfo(files::bundlePhotoName(read.photo.format)).suffix());
    // The folders that this makes, the deepest first, to be taken away again where it fails.
    QStringList made;
    // Has to run before mkpath, while the missing folders can still be told from those already
    // there. For a/b/c where only a exists it collects a/b/c, then a/b, and stops at a; for a
    // folder that exists it collects nothing.
    for (QString at = into.absolutePath(); !taken(at); at = QFileInfo(at).absolutePath())
        made.append(at);
    QString error;
    if (!QDir().mkpath(folder))
        error = qtservices::oneLine(folder) + QStringLiteral(": folder ne moze da se napravi");
    else if (taken(roundPath) || taken(photoPath))
        error = qtservices::oneLine(into.filePath(name)) + QStringLiteral(
                    ": runda ili slika tog imena vec postoji; izaberite drugi folder");
    else {
        error = writeNew(photoPath, read.photo.bytes);
        // The photograph without its round would make the next try refused: it goes too.
        if (error.isEmpty()) {
            // The text is written anew with the photograph's file name in the folder, since the
            // name inside the bundle is no longer the one it has.
            error = writeNew(roundPath, roundBytes(read.file->texts(), QFileInfo(photoPath).fileName()));
            if (!error.isEmpty())
                QFile::remove(photoPath);
        }
    }
    if (!error.isEmpty()) {
        // Deepest first, because rmdir removes only an empty folder and a parent is empty once its
        // child is gone. One that mkpath never got to make just fails to be removed, which does no
        // harm.
        for (const QString& at : std::as_const(made))
            QDir().rmdir(at);
        console.write(Stream::Error, error + u'\n');
        return 1;
    }
    console.write(Stream::Output, qtservices::oneLine(roundPath) + QStringLiteral(": runda je vracena iz paketa\n"));
    return 0;
}

int importTable(const QString& table, const QString& folder, const Console& console)
{
    // The night's path is derived from the table and the folder, and Existing::Refuse is passed
    // on, as for the other files written here.
    const auto imported = files::importTable(table, files::importedNightPath(table, folder), files::Existing::Refuse);
    // A failed import gives a list of lines, not one message, so all of them are shown before the
    // closing line.
    if (const auto* lines = std::get_if<QStringList>(&imported)) {
        for (const QString& line : *lines)
            console.write(Stream::Error, line + u'\n');
        console.write(Stream::Error,
            qtservices::oneLine(table) + QStringLiteral(": tabela nije uvezena; nista nije zapisano\n"));
        return 1;
    }
    const auto& made = std::get<files::ImportedTable>(imported);
    console.write(Stream::Output,
        qtservices::oneLine(made.night) + QStringLiteral(": kviz je napravljen iz tabele: ")
            + counted(made.rounds.size(), "runda", "runde", "rundi") + u'\n');
    return 0;
}

// An int in the result is an exit status and means that the work is done; the other types tell the
// caller which window to open, and with what. argc is a reference because QCoreApplication keeps
// one to it.
std::variant<int, files::RoundToPlay, EditRound, files::NightToPlay> obeyCommandLine(
    int& argc, char** argv, const app::Host& host)
{
    const Console console(host);
    // Without arguments there is nothing to parse, and the empty RoundToPlay is returned before
    // any application object is made.
    if (argc <= 1)
        return files::RoundToPlay();
    // Lives only until this function returns, which lets the caller make its own application
    // object afterwards: Qt allows one at a time.
    const QCoreApplication core(argc, argv);
    // Comes before readCommandLine, which puts the application's name and version into the text
    // for --version.
    app::nameApplication();
    const Command command = readCommandLine(QCoreApplication::arguments());
    switch (command.action) {
    case Command::Help:
    case Command::Version:
        console.write(Stream::Output, command.text);
        return EXIT_SUCCESS;
    case Command::Refuse:
        console.write(Stream::Error, command.text);
        return EXIT_FAILURE;
    case Command::Check:
        return checkRounds(command.rounds, console);
    case Command::Pack:
        return packRound(command.rounds[0], command.rounds[1], console);
    case Command::Unpack:
        return unpackBundle(command.rounds[0], command.rounds[1], console);
    case Command::Import:
        return importTable(command.rounds[0], command.rounds[1], console);
    case Command::Edit:
        // The flag tells the two editors apart: false for a round, true for a night.
        return EditRound { command.round, false };
    case Command::EditNight:
        return EditRound { command.round, true };
    case Command::PlayNight: {
        // The same night named otherwise (a relative path, through a link) has the same key.
        QStringList named;
        for (const QString& path : command.rounds) {
            const QFileInfo info(path);
            // canonicalFilePath() is empty for a path that does not exist, and different missing
            // paths would then share one key; the absolute path stands in for it.
            named << (info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
        }
        // The key joins the paths in the order given, so the same rounds in another order make
        // another key.
        files::NightToPlay night { files::nightOf(command.rounds), command.projector, {}, named.join(u'\n') };
        night.phones = command.phones;
        // Several rounds keep what nightOf made of them; a single path is opened here as a night.
        if (command.rounds.size() == 1) {
            auto opened = files::openNight(command.rounds[0]);
            if (auto* refused = std::get_if<QString>(&opened)) {
                console.write(Stream::Error, *refused + u'\n');
                // A refused night is still returned, not turned into an exit status: the message
                // goes to the error stream and also along with the night, for the caller to act
                // on.
                night.refused = *refused;
            }
            else {
                night.night = std::get<files::Night>(std::move(opened));
            }
        }
        return night;
    }
    case Command::Play:
        break;
    }
    // A round that cannot be opened is returned too, holding its message in place of the round,
    // after the message has been written to the error stream.
    files::RoundToPlay round = files::openRound(command.round);
    if (const QString* refused = std::get_if<QString>(&*round))
        console.write(Stream::Error, *refused + u'\n');
    return round;
}

} // namespace commandline
