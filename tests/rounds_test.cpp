// Rounds of one's own: bad round files refused with a clear error, and a good one played in the
// real Form1 as a player would, its photograph shown whole and its covers made from it.
#include "app/start.h"
#include "board/form1.h"
#include "board/images.h"
#include "files/round.h"
#include "hostile.h"
#include "player.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>
#include <optional>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Why a round was refused, for a check that wants it opened.
QString why(const std::variant<files::OpenedRound, QString>& opened)
{
    // The index is checked first because std::get on the alternative not held throws; a round that
    // did open gives an empty text.
    return opened.index() == 1 ? std::get<QString>(opened) : QString();
}

// The build defines TAVIRNA_EXAMPLES, and it has to be a quoted literal for QStringLiteral to take
// it. The paths added to it below begin with a slash.
const QString examples = QStringLiteral(TAVIRNA_EXAMPLES);

using hostile::goodRound;

// Makes a variant of the good round by replacing `from` wherever it occurs, in a copy, so
// goodRound stays as it is for the other rows. A `from` that isn't found leaves the round good,
// and a row that expects a refusal then fails as accepted. Both texts end at their first NUL, so a
// NUL has to be written as a TOML escape.
QByteArray with(const char* from, const char* to)
{
    return QByteArray(goodRound).replace(from, to);
}

// Encodes an image of a single colour in memory, so that a row can choose size and format without
// a file among the test data.
QByteArray imageBytes(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return buffer.data();
}

// A PNG whose header, checksum and all, claims 40000 x 40000 pixels: some 6 GB to decode.
QByteArray hugePng()
{
    // The picture encoded is really 64 x 64, so the test itself needs little memory: the size
    // claimed is in the header alone.
    return hostile::claimingSize(imageBytes(QSize(64, 64), "png"), { 40000, 40000 }, false);
}

// How the disk is laid out before a round is opened. Plain writes the round and, if the row has
// one, its photograph; the others replace one of the two with something else, leave the round out,
// or change its name. The data table carries it as an int, which the test casts back.
enum class Setup {
    Plain,
    RoundIsAFolder,
    NoRoundFile,
    PhotoLinksOut,
    PhotoIsAFolder,
    RoundIsAFifo,
    PhotoIsAFifo,
    NamedWithPercents,
};

} // namespace

// Qt Test runs the private slots in the order they are declared, which the plugin test relies on
// to be first. A slot whose name ends in _data fills the table for the slot of the same name
// without it, which then runs once for each row.
class RoundsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test, so all the tests run in an application set
    // up through the same function.
    void initTestCase() { app::setUpApplication(app::platformHost()); }
    // First, while no other test has read an image.
    void aRoundsPhotographLoadsNoImagePluginButItsOwn();
    void badRoundIsRefusedWithItsPlace_data();
    void badRoundIsRefusedWithItsPlace();
    void roundIsReadWithinASmallStack_data();
    void roundIsReadWithinASmallStack();
    void phonePhotoIsShownUpright_data();
    void phonePhotoIsShownUpright();
    void namesAndAnswersMatchInAnyNormalForm();
    void lenientAnswersAreTheRoundsToAskFor();
    void answerWithBlanksAtItsEndsIsWarnedOf();
    void exampleRoundsOpenWithTheirTextsAsWritten();
    void exampleRoundPlayedToItsEnd();
    void roundPicturesAreItsPhotographAndCoversPixelForPixel();
};

// The JPEG's plugin and no other, and none for a PNG (which Qt reads itself): a reader that looks
// for the plugin of a format it is told loads every plugin before it.
void RoundsTest::aRoundsPhotographLoadsNoImagePluginButItsOwn()
{
    for (const char* round : { "/ribar/ribar.tavirna", "/baka/baka.tavirna" }) {
        // Opening is enough to bring a plugin in, with no form shown, because it already decodes
        // the photograph at the size for ratio 1.
        const auto opened = files::openRound(examples + QLatin1String(round));
        QVERIFY2(opened.index() == 0, qPrintable(why(opened)));
    }
#ifdef Q_OS_LINUX
    // Linux lists here the files mapped into the process, and a plugin that has been loaded is
    // among them.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QStringList plugins;
    // "/imageformats/" is 14 characters long, so what follows at + 14 is the plugin's bare file
    // name, whatever folder Qt is installed in.
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (const qsizetype at = line.indexOf("/imageformats/"); at >= 0)
            plugins.append(QString::fromUtf8(line.mid(at + 14)));
    // A library is mapped in several pieces, each with a line of its own, so its name comes up
    // more than once.
    plugins.removeDuplicates();
    // An empty list fails too, which shows that the JPEG did go through its plugin and that the
    // search of the maps found it.
    QCOMPARE(plugins, QStringList { QStringLiteral("libqjpeg.so") });
#endif
}

void RoundsTest::badRoundIsRefusedWithItsPlace_data()
{
    // The values of a row have to come in the order of these columns and with exactly their types,
    // and QFETCH has to name the same types.
    QTest::addColumn<QByteArray>("round");
    QTest::addColumn<QByteArray>("photo"); // photo.jpg beside it, unless empty
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("error"); // after "FILE", a regular expression

    // Shared by the rows whose fault lies elsewhere: at 200 x 150 it is above the least size of 64
    // x 64, so the photograph gives no reason of its own to refuse the round.
    const QByteArray jpeg = imageBytes(QSize(200, 150), "jpeg");
    // The errors are written as raw strings, so their backslashes reach the regular expression
    // unchanged. Places are line:column, both counted from 1. In `photo = 7`, for instance, the
    // value is at 1:9, after five letters, a blank, the equals sign and a blank.
    const auto row = [&](const char* name, const QByteArray& round, const QByteArray& photo,
                         const char* error, Setup setup = Setup::Plain) {
        QTest::newRow(name) << round << photo << int(setup) << QString::fromUtf8(error);
    };
    // The file itself.
    row("not TOML", with("[guess]", "[guess"), jpeg,
        R"(:2:7: naslov tabele nije ispravan: pise se \[ime\] ili \[\[ime\]\], u jednom redu)");
    row("not UTF-8", with("Prvo?", "Prvo\xff?"), jpeg,
        R"(:6:15: datoteka nije sacuvana kao UTF-8 \(.+\): sacuvajte je kao UTF-8)");
    // The excess is a TOML comment, so the round would be good but for its size. The 65536 x's
    // alone fill the 64 KiB, so this goes over however short goodRound is.
    row("larger than 64 KiB", goodRound + '#' + QByteArray(65536, 'x') + '\n', jpeg,
        R"(: datoteka je veca od 64 kB)");
    row("a FIFO for a round", goodRound, jpeg, R"(: to nije obicna datoteka runde)",
        Setup::RoundIsAFifo);
    // Were the file's name put into a message with QString::arg before the other values, the %2 in
    // it would be taken for a place to fill. The unknown key is there to give the message another
    // value to put in.
    row("a name with %2 in it", with("photo =", "fotka ="), jpeg,
        R"(:1:1: nepoznat kljuc "fotka")", Setup::NamedWithPercents);
    row("round file is a folder", goodRound, jpeg, R"(: to je folder, a ne datoteka runde)",
        Setup::RoundIsAFolder);
    row("no round file", goodRound, jpeg, R"(: datoteka runde ne postoji)", Setup::NoRoundFile);
    // Its keys and values.
    row("photo missing", with("photo = \"photo.jpg\"", ""), jpeg,
        R"(:1:1: nedostaje kljuc "photo")");
    row("photo not a text", with("\"photo.jpg\"", "7"), jpeg,
        R"(:1:9: "photo" mora da bude tekst)");
    row("lenient answers not true or false",
        with("photo = \"photo.jpg\"", "photo = \"photo.jpg\"\nlenient_answers = \"da\""), jpeg,
        R"(:2:19: "lenient_answers" mora da bude true ili false)");
    row("guess missing",
        with("[guess]\nprompt = \"Na slici je?\"\nanswers = [\"Drela Tomsetova\"]\n", ""), jpeg,
        R"(:1:1: nedostaje kljuc "guess")");
    row("guess prompt missing", with("prompt = \"Na slici je?\"\n", ""), jpeg,
        R"(:2:1: nedostaje kljuc "guess.prompt")");
    row("guess answers missing", with("answers = [\"Drela Tomsetova\"]\n", ""), jpeg,
        R"(:2:1: nedostaje kljuc "guess.answers")");
    // Either branch will do, and the second takes any error with a line and a column, so this row
    // asks for a refusal with a place rather than for one wording.
    row("guess not a table", with("[guess]\n", "guess = 1\n[x]\n"), jpeg,
        R"(:3:1: nepoznat kljuc "prompt" u \[x\]|:\d+:\d+: .+)");
    row("unknown key, a typo", with("photo =", "photos = \"x.jpg\"\nphoto ="), jpeg,
        R"(:1:1: nepoznat kljuc "photos")");
    row("unknown key in a question",
        with("prompt = \"Drugo?\"", "prompt = \"Drugo?\"\npromt = \"x\""), jpeg,
        R"(:10:1: nepoznat kljuc "promt" u \[\[question\]\])");
    row("two questions", with("[[question]]\nprompt = \"Trece?\"\nanswers = [\"tri\"]\n", ""), jpeg,
        R"(:\d+:\d+: runda mora da ima tacno tri pitanja \[\[question\]\], a ima ih 2)");
    row("four questions",
        goodRound + "[[question]]\nprompt = \"Cetvrto?\"\nanswers = [\"cetiri\"]\n", jpeg,
        R"(:\d+:\d+: runda mora da ima tacno tri pitanja \[\[question\]\], a ima ih 4)");
    // Written out whole, since `question = 3` can't stand beside the [[question]] tables of
    // goodRound: the repeated name would be refused first.
    row("question not a table",
        "photo = \"photo.jpg\"\nquestion = 3\n[guess]\nprompt = \"P?\"\nanswers = [\"a\"]\n", jpeg,
        R"(:2:12: "question" mora da bude niz tabela \[\[question\]\])");
    row("empty prompt", with("\"Drugo?\"", "\"\""), jpeg,
        R"(:9:10: "question.prompt" ne sme da bude prazan)");
    row("empty answer list", with("[\"dva\"]", "[]"), jpeg,
        R"(:10:11: "question.answers" ne sme da bude prazna lista)");
    // The first answer is good, so the check has to go through the whole list. The [] in the key's
    // name tells that an item is meant and not the list.
    row("empty answer", with("[\"Drela Tomsetova\"]", "[\"Drela Tomsetova\", \"\"]"), jpeg,
        R"(:4:\d+: "guess.answers\[\]" ne sme da bude prazan)");
    row("answer not a text", with("[\"jedan\"]", "[1]"), jpeg,
        R"(:7:12: "question.answers\[\]" mora da bude tekst)");
    row("answers not a list", with("[\"tri\"]", "\"tri\""), jpeg,
        R"(:13:11: "question.answers" mora da bude lista tekstova)");
    // Its photograph.
    row("photo missing from the folder", goodRound, {}, R"(:1:9: slika ne postoji: "photo.jpg")");
    // The name still ends in .jpg: the bytes decide what the file is.
    row("photo not a JPEG or PNG", goodRound, "GIF89a, or so it says",
        R"(:1:9: slika nije JPEG ni PNG)");
    row("photo cannot be decoded", goodRound, jpeg.left(300),
        R"(:1:9: slika nije ceo JPEG: nedostaje joj deo ili je ostecena)");
    // One short side is enough: 63 is one below the limit, though the other side is 200.
    row("photo smaller than 64 x 64", goodRound, imageBytes(QSize(63, 200), "png"),
        R"(:1:9: slika je manja od 64 x 64 piksela \(63 x 200\))");
    row("photo beyond the allocation limit", goodRound, hugePng(),
        R"(:1:9: slika je prevelika da bi se ucitala \(40000 x 40000 piksela\))");
    row("photo path absolute", with("\"photo.jpg\"", "\"/etc/hostname\""), jpeg,
        R"(:1:9: put do slike mora da bude relativan, u folderu runde: "/etc/hostname")");
    row("photo path leaves the folder", with("\"photo.jpg\"", "\"../photo.jpg\""), jpeg,
        R"(:1:9: slika mora da bude u folderu runde: "../photo.jpg")");
    row("photo a link that points out", goodRound, jpeg,
        R"(:1:9: slika vodi van foldera runde: "photo.jpg")", Setup::PhotoLinksOut);
    row("photo a folder", goodRound, {}, R"(:1:9: slika nije datoteka: "photo.jpg")",
        Setup::PhotoIsAFolder);
    row("photo a FIFO", goodRound, {}, R"(:1:9: slika nije datoteka: "photo.jpg")",
        Setup::PhotoIsAFifo);

    // As editors save it: Notepad's ANSI and Unicode, a Windows path, a word processor's quotes.
    row("saved as ANSI", with("Drugo?", "\x8ata?"), jpeg,
        R"(:9:11: datoteka nije sacuvana kao UTF-8 \(.+\): sacuvajte je kao UTF-8)");
    row("saved as UTF-16", "\xFF\xFE" + QByteArray(goodRound).replace("\n", "\n\0"), jpeg,
        R"(:1:1: datoteka je sacuvana kao UTF-16 \("Unicode"\): sacuvajte je kao UTF-8)");
    // TOML receives slike\grad.jpg, and \g is no escape of its own. The place is that of the
    // letter after the backslash: the quote is at 9, slike at 10 to 14, the backslash at 15 and
    // the g at 16.
    row("a path with one backslash", with("\"photo.jpg\"", "\"slike\\grad.jpg\""), jpeg,
        R"(:1:16: obrnuta kosa crta \\ u tekstu pocinje nepoznatu oznaku: putanju pisite sa / .+)");
    // Here \f is a good escape, so the TOML reader accepts the text and the check of the path has
    // to catch it. The message shows the character as \x0c, followed by what is left of the name,
    // rad.jpg.
    row("a backslash that TOML takes for a form feed",
        with("\"photo.jpg\"", "\"slike\\frad.jpg\""), jpeg,
        R"(:1:9: put do slike "slike\\x0crad.jpg" sadrzi kontrolni znak: putanju pisite sa / .+)");
    row("a text without quotes", with("\"Drugo?\"", "Drugo?"), jpeg,
        R"(:9:10: vrednost nije prepoznata: tekst pisite pod pravim navodnicima .+)");
    row("curly quotes", with("\"Drugo?\"", "\u201CDrugo?\u201D"), jpeg,
        R"(:9:10: zakrivljeni navodnik \x{201C}: tekst pisite pod pravim navodnicima "...")");
    row("a key twice", with("photo =", "photo = \"a.jpg\"\nphoto ="), jpeg,
        R"(:2:9: ovaj kljuc ili ova tabela vec je zadata ranije u datoteci)");
    row("a table twice", goodRound + "[guess]\n", jpeg,
        R"(:14:1: ovaj kljuc ili ova tabela vec je zadata ranije u datoteci)");
    // Column 18 is the quote that opens "Dva", the first place where a comma or the closing
    // bracket was due.
    row("no comma in a list", with("[\"dva\"]", "[\"dva\" \"Dva\"]"), jpeg,
        R"(:10:18: u listi nedostaje zarez izmedju vrednosti ili zagrada \] na kraju)");
    // The text begins at 10 and its last character is at 16, so 17 is the end of the line, where
    // the closing quote was still missing.
    row("a text left open", with("\"Drugo?\"", "\"Drugo?"), jpeg,
        R"(:9:17: tekst nije zatvoren navodnikom pre kraja reda)");

    // From a stranger: blanks for an answer, structures deep enough to overflow the reader's
    // stack, control characters that would reach the terminal.
    row("an answer of blanks only", with("[\"dva\"]", "[\" \"]"), jpeg,
        R"(:10:12: "question.answers\[\]" ne sme da bude samo od razmaka)");
    // An ideographic space and a tab, both as TOML escapes: blanks are judged after the escapes
    // are read, and they are more than the ordinary space.
    row("a prompt of blanks only", with("\"Drugo?\"", "\"\\u3000\\t\""), jpeg,
        R"(:9:10: "question.prompt" ne sme da bude samo od razmaka)");
    // The refusal comes at the ninth dot, one past the limit. After the bracket the dots are at
    // columns 3, 5, 7 and so on, the ninth at 19; in the next row, without the bracket, it is at
    // 18.
    row("deep table headers", "[" + QByteArray("a.").repeated(20000) + "a]\n", jpeg,
        R"(:1:19: previse tacaka u jednom redu \(najvise 8\): runda ne treba dublju strukturu)");
    row("deep dotted keys", QByteArray("a.").repeated(20000) + "a = 1\n", jpeg,
        R"(:1:18: previse tacaka u jednom redu \(najvise 8\): .+)");
    // The first bracket is at column 5, so the ninth is at 13. In the next row the braces are
    // three columns apart, and the ninth is at 5 + 8 * 3 = 29.
    row("deep lists", "a = " + QByteArray("[").repeated(300) + QByteArray("]").repeated(300), jpeg,
        R"(:1:13: zagrade su ugnjezdene preduboko \(najvise 8\): .+)");
    row("deep inline tables", "a = " + QByteArray("{b=").repeated(300) + "1", jpeg,
        R"(:1:29: zagrade su ugnjezdene preduboko \(najvise 8\): .+)");
    // TOML turns these escapes into a real ESC, CR and LF. The message has to write them out
    // again, or it would clear a terminal's screen and break into several lines.
    row("escapes in the photo path", with("\"photo.jpg\"", "\"\\u001b[2J\\r\\nx.jpg\""), jpeg,
        R"(:1:9: put do slike "\\x1b\[2J\\x0d\\nx.jpg" sadrzi kontrolni znak: .+)");
    // The message has to show the path past the NUL. A system call that takes a C string would
    // stop there and look for a file named "a".
    row("a NUL in the photo path", with("\"photo.jpg\"", "\"a\\u0000b.jpg\""), jpeg,
        R"(:1:9: put do slike "a\\x00b.jpg" sadrzi kontrolni znak: .+)");
    // A quoted key may hold escapes too, so unknown keys need the same care as paths. U+009B
    // begins a terminal sequence as ESC [ does, and U+2028 is a line break to some readers.
    row("C1 controls and a line separator in a key",
        with("photo =", "\"\\u009b31m\\u2028\" = 1\nphoto ="), jpeg,
        R"(:1:1: nepoznat kljuc "\\u009b31m\\u2028")");

    // Hostile and damaged photographs, refused before they are decoded, or by the decoder.
    using namespace hostile;
    // The namespace is spelled out because the local photograph named jpeg hides the function of
    // that name, even after the using directive.
    const QByteArray progressive = hostile::jpeg({ 200, 150 }, true);
    const char* notWhole = R"(:1:9: slika nije ceo JPEG: nedostaje joj deo ili je ostecena)";
    row("photo cut short", goodRound, jpeg.left(jpeg.size() * 6 / 10), notWhole);
    row("photo without scans", goodRound, withoutScans(jpeg), notWhole);
    row("photo with corrupt data", goodRound, withCorruptScan(jpeg),
        R"(:1:9: slika ne moze da se ucita: ostecena je ili nepotpuna)");
    // A progressive JPEG is decoded in several scans. Each can go over the whole picture however
    // few bytes it takes, so a small file can cost much time.
    row("photo of too many scans", goodRound, withScansRepeated(progressive, 60),
        R"(:1:9: slika ima vise od 64 JPEG prolaza)");
    row("photo of too many comments", goodRound, withComments(jpeg, 100000),
        R"(:1:9: slika ima vise od 256 JPEG segmenata)");
    // The JPEG at the front is whole, and the zeros after it alone are 16 MiB, so the file's size
    // is what refuses it.
    row("photo of too many megabytes", goodRound, jpeg + QByteArray(16 << 20, '\0'),
        R"(:1:9: slika je veca od 16 MB)");
    // At four bytes a pixel 8192 x 8192 takes 256 MiB. A progressive JPEG needs more beside that,
    // since its coefficients stay in memory until the last scan.
    row("a progressive photo beyond the memory limit", goodRound,
        claimingSize(progressive, { 8192, 8192 }),
        R"(:1:9: slika je prevelika da bi se ucitala \(8192 x 8192 piksela\))");
    row("an interlaced PNG beyond the memory limit", goodRound,
        claimingSize(png(), { 8192, 8192 }, true),
        R"(:1:9: slika je prevelika da bi se ucitala \(8192 x 8192 piksela\))");
    // At eight bytes a pixel 5792 x 5792 takes 268,378,112 bytes, just under 256 MiB. A reckoning
    // that took four bytes for each pixel would see half of that.
    row("a 16-bit PNG beyond the memory limit", goodRound,
        claimingSize(png({ 200, 150 }, QImage::Format_RGBA64), { 5792, 5792 }, false),
        R"(:1:9: slika je prevelika da bi se ucitala \(5792 x 5792 piksela\))");
    // The text is 2 MiB, twice what may come along with the picture, while the picture itself is
    // small.
    row("a PNG with a large text", goodRound,
        withChunk(png(), "tEXt", "Comment\0" + QByteArray(2 << 20, 'x')),
        R"(:1:9: slika ima vise od 1 MB podataka uz sliku)");
    // The closing IEND chunk takes 12 bytes, so cutting 30 removes it and reaches into the chunk
    // before it.
    row("a PNG cut short", goodRound, png().chopped(30),
        R"(:1:9: slika nije ceo PNG: nedostaje joj deo ili je ostecena)");
    // The signature takes 8 bytes and the IHDR chunk 25, so byte 40, counted from 0, is the last
    // letter of the next chunk's name. The chunk's checksum covers its name and no longer fits.
    row("a PNG with a wrong checksum", goodRound, QByteArray(png()).replace(40, 1, "?"),
        R"(:1:9: slika nije ceo PNG: nedostaje joj deo ili je ostecena)");
}

// Lays out a folder as the row's Setup asks, opens the round in it, and wants one line of error
// that begins with the file's path and matches the row's pattern from end to end.
void RoundsTest::badRoundIsRefusedWithItsPlace()
{
    QFETCH(QByteArray, round);
    QFETCH(QByteArray, photo);
    QFETCH(int, setup);
    QFETCH(QString, error);
#ifdef Q_OS_WIN
    // Both skips come before anything is put on the disk, since QSKIP leaves the function at once.
    if (Setup(setup) == Setup::PhotoLinksOut)
        QSKIP("QFile::link makes a shortcut on Windows, not a symbolic link");
#endif
#ifndef Q_OS_UNIX
    if (Setup(setup) == Setup::RoundIsAFifo || Setup(setup) == Setup::PhotoIsAFifo)
        QSKIP("FIFOs are Unix's");
#endif

    // The round's folder, and beside it what a round must not reach.
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("round")));
    const QString folder = top.filePath(QStringLiteral("round"));
    // The folder setup below makes its folder under the literal name bad.tavirna, so the usual
    // name here has to stay the same as that one.
    const QString file = folder
        + (Setup(setup) == Setup::NamedWithPercents ? QStringLiteral("/x%2y%4.tavirna")
                                                    : QStringLiteral("/bad.tavirna"));
    // A good photograph just outside the round's folder. The path with ../ and the link both lead
    // to it, so those rows are refused for where it lies and not because nothing is there.
    write(top.filePath(QStringLiteral("photo.jpg")), imageBytes(QSize(100, 100), "jpeg"));
    // Writing the round's text is the default. The cases named here are those where something
    // else, or nothing, has to be in its place.
    switch (Setup(setup)) {
    case Setup::RoundIsAFolder:
        QVERIFY(QDir(folder).mkdir(QStringLiteral("bad.tavirna")));
        break;
    case Setup::NoRoundFile:
        break;
#ifdef Q_OS_UNIX
    case Setup::RoundIsAFifo:
        // A plain open of a FIFO for reading waits until someone writes to it, and nobody does
        // here, so a reader that didn't look at the kind of file first would hang the test.
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        break;
#endif
    default:
        write(file, round);
    }
    // Rows that want a folder or a FIFO called photo.jpg give no photograph, which leaves the name
    // free for the steps below.
    if (!photo.isEmpty())
        write(folder + QStringLiteral("/photo.jpg"), photo);
    if (Setup(setup) == Setup::PhotoLinksOut) {
        // The row's own photograph was just written under this name, and a link can't be made
        // where a file already is.
        QFile::remove(folder + QStringLiteral("/photo.jpg"));
        QVERIFY(QFile::link(
            top.filePath(QStringLiteral("photo.jpg")), folder + QStringLiteral("/photo.jpg")));
    }
    if (Setup(setup) == Setup::PhotoIsAFolder)
        QVERIFY(QDir(folder).mkdir(QStringLiteral("photo.jpg")));
#ifdef Q_OS_UNIX
    if (Setup(setup) == Setup::PhotoIsAFifo)
        QCOMPARE(mkfifo(QFile::encodeName(folder + QStringLiteral("/photo.jpg")).constData(), 0600), 0);
#endif

    const auto opened = files::openRound(file);
    // This has to hold before the next line, where std::get would throw for a round that opened.
    QVERIFY2(opened.index() == 1, "the round was accepted");
    const QString message = std::get<QString>(opened);
    // The path is escaped because its dots, and whatever the temporary folder's name holds, would
    // otherwise be read as pattern. The brackets around the error keep a | in it between ^ and $:
    // without them, one branch would lose the path and the other the end.
    const QRegularExpression expected(QStringLiteral("^") + QRegularExpression::escape(file)
        + QStringLiteral("(") + error + QStringLiteral(")$"));
    QVERIFY2(expected.match(message).hasMatch(), qPrintable(message));
    // The pattern alone would let a newline at the very end pass, since $ also matches just before
    // it.
    QVERIFY2(!message.contains(u'\n'), "more than one line");
    // The TOML reader's and Qt's own words never reach the author.
    static const QRegularExpression english(QStringLiteral(
        "Error while|expected|sequence|encountered|redefine|determine|Unknown|Unable|invalid"));
    QVERIFY2(!english.match(message).hasMatch(), qPrintable(message));
}

// False stands for a refusal. The danger in these rows is not a wrong answer but an overflow of
// the stack, which would end the whole test program.
void RoundsTest::roundIsReadWithinASmallStack_data()
{
    QTest::addColumn<QByteArray>("round");
    QTest::addColumn<bool>("good");
    QTest::newRow("a good round") << goodRound << true;
    QTest::newRow("table headers") << "[" + QByteArray("a.").repeated(20000) + "a]\n" << false;
    QTest::newRow("dotted keys") << QByteArray("a.").repeated(20000) + "a = 1\n" << false;
    QTest::newRow("lists") << "a = " + QByteArray("[").repeated(30000) << false;
    QTest::newRow("inline tables") << "a = " + QByteArray("{b=").repeated(20000) << false;
    // As deep as the bounds let each kind go, all at once.
    const QByteArray eight = "a.a.a.a.a.a.a.a";
    // This is refused as well, having none of a round's keys. What it tries is that the reader
    // gets through nesting within the bounds on the small stack.
    QTest::newRow("the deepest allowed")
        << "[" + eight + "]\n" + eight + " = [[[[[[[1]]]]]]]\n" + eight.chopped(2) + " = {" + eight.left(1)
            + " = {a = {a = {a = {a = {a = {a = 1}}}}}}}\n"
        << false;
}

// A Windows program's main thread has 1 MiB of stack, and a thread of its own may have less.
void RoundsTest::roundIsReadWithinASmallStack()
{
    QFETCH(QByteArray, round);
    QFETCH(bool, good);
    // Stays empty until the thread has an answer, so a thread that gave none isn't taken for a
    // refusal.
    std::optional<bool> parsed;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        // The view copies nothing and the lambda captures by reference, so the thread works on
        // this function's locals. They are read again only after the wait below.
        parsed = rules::parseRound(std::string_view(round.constData(), std::size_t(round.size())))
                     .index()
            == 0;
    }));
    // A quarter of a 1 MiB stack, to leave room for callers. It has to be set before start(), as a
    // running thread's stack can't be changed.
    reader->setStackSize(256 * 1024);
    reader->start();
    QVERIFY(reader->wait(QDeadlineTimer(scaledDeadline(std::chrono::seconds(10)))));
    QVERIFY(parsed);
    QCOMPARE(*parsed, good);
}

void RoundsTest::phonePhotoIsShownUpright_data()
{
    QTest::addColumn<int>("orientation");
    // The point (1, 0), for instance, is right and top: with orientation 6 the stored top left
    // corner is shown at the top right.
    QTest::addColumn<QPoint>("corner"); // where the stored top left corner is shown, 0 or 1 a side
    QTest::newRow("1, as stored") << 1 << QPoint(0, 0);
    QTest::newRow("2, mirrored") << 2 << QPoint(1, 0);
    QTest::newRow("3, upside down") << 3 << QPoint(1, 1);
    QTest::newRow("4, mirrored upside down") << 4 << QPoint(0, 1);
    QTest::newRow("5, transposed") << 5 << QPoint(0, 0);
    QTest::newRow("6, a phone held upright") << 6 << QPoint(1, 0);
    QTest::newRow("7, transversed") << 7 << QPoint(1, 1);
    QTest::newRow("8, a phone held upright the other way") << 8 << QPoint(0, 1);
}

void RoundsTest::phonePhotoIsShownUpright()
{
    QFETCH(int, orientation);
    QFETCH(QPoint, corner);
    // Stored wide, as a phone's sensor is, black with a white quarter at its top left.
    QImage stored(1200, 600, QImage::Format_RGB32);
    stored.fill(Qt::black);
    // The painter is a temporary that ends with this statement, so nothing is still painting on
    // the image when it is encoded.
    QPainter(&stored).fillRect(0, 0, 600, 300, Qt::white);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QImageWriter(&bytes, "jpeg").write(stored);
    QTemporaryDir folder;
    write(folder.filePath(QStringLiteral("photo.jpg")),
        hostile::withOrientation(bytes.data(), orientation));
    write(folder.filePath(QStringLiteral("round.tavirna")), goodRound);

    const auto opened = files::openRound(folder.filePath(QStringLiteral("round.tavirna")));
    QVERIFY2(opened.index() == 0, qPrintable(why(opened)));
    const auto& round = std::get<files::OpenedRound>(opened);
    // Orientations 5 to 8 swap the sides. Every corner in the table belongs to two orientations,
    // (0, 0) to 1 and 5 for instance, and this size is what tells the two apart.
    const QSize upright = orientation >= 5 ? QSize(600, 1200) : QSize(1200, 600);
    QCOMPARE(round.photo.size, upright); // as --check tells it
    for (const qreal ratio : { 1.0, 2.0 }) {
        const QImage shown = files::decodePhoto(round.photo, ratio, nullptr);
        // The photograph is fitted into 512 x 345 times the ratio with its proportions kept: 1200
        // x 600 becomes 512 x 256 at ratio 1 and 1024 x 512 at ratio 2.
        QCOMPARE(shown.size(), upright.scaled(QSize(512, 345) * ratio, Qt::KeepAspectRatio));
        // The middle of the quarter that should be white, far from its blurred edges. With
        // orientation 6 at ratio 1 the picture is 172 x 345, so x = 43 + 86 = 129 and y = 86.
        const QPoint inQuarter(shown.width() / 4 + corner.x() * shown.width() / 2,
            shown.height() / 4 + corner.y() * shown.height() / 2);
        // JPEG and scaling both shift colours a little, so near white and near black are asked for
        // rather than 255 and 0.
        QVERIFY2(qGray(shown.pixel(inQuarter)) > 200, qPrintable(QString::number(ratio)));
        // The point opposite through the centre, (42, 258) in the same example, has to be black,
        // so an all-white picture fails.
        QVERIFY(qGray(shown.pixel(shown.width() - 1 - inQuarter.x(), shown.height() - 1 - inQuarter.y())) < 50);
        // The covers are faded from the photograph turned upright.
        const auto cover = board::photographImages(round.photo, round.fittingRatio1)(
            rules::Layer::Picture4, ratio);
        QVERIFY(cover);
    }
}

void RoundsTest::namesAndAnswersMatchInAnyNormalForm()
{
    // Written composed in the round, stored decomposed on the disk, as a Mac's zip unpacks it.
    const QString composed = QStringLiteral("\u0110or\u0111e \u0160abac.jpg");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    // Guards the test itself: Đ and đ have no decomposed form, so the difference comes from Š,
    // which becomes S and a combining caron. Without a difference the rest would prove nothing.
    QVERIFY(composed != decomposed);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("slike")));
    write(folder.filePath(QStringLiteral("slike/") + decomposed), hostile::jpeg());
    const QByteArray path = "\"slike/" + composed.toUtf8() + "\"";
    // The bytes CC 8C are the combining caron, so the round's answer is decomposed while its path
    // is composed: the two are tried in opposite directions.
    const QByteArray round
        = with("\"photo.jpg\"", path.constData()).replace("\"jedan\"", "\"C\xCC\x8Cika\"");
    write(folder.filePath(QStringLiteral("round.tavirna")), round);

    const auto opened = files::openRound(folder.filePath(QStringLiteral("round.tavirna")));
    QVERIFY2(opened.index() == 0, qPrintable(why(opened)));
    const auto& file = *std::get<files::OpenedRound>(opened).file;
    // The answer as a player types it, composed (the prompt gives its answer composed).
    QCOMPARE(QStringView(file.round().questions[0].acceptedAnswers[0]), u"\u010Cika");
    QCOMPARE(QStringView(file.round().guess.acceptedAnswers[0]), u"Drela Tomsetova");
}

void RoundsTest::lenientAnswersAreTheRoundsToAskFor()
{
    QTemporaryDir folder;
    write(folder.filePath(QStringLiteral("photo.jpg")), hostile::jpeg());
    const QString plain = folder.filePath(QStringLiteral("plain.tavirna"));
    const QString lenient = folder.filePath(QStringLiteral("lenient.tavirna"));
    write(plain, goodRound);
    // The key has to come before the first table header, since in TOML a key after [guess] would
    // belong to that table.
    write(lenient, "lenient_answers = true\n" + goodRound);
    for (const auto& [path, matching] : { std::pair { plain, rules::Matching::Exact },
             std::pair { lenient, rules::Matching::SameToAReader } }) {
        const auto opened = files::openRound(path);
        QVERIFY2(opened.index() == 0, qPrintable(why(opened)));
        const rules::Round& round = std::get<files::OpenedRound>(opened).file->round();
        QCOMPARE(round.guess.matching, matching);
        // One key at the top of the file sets the matching for the guess and for all the
        // questions.
        for (const rules::Question& question : round.questions)
            QCOMPARE(question.matching, matching);
    }
    QCOMPARE(rules::builtInRound.guess.matching, rules::Matching::Exact);
}

void RoundsTest::answerWithBlanksAtItsEndsIsWarnedOf()
{
    QTemporaryDir folder;
    write(folder.filePath(QStringLiteral("photo.jpg")), hostile::jpeg());
    const QString path = folder.filePath(QStringLiteral("round.tavirna"));
    // One answer with a blank at its end and one without. Comparing the whole list below also
    // shows that "Dva" draws no warning.
    write(path, with("[\"dva\"]", "[\"dva \", \"Dva\"]"));
    const auto opened = files::openRound(path);
    QVERIFY2(opened.index() == 0, qPrintable(why(opened)));
    const QStringList warnings = files::roundWarnings(path, *std::get<files::OpenedRound>(opened).file);
    QCOMPARE(warnings,
        QStringList { path
            + QStringLiteral(":10:12: upozorenje: odgovor \"dva \" pocinje ili se zavrsava "
                             "razmakom, koji igrac tesko da ce otkucati") });
    // Compared as a reader compares them, the blank is dropped and the answer counts: no warning.
    write(path, "lenient_answers = true\n" + with("[\"dva\"]", "[\"dva \", \"Dva\"]"));
    const auto lenient = files::openRound(path);
    QVERIFY2(lenient.index() == 0, qPrintable(why(lenient)));
    QCOMPARE(files::roundWarnings(path, *std::get<files::OpenedRound>(lenient).file), QStringList());
}

void RoundsTest::exampleRoundsOpenWithTheirTextsAsWritten()
{
    const auto ribar = files::openRound(examples + QStringLiteral("/ribar/ribar.tavirna"));
    QVERIFY2(ribar.index() == 0, qPrintable(why(ribar)));
    const auto& fisherman = std::get<files::OpenedRound>(ribar);
    QCOMPARE(fisherman.photo.size, QSize(1600, 1200));
    // The height decides here: 345 * 1600 / 1200 = 460, within the 512 allowed.
    QCOMPARE(fisherman.fittingRatio1.size(), QSize(460, 345)); // decoded as a screen of ratio 1 shows it
    const rules::Round& round = fisherman.file->round();
    QCOMPARE(QStringView(round.questions[0].prompt), u"Šta ribar drži u rukama?");
    QCOMPARE(QStringView(round.guess.acceptedAnswers[0]), u"Čika Đura");
    // The rest is the built-in round's: the buttons and the covers of each question.
    for (std::size_t i = 0; i < round.questions.size(); ++i) {
        QCOMPARE(round.questions[i].button, rules::builtInRound.questions[i].button);
        QCOMPARE(round.questions[i].layer, rules::builtInRound.questions[i].layer);
    }

    const auto baka = files::openRound(examples + QStringLiteral("/baka/baka.tavirna"));
    QVERIFY2(baka.index() == 0, qPrintable(why(baka)));
    const auto& grandmother = std::get<files::OpenedRound>(baka);
    QCOMPARE(grandmother.photo.size, QSize(1000, 1250));
    QCOMPARE(QStringView(grandmother.file->round().guess.prompt), u"Ко је на слици?");
}

void RoundsTest::exampleRoundPlayedToItsEnd()
{
    auto opened = files::openRound(examples + QStringLiteral("/ribar/ribar.tavirna"));
    auto& round = std::get<files::OpenedRound>(opened);
    // The form is declared after `opened` and so is destroyed before it, which keeps the round
    // alive for as long as the form may use it.
    const auto form = board::openForm1(
        round.file->round(), board::photographImages(round.photo, round.fittingRatio1));
    QVERIFY(form);
    // The test types through the keyboard focus, which needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
    auto* command4 = form->findChild<QPushButton*>(QStringLiteral("Command4"));
    QCOMPARE(command4->text(), QStringLiteral("Pitanje1"));

    {
        // Set up before the click, because click() comes back only once the dialog it opens is
        // answered. The inner block ends this answer before the next dialog is prepared.
        const ModalAnswer<QInputDialog> typed([](QInputDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Tavirna melskost"));
            QCOMPARE(dialog.labelText(), QStringLiteral("Šta ribar drži u rukama?"));
            typeText(dialog.focusWidget(), QStringLiteral("štap"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        command4->click();
    }
    // The right answer has taken away the first question's cover, and the label already shows its
    // new number when the click returns.
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("Picture4"))->isHidden());
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("5"));

    // Kept outside the lambda so that the text can be compared after the box has closed.
    QString message;
    const ModalAnswer<QInputDialog> guessed([](QInputDialog& dialog) {
        QCOMPARE(dialog.labelText(), QStringLiteral("Ko peca na slici?"));
        typeText(dialog.focusWidget(), QStringLiteral("Čika Đura"));
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    // Both answers are set up before the click on Command1, since the question for the guess and
    // the box that confirms it follow one another within it.
    const ModalAnswer<QMessageBox> confirmed([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("Tavirna melskost"));
        message = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    auto* command1 = form->findChild<QPushButton*>(QStringLiteral("Command1"));
    // A right guess ends the game, so the click is made through exitStatusOf, which gives the
    // status to compare with 0.
    QCOMPARE(exitStatusOf([&] { command1->click(); }), 0);
    QCOMPARE(message, QStringLiteral("BRAVO! POGODAK! Osvojeno 85 poena"));
}

void RoundsTest::roundPicturesAreItsPhotographAndCoversPixelForPixel()
{
    auto opened = files::openRound(examples + QStringLiteral("/baka/baka.tavirna"));
    auto& round = std::get<files::OpenedRound>(opened);
    // The form and the test take their pictures from the same images, so a difference below comes
    // from how the form shows them: moved, scaled or covered.
    const board::LayerImages images = board::photographImages(round.photo, round.fittingRatio1);
    const auto form = board::openForm1(round.file->round(), images);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_VERIFY(!form->windowIcon().isNull()); // every picture has its image

    const qreal ratio = form->devicePixelRatioF();
    // At a ratio such as 1.5 places and sizes may be rounded, and a comparison of single pixels
    // would fail for that alone.
    if (ratio != 1 && ratio != 2)
        QSKIP("pixel for pixel only at whole ratios");
    // From the top cover down to the photograph: each picture is compared once those above it are
    // hidden, so the order can't be changed.
    for (const rules::Layer layer : { rules::Layer::Picture4, rules::Layer::Picture3,
             rules::Layer::Picture2, rules::Layer::Picture1 }) {
        const QImage shot = form->grab().toImage();
        // Images of different formats don't compare equal even where their colours do, so the
        // expected one takes the format of the grab.
        const QImage expected = images(layer, ratio)->toImage().convertToFormat(shot.format());
        QCOMPARE(expected.size(), QSize(512, 345) * ratio);
        // The grab is in device pixels, so the place is multiplied by the ratio: (9, 9) at ratio 1
        // and (18, 18) at ratio 2.
        const QPoint inside = QPoint(7 + 2, 7 + 2) * ratio;
        QVERIFY2(shot.copy(QRect(inside, expected.size())) == expected,
            qPrintable(QStringLiteral("Picture%1").arg(int(layer))));
        if (layer != rules::Layer::Picture1)
            form->hideLayer(layer);
    }
    // The photograph is portrait: white beside it, and its own colours in the middle.
    const QImage photo = images(rules::Layer::Picture1, ratio)->toImage();
    // Fitted to a height of 345, the 1000 x 1250 photograph is 276 wide, which leaves 118 on
    // either side when centred: x = 10 falls in the white and x = 256 in the photograph.
    QCOMPARE(photo.pixel(QPoint(10, 10) * ratio), qRgb(255, 255, 255));
    QVERIFY(photo.pixel(QPoint(256, 300) * ratio) != qRgb(255, 255, 255));
}

// Makes the main() that runs the slots, with an application for widgets. The include after it is
// needed because a class with Q_OBJECT is declared in a source file, whose moc output has to be
// compiled along with it.
QTEST_MAIN(RoundsTest)
#include "rounds_test.moc"
