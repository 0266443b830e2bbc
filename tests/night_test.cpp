// A quiz night played with real events on the offscreen platform, as a class plays it: teams
// taking the rounds in turn, passing, a wrong guess that costs a cover, the results saved as a
// spreadsheet and read back cell by cell; nights refused with their place; and the projector's
// full screen, every control on it and the picture as sharp as the covers made at its scale.
#include "app/nightwindow.h"
#include "app/screenscale.h"
#include "app/start.h"
#include "app/teams.h"
#include "board/controls.h"
#include "board/form1.h"
#include "board/images.h"
#include "files/night.h"
#include "files/round.h"
#include "player.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

const QString examples = QStringLiteral(TAVIRNA_EXAMPLES);

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The example rounds in a folder of the test's own, beside which a night is written.
void copyExamples(const QString& into)
{
    for (const char* name : { "ribar", "baka" }) {
        const QDir from(examples + u'/' + QString::fromUtf8(name));
        QVERIFY(QDir(into).mkpath(QString::fromUtf8(name)));
        for (const QString& file : from.entryList(QDir::Files))
            QVERIFY(QFile::copy(from.filePath(file), into + u'/' + QString::fromUtf8(name) + u'/' + file));
    }
}

QString why(const std::variant<files::Night, QString>& opened)
{
    return opened.index() == 1 ? std::get<QString>(opened) : QString();
}

template <typename T> T* child(const QWidget& window, const char* name)
{
    return window.findChild<T*>(QString::fromUtf8(name));
}

QString textOf(const QWidget& window, const char* label) { return child<QLabel>(window, label)->text(); }

// Answers the prompt that the click opens with what the player types, and the message that
// follows, if one does.
void answer(QPushButton* button, const QString& typed)
{
    const ModalAnswer<QInputDialog> prompt([&](QInputDialog& dialog) {
        typeText(dialog.focusWidget(), typed);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

QPushButton* button(const app::NightWindow& night, const char* name)
{
    return night.board()->findChild<QPushButton*>(QString::fromUtf8(name));
}

// Guesses right and returns the message's text, once the message is closed.
QString guessRight(app::NightWindow& night, const QString& typed)
{
    QString shown;
    const ModalAnswer<QMessageBox> confirmed([&](QMessageBox& box) {
        shown = box.text();
        QTest::mouseClick(buttonNamed(box, QStringLiteral("U redu")), Qt::LeftButton);
    });
    answer(button(night, "Command1"), typed);
    return shown;
}

// A CSV as a spreadsheet reads it: rows of cells, quotes undone.
QList<QStringList> readCsv(QString text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                cell += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                cell += c;
        }
        else if (c == u'"') {
            quoted = true;
        }
        else if (c == u',') {
            row << cell;
            cell.clear();
        }
        else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            ++i;
        }
        else {
            cell += c;
        }
    }
    return rows;
}

} // namespace

class NightTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        app::setUpApplication(app::platformHost());
        QVERIFY(folder.isValid());
        copyExamples(folder.path());
    }

    void threeRoundsTwoTeamsToTheirResults();
    void aWrongGuessCostsTheNextCover();
    void aRoundThatCannotBePlayedIsPassedOver();
    void teamsTypedAtTheStart();
    void aPlatformAsksForTeamsAndSavesInItsOwnWay();
    void badNightsAreRefusedWithTheirPlace_data();
    void badNightsAreRefusedWithTheirPlace();
    void aFolderIsANightOfItsRounds();
    void projectorFillsTheScreenSharp();

private:
    // A night's file in the test's folder, opened.
    files::Night night(const QByteArray& text)
    {
        const QString path = folder.filePath(QStringLiteral("vece.tavirna-kviz"));
        write(path, text);
        auto opened = files::openNight(path);
        if (opened.index() != 0)
            qFatal("%s", qPrintable(why(opened)));
        return std::get<files::Night>(std::move(opened));
    }

    QTemporaryDir folder;
};

void NightTest::threeRoundsTwoTeamsToTheirResults()
{
    bool finished = false;
    app::Host host;
    host.endGame = [&](QWidget&) { finished = true; };
    app::NightWindow night(this->night(R"(rounds = ["ribar/ribar.tavirna", "baka/baka.tavirna", "ribar/ribar.tavirna"]
teams = ["Plavi", "Čačak, \"B\""]
)"),
        host);
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    QCOMPARE(night.windowTitle(), QStringLiteral("vece - Tavirna melskost"));

    // Round 1, the first team: a question, then the guess under two covers.
    QCOMPARE(textOf(night, "currentTeam"), QStringLiteral("Plavi"));
    QCOMPARE(textOf(night, "roundNumber"), QStringLiteral("Runda 1 od 3"));
    answer(button(night, "Command4"), QStringLiteral("štap"));
    QCOMPARE(night.board()->scoreText(), u"5");
    QCOMPARE(guessRight(night, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 85 poena"));

    // Round 2, the second team, on a new board, the totals beside it and told to a screen reader.
    QTRY_COMPARE(textOf(night, "currentTeam"), QStringLiteral("Čačak, \"B\""));
    QCOMPARE(textOf(night, "roundNumber"), QStringLiteral("Runda 2 od 3"));
    QCOMPARE(textOf(night, "total1"), QStringLiteral("85"));
    QCOMPARE(textOf(night, "total2"), QStringLiteral("0"));
    QCOMPARE(night.board()->scoreText(), u"");
    QVERIFY(night.board()->isLayerVisible(rules::Layer::Picture4));
    QCOMPARE(night.board()->accessibleName(), QStringLiteral("Runda 2 od 3, na potezu: Čačak, \"B\""));
    QCOMPARE(night.board()->accessibleDescription(), QStringLiteral("Plavi 85 poena, Čačak, \"B\" 0 poena"));
    // The keyboard is on the new board's guess button, inside the board that a screen reader
    // names so.
    QTRY_COMPARE(night.focusWidget(), button(night, "Command1"));
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(night.board());
    QCOMPARE(board->role(), QAccessible::Grouping);
    QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Runda 2 od 3, na potezu: Čačak, \"B\""));
    QCOMPARE(board->text(QAccessible::Description), QStringLiteral("Plavi 85 poena, Čačak, \"B\" 0 poena"));
    // The team passes.
    QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);

    // Round 3, the first team again: every cover off, then the guess.
    QTRY_COMPARE(textOf(night, "currentTeam"), QStringLiteral("Plavi"));
    answer(button(night, "Command4"), QStringLiteral("štap"));
    answer(button(night, "Command3"), QStringLiteral("Dunav"));
    answer(button(night, "Command2"), QStringLiteral("som"));
    QCOMPARE(night.board()->scoreText(), u"15");
    QCOMPARE(guessRight(night, QStringLiteral("Čika Đura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 50 poena"));

    // The results: team by team, round by round, the winner, and the spreadsheet.
    QTRY_VERIFY(!night.board());
    QCOMPARE(textOf(night, "winner"), QStringLiteral("Pobednik: Plavi, 135 poena"));
    auto* table = child<QTableView>(night, "resultsTable");
    QVERIFY(table->isVisible());
    const auto cell = [&](int row, int column) { return table->model()->index(row, column).data().toString(); };
    const QStringList shown[] = { { QStringLiteral("85 (2)"), QString(), QStringLiteral("50 (0)"), QStringLiteral("135") },
        { QString(), QStringLiteral("odustao"), QString(), QStringLiteral("0") } };
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column)
            QCOMPARE(cell(row, column), shown[row][column]);
    QCOMPARE(table->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("Čačak, \"B\""));

    const QString saved = folder.filePath(QStringLiteral("rezultati"));
    saveThroughFileDialog(child<QPushButton>(night, "saveResults"), saved);
    QFile csv(saved + QStringLiteral(".csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes.mid(3)));
    const QList<QStringList> expected {
        { QStringLiteral("Tim"), QStringLiteral("Runda"), QStringLiteral("Poeni"), QStringLiteral("Pokrivaca pri pogotku") },
        { QStringLiteral("Plavi"), QStringLiteral("1"), QStringLiteral("85"), QStringLiteral("2") },
        { QStringLiteral("Plavi"), QStringLiteral("3"), QStringLiteral("50"), QStringLiteral("0") },
        { QStringLiteral("Čačak, \"B\""), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("odustao") },
        { QStringLiteral("Plavi"), QStringLiteral("ukupno"), QStringLiteral("135"), QString() },
        { QStringLiteral("Čačak, \"B\""), QStringLiteral("ukupno"), QStringLiteral("0"), QString() },
    };
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype row = 0; row < rows.size(); ++row)
        QCOMPARE(rows[row], expected[row]);

    QVERIFY(!finished);
    QTest::mouseClick(child<QPushButton>(night, "finish"), Qt::LeftButton);
    QVERIFY(finished);
}

void NightTest::aWrongGuessCostsTheNextCover()
{
    app::NightWindow night(this->night(R"(rounds = ["ribar/ribar.tavirna"]
teams = ["A", "B"]
every_team_every_round = true
wrong_guess_costs_a_cover = true
)"));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    // Two wrong guesses take two covers off; a cancelled prompt costs nothing.
    answer(button(night, "Command1"), QStringLiteral("Pera"));
    QVERIFY(!night.board()->isLayerVisible(rules::Layer::Picture4));
    {
        const ModalAnswer<QInputDialog> cancelled([](QInputDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QTest::mouseClick(button(night, "Command1"), Qt::LeftButton);
    }
    QVERIFY(night.board()->isLayerVisible(rules::Layer::Picture3));
    answer(button(night, "Command1"), QStringLiteral("Mika"));
    QCOMPARE(rules::topmostVisibleLayer(*night.board()), rules::Layer::Picture2);
    // Questions still take their covers' places as before: the one of this cover is gone.
    QCOMPARE(night.board()->scoreText(), u"");
    QCOMPARE(guessRight(night, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 60 poena"));

    // The same photograph for the next team, every cover on again; the photograph itself is
    // never taken off.
    QTRY_COMPARE(textOf(night, "currentTeam"), QStringLiteral("B"));
    QVERIFY(night.board()->isLayerVisible(rules::Layer::Picture4));
    for (int wrong = 0; wrong < 4; ++wrong)
        answer(button(night, "Command1"), QStringLiteral("niko"));
    QCOMPARE(rules::topmostVisibleLayer(*night.board()), rules::Layer::Picture1);
    QCOMPARE(guessRight(night, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 50 poena"));
    QTRY_VERIFY(!night.board());
    QCOMPARE(night.play().results().size(), std::size_t(2));
    QCOMPARE(night.play().results()[0].points, 60);
    QCOMPARE(night.play().results()[0].guessedUnder, rules::Layer::Picture2);
    QCOMPARE(night.play().results()[1].points, 50);
    QCOMPARE(textOf(night, "winner"), QStringLiteral("Pobednik: A, 60 poena"));
}

void NightTest::aRoundThatCannotBePlayedIsPassedOver()
{
    // A round whose photograph is missing, which only playing it finds.
    QFile ribar(folder.filePath(QStringLiteral("ribar/ribar.tavirna")));
    QVERIFY(ribar.open(QIODevice::ReadOnly));
    write(folder.filePath(QStringLiteral("ribar/pokvarena.tavirna")),
        ribar.readAll().replace("photo = \"ribar.jpg\"", "photo = \"nema.jpg\""));
    app::NightWindow night(this->night(R"(rounds = ["baka/baka.tavirna", "ribar/pokvarena.tavirna", "baka/baka.tavirna"]
teams = ["A", "B"]
)"));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    QString told;
    const ModalAnswer<QMessageBox> warned([&](QMessageBox& box) {
        told = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
    QVERIFY2(told.startsWith(QStringLiteral("Runda 2 ne moze da se igra, pa se preskace.\n\n")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("pokvarena.tavirna:")), qPrintable(told));
    QCOMPARE(textOf(night, "roundNumber"), QStringLiteral("Runda 3 od 3"));
    QCOMPARE(textOf(night, "currentTeam"), QStringLiteral("A"));
    QVERIFY(night.board());
}

void NightTest::teamsTypedAtTheStart()
{
    const auto type = [](QInputDialog& dialog, const QStringList& lines) {
        auto* field = dialog.findChild<QPlainTextEdit*>();
        QVERIFY(field);
        field->selectAll();
        for (const QString& line : lines) {
            typeText(field, line);
            QTest::keyClick(field, Qt::Key_Return);
        }
        QTest::mouseClick(buttonNamed(dialog, QStringLiteral("U redu")), Qt::LeftButton);
    };
    QString said;
    std::optional<ModalAnswer<QInputDialog>> mended;
    const ModalAnswer<QInputDialog> typed([&](QInputDialog& dialog) {
        QCOMPARE(dialog.labelText(), QStringLiteral("Imena timova, svako u svom redu (najvise 8):"));
        type(dialog, { QStringLiteral("  Plavi "), QString(), QStringLiteral("Žuti"), QStringLiteral("Plavi") });
    });
    // The same name twice is told, and the names can be mended.
    const ModalAnswer<QMessageBox> told([&](QMessageBox& box) {
        said = box.text();
        mended.emplace([&](QInputDialog& dialog) { type(dialog, { QStringLiteral("Plavi"), QStringLiteral("Žuti") }); });
        QTest::keyClick(&box, Qt::Key_Return);
    });
    const auto teams = app::askForTeams(nullptr);
    QCOMPARE(said, QStringLiteral("tim \"Plavi\" je zadat dva puta"));
    QVERIFY(teams);
    QCOMPARE(*teams, (std::vector<std::u16string> { u"Plavi", u"Žuti" }));
}

// Where a platform asks for teams and saves a file otherwise (the page: its own prompt, the
// browser's downloads), its host is asked, and what it gives is checked and told as the dialog's is.
void NightTest::aPlatformAsksForTeamsAndSavesInItsOwnWay()
{
    static QList<QStringList> askedWith;
    static app::FileToSave saved;
    askedWith.clear();
    app::Host host;
    host.askTeams = [](QWidget*, const QStringList& typed) -> std::optional<QStringList> {
        askedWith << typed;
        if (askedWith.size() == 1)
            return QStringList { QStringLiteral(" Plavi"), QString(), QStringLiteral("Plavi ") };
        return QStringList { QStringLiteral("Plavi"), QStringLiteral(" Crveni ") };
    };
    host.saveFile = [](QWidget&, const app::FileToSave& file) {
        saved = file;
        return app::Saved { app::Saved::Failed, QStringLiteral("disk je pun") };
    };
    QString said;
    const ModalAnswer<QMessageBox> told([&](QMessageBox& box) {
        said = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    const auto teams = app::askForTeams(nullptr, host);
    QCOMPARE(said, QStringLiteral("tim \"Plavi\" je zadat dva puta"));
    // Asked again with what it gave, to mend.
    QCOMPARE(askedWith, (QList<QStringList> { {}, { QStringLiteral(" Plavi"), QString(), QStringLiteral("Plavi ") } }));
    QVERIFY(teams);
    QCOMPARE(*teams, (std::vector<std::u16string> { u"Plavi", u"Crveni" }));

    files::Night night = this->night("rounds = [\"ribar/ribar.tavirna\"]\n");
    night.teams = *teams;
    app::NightWindow window(std::move(night), host);
    window.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(child<QPushButton>(window, "pass"), Qt::LeftButton);
    QTRY_VERIFY(!window.board());
    said.clear();
    const ModalAnswer<QMessageBox> failed([&](QMessageBox& box) {
        said = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QTest::mouseClick(child<QPushButton>(window, "saveResults"), Qt::LeftButton);
    QCOMPARE(saved.name, QStringLiteral("vece-rezultati.csv"));
    QCOMPARE(saved.type, QByteArray("text/csv"));
    QCOMPARE(saved.bytes, window.resultsCsv());
    QVERIFY(saved.bytes.contains("Plavi,1,0,odustao"));
    QCOMPARE(said, QStringLiteral("Tabela ne moze da se sacuva: disk je pun"));
}

void NightTest::badNightsAreRefusedWithTheirPlace_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("not TOML") << QByteArray("rounds = [ribar]\n") << QStringLiteral(":1:11: vrednost nije prepoznata");
    QTest::newRow("a round's keys") << QByteArray("photo = \"a.jpg\"\n") << QStringLiteral(":1:1: nepoznat kljuc \"photo\"");
    QTest::newRow("absolute") << QByteArray("rounds = [\"/etc/passwd\"]\n")
                              << QStringLiteral(":1:11: put do runde mora da bude relativan, u folderu kviza: \"/etc/passwd\"");
    QTest::newRow("outside") << QByteArray("rounds = [\"ribar/ribar.tavirna\", \"../ribar.tavirna\"]\n")
                             << QStringLiteral(":1:34: runda mora da bude u folderu kviza: \"../ribar.tavirna\"");
    QTest::newRow("missing") << QByteArray("\nrounds = [\"ribar/riba.tavirna\"]\n")
                             << QStringLiteral(":2:11: runda ne postoji: \"ribar/riba.tavirna\"");
    QTest::newRow("a folder") << QByteArray("rounds = [\"ribar\"]\n") << QStringLiteral(":1:11: runda nije datoteka: \"ribar\"");
#ifdef Q_OS_UNIX
    // Windows' links are shortcuts, files of their own.
    QTest::newRow("led out") << QByteArray("rounds = [\"van.tavirna\"]\n")
                             << QStringLiteral(":1:11: runda vodi van foldera kviza: \"van.tavirna\"");
#endif
    QTest::newRow("teams") << QByteArray("rounds = [\"ribar/ribar.tavirna\"]\nteams = [\"A\", \"A\"]\n")
                           << QStringLiteral(":2:15: tim \"A\" je zadat dva puta");
    QTest::newRow("too large") << QByteArray(70 * 1024, '#') << QStringLiteral(": datoteka je veca od 64 KiB");
}

void NightTest::badNightsAreRefusedWithTheirPlace()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QTemporaryDir outside;
#ifdef Q_OS_UNIX
    write(outside.filePath(QStringLiteral("ribar.tavirna")), "");
    QFile::remove(folder.filePath(QStringLiteral("van.tavirna")));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("ribar.tavirna")), folder.filePath(QStringLiteral("van.tavirna"))));
#endif
    const QString path = folder.filePath(QStringLiteral("los.tavirna-kviz"));
    write(path, text);
    const QString refused = why(files::openNight(path));
    QVERIFY2(refused.startsWith(path + error), qPrintable(refused));
    QVERIFY(!refused.contains(u'\n'));
}

void NightTest::aFolderIsANightOfItsRounds()
{
    QTemporaryDir own;
    for (const char* name : { "runda 10.tavirna", "Runda 2.tavirna-paket", "runda 1.tavirna", "runda 01a.tavirna", "slika.jpg" })
        write(own.filePath(QString::fromUtf8(name)), "");
    auto opened = files::openNight(own.path());
    QCOMPARE(why(opened), QString());
    const auto& night = std::get<files::Night>(opened);
    QStringList names;
    for (const QString& round : night.rounds)
        names << QFileInfo(round).fileName();
    // As a teacher numbers them.
    QCOMPARE(names, (QStringList { QStringLiteral("runda 1.tavirna"), QStringLiteral("runda 01a.tavirna"),
                        QStringLiteral("Runda 2.tavirna-paket"), QStringLiteral("runda 10.tavirna") }));
    QVERIFY(night.teams.empty());
    QTemporaryDir empty;
    QVERIFY(why(files::openNight(empty.path())).endsWith(QStringLiteral(": u folderu nema rundi (*.tavirna, *.tavirna-paket)")));
}

void NightTest::projectorFillsTheScreenSharp()
{
    app::NightWindow night(this->night(R"(rounds = ["ribar/ribar.tavirna"]
teams = ["Plavi", "Crveni"]
)"));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    QScreen* screen = night.screen();
    if (screen->size().width() < 1366)
        QSKIP("on a projector's screen only (night_on_a_projector_*)");
    const qreal before = night.devicePixelRatioF();

    QTest::keyClick(&night, Qt::Key_F11);
    QVERIFY(night.isProjector());
    QTRY_COMPARE(night.geometry(), screen->geometry());
    const qreal scale = night.devicePixelRatioF();
    QVERIFY2(scale > 1.3, qPrintable(QString::number(scale)));
    // Every control is inside the screen.
    for (const QWidget* widget : night.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        const QRect placed(widget->mapTo(&night, QPoint(0, 0)), widget->size());
        QVERIFY2(night.rect().contains(placed), qPrintable(widget->objectName()));
    }

    // The picture is drawn at the screen's scale, pixel for pixel the cover made at that scale.
    board::Form1& board = *night.board();
    QTRY_COMPARE(board.picture(rules::Layer::Picture4).pixmap().devicePixelRatio(), scale);
    const auto opened = files::openRound(folder.filePath(QStringLiteral("ribar/ribar.tavirna")));
    const auto& round = std::get<files::OpenedRound>(opened);
    const QImage cover = board::photographImages(round.photo, round.fittingRatio1)(rules::Layer::Picture4, scale)->toImage();
    QCOMPARE(cover.size(), (QSizeF(512, 345) * scale).toSize());
    const QImage shown = board.picture(rules::Layer::Picture4).grab().toImage();
    const QPoint inside = (QPointF(2, 2) * scale).toPoint();
    const QImage drawn = shown.copy(QRect(inside, cover.size())).convertToFormat(cover.format());
    int differ = 0;
    for (int y = 0; y < drawn.height() - 1; ++y)
        for (int x = 0; x < drawn.width() - 1; ++x)
            differ += drawn.pixel(x, y) != cover.pixel(x, y);
    QCOMPARE(differ, 0);

    // A prompt opens below the picture, on the screen.
    const ModalAnswer<QInputDialog> placed([&](QInputDialog& dialog) {
        const QWidget& picture = board.picture(rules::Layer::Picture1);
        QVERIFY(dialog.geometry().top() >= picture.mapToGlobal(QPoint(0, picture.height())).y());
        QVERIFY(screen->geometry().contains(dialog.frameGeometry()));
        dialog.reject();
    });
    QTest::mouseClick(button(night, "Command4"), Qt::LeftButton);

    // And back.
    QTest::keyClick(&night, Qt::Key_F11);
    QVERIFY(!night.isProjector());
    QTRY_COMPARE(night.devicePixelRatioF(), before);
}

QTEST_MAIN(NightTest)
#include "night_test.moc"
