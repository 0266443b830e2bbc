// Rounds from a spreadsheet's table: tables as spreadsheets save them imported into rounds in one
// file that --check passes and a night that plays; a table with bad rows refused row by row, with
// nothing written; a table too large, or no file, refused before it is read; a write that fails
// midway taking away what it wrote; and the editor's "Uvezi tabelu...".
#include "app/editor.h"
#include "app/nightwindow.h"
#include "app/tableimport.h"
#include "board/form1.h"
#include "commandline/commandline.h"
#include "files/night.h"
#include "files/round.h"
#include "files/photosource.h"
#include "files/table.h"
#include "nightboard.h"
#include "player.h"
#include "qtservices/qttext.h"
#include "rules/table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QString examples = QStringLiteral(TAVIRNA_EXAMPLES);

// Every name under a folder, hidden ones and links included.
QStringList everythingUnder(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    return names;
}

// What the command line wrote, on each stream.
struct Told {
    int status = 0;
    QString out;
    QString err;
};

Told importedByCommandLine(const QString& table, const QString& folder)
{
    static Told told;
    told = {};
    app::Host host;
    host.toConsole = [](app::Stream stream, const QString& text) {
        (stream == app::Stream::Error ? told.err : told.out) += text;
        return true;
    };
    told.status = commandline::importTable(table, folder, commandline::Console(host));
    return told;
}

int checked(const QString& path)
{
    app::Host host;
    host.toConsole = [](app::Stream, const QString&) { return true; };
    return files::isNight(path) ? commandline::checkNight(path, commandline::Console(host))
                                : commandline::checkRound(path, commandline::Console(host));
}

// A round's texts as a line: the guess, its answers, each question and its answers.
QString textsOf(const rules::RoundFile::Texts& texts)
{
    QStringList parts { qtservices::toQString(texts.guessPrompt) };
    const auto answers = [](const std::vector<std::u16string>& all) {
        QStringList out;
        for (const auto& answer : all)
            out << qtservices::toQString(answer);
        return out.join(u'|');
    };
    parts << answers(texts.guessAnswers);
    for (const auto& question : texts.questions)
        parts << qtservices::toQString(question.prompt) << answers(question.answers);
    if (texts.lenientAnswers)
        parts << QStringLiteral("blago");
    return parts.join(u" / ");
}

void goOn(app::NightWindow& night)
{
    auto* further = night.findChild<QPushButton*>(QStringLiteral("further"));
    QTRY_VERIFY(further->isVisible());
    QTest::mouseClick(further, Qt::LeftButton);
}

const QByteArray header = "slika;pogodak;odgovori na pogodak;pitanje 1;odgovori na pitanje 1;pitanje 2;"
                          "odgovori na pitanje 2;pitanje 3;odgovori na pitanje 3;ne razlikuj\r\n";
const QString ribarTexts = QStringLiteral("Ko je na slici? / Čika Đura|Djura / Čime peca? / štap|pecaljka / "
                                          "Gde peca? / Dunav / Šta je upecao? / som / blago");
const QString bakaTexts = QStringLiteral("Ко је на слици? / Бака / Шта плете, \"брзо\"? / чарапе / Где живи? / у селу / "
                                         "Шта пије? / чај|млеко");

} // namespace

class TablesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void aTableIsImportedIntoRoundsAndANightThatPlays_data();
    void aTableIsImportedIntoRoundsAndANightThatPlays();
    void aTableWithBadRowsIsRefusedRowByRowWritingNothing();
    void aTableIsRefusedBeforeItIsRead_data();
    void aTableIsRefusedBeforeItIsRead();
    void aWriteThatFailsMidwayTakesAwayWhatItWrote();
    void theEditorImportsATable();

private:
    std::unique_ptr<QTemporaryDir> folder;
    // The photographs beside the tables: one in a folder, one named in Cyrillic.
    QString at(const QString& name) const { return folder->filePath(name); }
};

void TablesTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("slike")));
    QVERIFY(QFile::copy(examples + QStringLiteral("/ribar/ribar.jpg"), at(QStringLiteral("slike/ribar.jpg"))));
    QVERIFY(QFile::copy(examples + QStringLiteral("/baka/baka.png"), at(QStringLiteral("бака.png"))));
}

void TablesTest::aTableIsImportedIntoRoundsAndANightThatPlays_data()
{
    QTest::addColumn<QByteArray>("table");
    // As LibreOffice saves it by default: commas, LF, no mark, quotes only where a field needs them.
    QTest::newRow("comma, LF, no byte-order mark")
        << QByteArray("slike/ribar.jpg,Ko je na slici?,Čika Đura|Djura,Čime peca?,štap | pecaljka,Gde peca?,Dunav,"
                      "Šta je upecao?,som,da\n"
                      "бака.png,Ко је на слици?,Бака,\"Шта плете, \"\"брзо\"\"?\",чарапе,Где живи?,у селу,Шта пије?,чај|млеко\n");
    // As Excel saves "CSV UTF-8" where a comma is the decimal sign: semicolons, CR LF, the mark,
    // a header, answers a line each (Alt+Enter) in quotes, a Windows path.
    QTest::newRow("semicolon, CR LF, byte-order mark, header, answers a line each")
        << QByteArray("\xEF\xBB\xBF") + header
            + "slike\\ribar.jpg;Ko je na slici?;\"Čika Đura\r\nDjura\";Čime peca?;\"štap\r\npecaljka\";Gde peca?;Dunav;"
              "Šta je upecao?;som;DA\r\n"
              ";;;;;;;;;\r\n"
              "бака.png;Ко је на слици?;Бака;Шта плете, \"брзо\"?;чарапе;Где живи?;у селу;Шта пије?;\"чај\r\nмлеко\";\r\n";
}

void TablesTest::aTableIsImportedIntoRoundsAndANightThatPlays()
{
    QFETCH(QByteArray, table);
    write(at(QStringLiteral("runde.csv")), table);
    const QString into = at(QStringLiteral("kviz/petak"));
    const Told told = importedByCommandLine(at(QStringLiteral("runde.csv")), into);
    QCOMPARE(told.err, QString());
    QCOMPARE(told.out, into + QStringLiteral("/runde.tavirna-kviz: kviz je napravljen iz tabele: 2 runde\n"));
    QCOMPARE(told.status, 0);
    QCOMPARE(QDir(into).entryList(QDir::Files),
        QStringList({ QStringLiteral("01-ribar.tavirna-paket"), QStringLiteral("02-бака.tavirna-paket"),
            QStringLiteral("runde.tavirna-kviz") }));

    // Each round as --check passes it, with the table's texts.
    const QString night = into + QStringLiteral("/runde.tavirna-kviz");
    QCOMPARE(checked(night), 0);
    const QString texts[] = { ribarTexts, bakaTexts };
    const QString bundles[] = { QStringLiteral("01-ribar.tavirna-paket"), QStringLiteral("02-бака.tavirna-paket") };
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(checked(into + u'/' + bundles[i]), 0);
        const auto opened = files::openRound(into + u'/' + bundles[i]);
        QVERIFY(opened.index() == 0);
        QCOMPARE(textsOf(std::get<files::OpenedRound>(opened).file->texts()), texts[i]);
    }

    // The night plays: one team, both rounds, the first with lenient answers.
    auto opened = files::openNight(night);
    QVERIFY2(opened.index() == 0, opened.index() == 1 ? qPrintable(std::get<QString>(opened)) : "");
    files::Night played = std::get<files::Night>(std::move(opened));
    played.teams = { u"Plavi" };
    app::NightWindow window(std::move(played));
    window.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    answer(button(window, "Command4"), QStringLiteral("Pecaljka"));
    QCOMPARE(window.board()->scoreText(), u"5");
    QCOMPARE(guessRight(window, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 85 poena"));
    goOn(window);
    QTRY_VERIFY(window.board() && window.board()->isVisible());
    QCOMPARE(guessRight(window, QStringLiteral("Бака")), QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
    goOn(window);
    QTRY_VERIFY(!window.board());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("winner"))->text(), QStringLiteral("Pobednik: Plavi, 185 poena"));
}

void TablesTest::aTableWithBadRowsIsRefusedRowByRowWritingNothing()
{
#ifdef Q_OS_UNIX
    QVERIFY(QFile::link(examples + QStringLiteral("/ribar/ribar.jpg"), at(QStringLiteral("slike/van.jpg"))));
    const QString ledOut = QStringLiteral("slika vodi van foldera tabele: \"slike/van.jpg\"");
#else // a link of Windows is a file of its own: here, none
    const QString ledOut = QStringLiteral("slika ne postoji: \"slike/van.jpg\"");
#endif
    write(at(QStringLiteral("slike/kratka.jpg")), "\xFF\xD8\xFF");
    const QByteArray good = ",P,O,P1,O1,P2,O2,P3,O3";
    write(at(QStringLiteral("lose.csv")),
        "slika,pogodak\n"
        "slike/nema.jpg" + good + "\n" // 2: a photograph missing
        "../ribar.jpg" + good + "\n" // 3: outside the table's folder, by ".."
        "slike/van.jpg" + good + "\n" // 4: by a link that leads out
        "slike/ribar.jpg,,O,P1,O1,P2,O2,P3,O3\n" // 5: an empty guess
        "slike/ribar.jpg,P,O,P1, | ,P2,O2,P3,O3\n" // 6: no answers
        "slike/ribar.jpg" + good + ",,,beleska\n" // 7: a column too many
        "slike/ribar.jpg,P,O,P1,O1,P2,O2\n" // 8: too few
        "slike/ribar.jpg,P,O,P1\x07,O1,P2,O2,P3,O3\n" // 9: a control character
        "slike/kratka.jpg" + good + "\n" // 10: a photograph cut short
        "бака.png" + good + "\n" // 11: a good row
        "/etc/passwd" + good + "\n"); // 12: an absolute path
    const QString table = at(QStringLiteral("lose.csv"));
    const QString into = at(QStringLiteral("novi/kviz"));
    const QStringList before = everythingUnder(folder->path());
    const Told told = importedByCommandLine(table, into);
    const QString t = table + QStringLiteral(": ");
    QCOMPARE(told.err.split(u'\n'),
        QStringList({ t + QStringLiteral("red 2, kolona A (slika): slika ne postoji: \"slike/nema.jpg\""),
            t + QStringLiteral("red 3, kolona A (slika): slika mora da bude u folderu tabele: \"../ribar.jpg\""),
            t + QStringLiteral("red 4, kolona A (slika): ") + ledOut,
            t + QStringLiteral("red 5, kolona B (pogodak): upisite pitanje za pogodak"),
            t + QStringLiteral("red 6, kolona E (odgovori na pitanje 1): dodajte bar jedan odgovor"),
            t + QStringLiteral("red 7, kolona L: tekst van kolona runde, koja ima kolone A do I, i J za \"ne razlikuj\": obrisite ga"),
            t + QStringLiteral("red 8: red ima 7 kolona, a runda trazi 9 (A do I): sliku, pogodak sa odgovorima i tri pitanja sa odgovorima"),
            t + QStringLiteral("red 9, kolona D (pitanje 1): tekst sadrzi kontrolni znak \\x07: obrisite ga"),
            t + QStringLiteral("red 10, kolona A (slika): slike/kratka.jpg: ") + std::get<QString>(files::readPhotoSource(at(QStringLiteral("slike/kratka.jpg")))),
            t + QStringLiteral("red 12, kolona A (slika): put do slike mora da bude relativan, u folderu tabele: \"/etc/passwd\""),
            t + QStringLiteral("tabela nije uvezena; nista nije zapisano"), QString() }));
    QCOMPARE(told.out, QString());
    QCOMPARE(told.status, 1);
    QCOMPARE(everythingUnder(folder->path()), before);

    // The first faults of a table of many are told, and the rest counted.
    QByteArray many;
    for (int row = 0; row < 30; ++row)
        many += "бака.png,P,O,,O1,P2,O2,P3,O3\n";
    write(at(QStringLiteral("mnogo.csv")), many);
    const auto refused = files::importTable(at(QStringLiteral("mnogo.csv")), into + QStringLiteral("/mnogo.tavirna-kviz"), files::Existing::Refuse);
    const QStringList lines = std::get<QStringList>(refused);
    QCOMPARE(lines.size(), qsizetype(rules::maxTableProblems) + 1);
    QCOMPARE(lines.back(), at(QStringLiteral("mnogo.csv")) + QStringLiteral(": i jos 10 problema"));

    // A good table into a folder that has a round of the name already: refused, and only that.
    write(at(QStringLiteral("dobra.csv")), "бака.png" + good + "\nslike/ribar.jpg" + good + "\n");
    QVERIFY(QDir().mkpath(into));
    write(into + QStringLiteral("/02-ribar.tavirna-paket"), "moje");
    const Told again = importedByCommandLine(at(QStringLiteral("dobra.csv")), into);
    QCOMPARE(again.err,
        at(QStringLiteral("dobra.csv")) + QStringLiteral(": red 2: u folderu vec postoji \"02-ribar.tavirna-paket\": izaberite drugi folder\n")
            + at(QStringLiteral("dobra.csv")) + QStringLiteral(": tabela nije uvezena; nista nije zapisano\n"));
    QCOMPARE(QDir(into).entryList(QDir::Files), QStringList(QStringLiteral("02-ribar.tavirna-paket")));
}

void TablesTest::aTableIsRefusedBeforeItIsRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("words");
    QTest::newRow("too large") << QStringLiteral("velika.csv") << QStringLiteral("tabela je veca od 1 MB");
    QTest::newRow("missing") << QStringLiteral("nema.csv") << QStringLiteral("tabela ne postoji");
    QTest::newRow("a folder") << QStringLiteral("slike") << QStringLiteral("to je folder, a ne tabela");
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO, whose reader would wait") << QStringLiteral("cev.csv") << QStringLiteral("to nije obicna datoteka tabele");
#endif
}

void TablesTest::aTableIsRefusedBeforeItIsRead()
{
    QFETCH(QString, name);
    QFETCH(QString, words);
    // Four GiB that hold nothing, which a reader would try to take into memory whole.
    QFile large(at(QStringLiteral("velika.csv")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    QVERIFY(large.resize(qint64(4) << 30));
    large.close();
#ifdef Q_OS_UNIX
    QCOMPARE(::mkfifo(QFile::encodeName(at(QStringLiteral("cev.csv"))).constData(), 0600), 0);
#endif
    const QStringList before = everythingUnder(folder->path());
    const Told told = importedByCommandLine(at(name), at(QStringLiteral("kviz")));
    QCOMPARE(told.err, at(name) + QStringLiteral(": ") + words + u'\n' + at(name) + QStringLiteral(": tabela nije uvezena; nista nije zapisano\n"));
    QCOMPARE(told.status, 1);
    QCOMPARE(everythingUnder(folder->path()), before);
}

void TablesTest::aWriteThatFailsMidwayTakesAwayWhatItWrote()
{
    // A night's name longer than a file system takes, known only once the rounds are written.
    const QString table = at(QString(245, u'x') + QStringLiteral(".csv"));
    write(table, "бака.png,P,O,P1,O1,P2,O2,P3,O3\nslike/ribar.jpg,P,O,P1,O1,P2,O2,P3,O3\n");
    const QStringList before = everythingUnder(folder->path());
    const Told told = importedByCommandLine(table, at(QStringLiteral("nova/fascikla")));
    const QString night = at(QStringLiteral("nova/fascikla/")) + QString(245, u'x') + QStringLiteral(".tavirna-kviz");
    QCOMPARE(told.err, night + QStringLiteral(": ime je predugacko\n") + table + QStringLiteral(": tabela nije uvezena; nista nije zapisano\n"));
    QCOMPARE(told.status, 1);
    // The rounds written before it, and the folders made for them, are gone.
    QCOMPARE(everythingUnder(folder->path()), before);
}

void TablesTest::theEditorImportsATable()
{
    write(at(QStringLiteral("runde.csv")), "бака.png,P,O,P1,O1,P2,O2,P3,O3\n");
    const QString night = at(QStringLiteral("vece"));
    app::Editor editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* import = editor.findChild<QPushButton*>(QStringLiteral("importButton"));
    QVERIFY(import && import->isVisible());
    QCOMPARE(import->text(), QStringLiteral("Uvezi &tabelu..."));
    QString told;
    QString chosenName;
    const auto files = [&](QFileDialog& dialog) {
        if (dialog.acceptMode() == QFileDialog::AcceptOpen) {
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(at(QStringLiteral("runde.csv")));
        } else {
            chosenName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(night);
        }
        QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    };
    const ModalAnswer<QFileDialog> table(files);
    const ModalAnswer<QFileDialog> where(files);
    const ModalAnswer<QMessageBox> message([&](QMessageBox& box) {
        told = box.text();
        box.accept();
    });
    QTest::mouseClick(import, Qt::LeftButton);
    // The night is offered under the table's name.
    QCOMPARE(chosenName, QStringLiteral("runde.tavirna-kviz"));
    QCOMPARE(told, QStringLiteral("Kviz je napravljen iz tabele: 1 runda.\nRunde su sacuvane u folderu kviza.\n\n") + night + QStringLiteral(".tavirna-kviz"));
    QCOMPARE(checked(night + QStringLiteral(".tavirna-kviz")), 0);
    QVERIFY(QFileInfo(at(QStringLiteral("01-бака.tavirna-paket"))).isFile());
    // The editor's own round is untouched.
    QVERIFY(!editor.isWindowModified());

    // A table at fault: its faults told under its name, and nothing written.
    write(at(QStringLiteral("lose.csv")), "бака.png,,O,P1,O1,P2,O2,P3,O3\nnema.jpg,P,O,P1,O1,P2,O2,P3,O3\n");
    const QStringList before = everythingUnder(folder->path());
    QString warned;
    const ModalAnswer<QMessageBox> warning([&](QMessageBox& box) {
        warned = box.text();
        box.accept();
    });
    QVERIFY(!app::importTable(editor, at(QStringLiteral("lose.csv")), at(QStringLiteral("novo/vece.tavirna-kviz"))));
    QCOMPARE(warned,
        QStringLiteral("Tabela lose.csv nije uvezena; nista nije zapisano.\n\n"
                       "red 1, kolona B (pogodak): upisite pitanje za pogodak\n"
                       "red 2, kolona A (slika): slika ne postoji: \"nema.jpg\""));
    QCOMPARE(everythingUnder(folder->path()), before);
}

QTEST_MAIN(TablesTest)
#include "tables_test.moc"
