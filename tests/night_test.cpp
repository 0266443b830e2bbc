// A quiz night played with real events on the offscreen platform, as a class plays it: teams
// taking the rounds in turn, passing, a wrong guess that costs a cover, the results saved as a
// spreadsheet and read back cell by cell; nights refused with their place; and the projector's
// full screen, every control on it and the picture as sharp as the covers made at its scale.
#include "app/host.h"
#include "app/nightwindow.h"
#include "app/results.h"
#include "app/screenscale.h"
#include "app/start.h"
#include "app/teams.h"
#include "board/controls.h"
#include "board/form1.h"
#include "board/images.h"
#include "files/night.h"
#include "files/round.h"
#include "nightboard.h"
#include "player.h"
#include "rules/night.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

const QString examples = QStringLiteral(TAVIRNA_EXAMPLES);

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

// What the desktop keeps of a night by key: none where nothing is kept, or it cannot be read.
std::optional<rules::KeptNight> keptOf(const QString& key)
{
    const std::optional<QByteArray> bytes = app::loadFromDataFolder(key);
    if (!bytes)
        return std::nullopt;
    return rules::parseKeptNight(bytes->toStdString());
}

// Clicks the button of the message box that the call opens, and returns the box's text.
QString answered(const QString& button, const std::function<void()>& call)
{
    QString text;
    const ModalAnswer<QMessageBox> asked([&](QMessageBox& box) {
        text = box.text();
        QAbstractButton* answer = buttonNamed(box, button);
        QVERIFY2(answer, qPrintable(button));
        QTest::mouseClick(answer, Qt::LeftButton);
    });
    call();
    return text;
}

// Goes on from the screen that follows a turn, as the host does: with the key, or, for none, a
// click of its button ("further", "Dalje", after a round's reveal; "begin", "Pocni", between two
// teams' turns at a round).
void goOn(app::NightWindow& night, const char* name, std::optional<Qt::Key> key = std::nullopt)
{
    auto* button = child<QPushButton>(night, name);
    QTRY_VERIFY(button->isVisible());
    if (key) {
        // As a window manager gives the window back the keyboard once a dialog has closed.
        night.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&night));
        QTest::keyClick(night.focusWidget(), *key);
    }
    else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QVERIFY(!button->isVisible());
}

// A round's photograph as each layer shows it, at the window's scale.
QImage layerImage(const QString& round, rules::Layer layer, qreal ratio)
{
    const auto opened = files::openRound(round);
    const auto& read = std::get<files::OpenedRound>(opened);
    return board::photographImages(read.photo, read.fittingRatio1)(layer, ratio)->toImage();
}

// The share of image's pixels that the widget draws in place, inside the rectangle's frame of
// two pixels as a picture has it, or from its corner where there is none.
double drawnShare(QWidget& widget, const QRect& at, const QImage& image, int frame = 2)
{
    const QImage shown = widget.grab(at).toImage();
    const QPoint inside = (QPointF(frame, frame) * image.devicePixelRatio()).toPoint();
    const QImage drawn = shown.copy(QRect(inside, image.size())).convertToFormat(image.format());
    qsizetype same = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            same += drawn.valid(x, y) && drawn.pixel(x, y) == image.pixel(x, y);
    return double(same) / double(image.width() * image.height());
}

// Whether anything that the window shows, to the eye or to a screen reader, tells the answer or
// shows a board's picture.
QString answerShown(const QWidget& window, const QStringList& answers)
{
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (qobject_cast<const board::Picture*>(widget))
            return widget->objectName();
        QStringList texts { widget->accessibleName(), widget->accessibleDescription() };
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
            if (!label->pixmap().isNull())
                return widget->objectName() + QStringLiteral(" shows a picture");
        }
        for (const QString& text : texts)
            for (const QString& answer : answers)
                if (text.contains(answer, Qt::CaseInsensitive))
                    return widget->objectName() + QStringLiteral(": ") + text;
    }
    return {};
}

// How a night of ribar three times, for Plavi and Crveni, goes in these tests: a question and a
// guess under two covers, a pass, and a guess under all three.
const QByteArray ribarThrice = R"(rounds = ["ribar/ribar.tavirna", "ribar/ribar.tavirna", "ribar/ribar.tavirna"]
teams = ["Plavi", "Crveni"]
)";

void playTurn(app::NightWindow& night, int turn)
{
    const int played = int(night.play().state().played.size());
    if (turn == 0) {
        answer(button(night, "Command4"), QStringLiteral("štap"));
        QCOMPARE(guessRight(night, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 85 poena"));
    }
    else if (turn == 1) {
        QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
    }
    else {
        QCOMPARE(guessRight(night, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
    }
    QTRY_COMPARE(int(night.play().state().played.size()), played + 1);
    goOn(night, "further");
}

// Takes the last turn back with the keyboard, as the host does wherever the night stands.
void takeBackByKey(app::NightWindow& night)
{
    night.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&night));
    QTest::keyClick(night.focusWidget() ? night.focusWidget() : &night, Qt::Key_Z, Qt::ControlModifier);
}

// Where the night stands, as the panel shows it and as it is kept: the round, the team on turn,
// the totals, and how many turns are played.
void standsAt(app::NightWindow& night, const QString& key, const QString& round, const QString& team,
    const std::vector<int>& totals, std::size_t played)
{
    QVERIFY(night.board());
    QVERIFY(night.board()->isVisible());
    QCOMPARE(textOf(night, "roundNumber"), round);
    QCOMPARE(textOf(night, "currentTeam"), team);
    for (std::size_t team = 0; team < totals.size(); ++team)
        QCOMPARE(textOf(night, qPrintable(QStringLiteral("total%1").arg(team + 1))), QString::number(totals[team]));
    QCOMPARE(night.play().state().played.size(), played);
    const std::optional<rules::KeptNight> kept = keptOf(key);
    QVERIFY(kept);
    QCOMPARE(kept->state, night.play().state());
    // A new board, every cover on and nothing scored.
    QVERIFY(night.board()->isLayerVisible(rules::Layer::Picture4));
    QCOMPARE(night.board()->scoreText(), u"");
    QCOMPARE(child<QPushButton>(night, "undo")->isEnabled(), played > 0);
}

// The prompt or message of every dialog that the call opens, each closed unanswered as it shows.
QStringList dialogsOpened(const std::function<void()>& call)
{
    QStringList opened;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (auto* prompt = qobject_cast<QInputDialog*>(dialog))
            opened << prompt->labelText();
        else if (auto* box = qobject_cast<QMessageBox*>(dialog))
            opened << box->text();
        dialog->reject();
    });
    poll.start(std::chrono::milliseconds(10));
    call();
    return opened;
}

// What the room reads of a text on the screen: the cap height of the type that the widget draws
// it with, in the screen's own pixels.
qreal capPixels(const QWidget& text)
{
    return QFontMetricsF(text.font(), &text).capHeight() * text.devicePixelRatioF();
}

// Why the widget is not shown whole, in its window and on its screen; empty where it is. A text
// cut short or squeezed below its lines is not whole.
QString notWhole(const QWidget& shown)
{
    const QWidget& window = *shown.window();
    if (!shown.isVisible())
        return QStringLiteral("hidden");
    if (!window.rect().contains(QRect(shown.mapTo(&window, QPoint(0, 0)), shown.size())))
        return QStringLiteral("outside its window");
    // A window that fills the screen shows no frame, whatever the platform says of its margins.
    const QRect screen = shown.screen()->geometry();
    const QRect outer = window.geometry() == screen ? window.geometry() : window.frameGeometry();
    if (!screen.contains(outer))
        return QStringLiteral("its window off the screen");
    const auto* label = qobject_cast<const QLabel*>(&shown);
    const QSize needs = label && label->wordWrap()
        ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
        : shown.minimumSizeHint();
    if (shown.width() < needs.width() || shown.height() < needs.height())
        return QStringLiteral("%1 x %2, smaller than its %3 x %4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(needs.width())
            .arg(needs.height());
    return {};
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
        // The nights kept go into a folder of the test's own, never into the user's.
        QVERIFY(data.isValid());
#ifdef Q_OS_UNIX
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        QVERIFY2(app::keptNightPath(QStringLiteral("x")).startsWith(data.path() + u'/'),
            qPrintable(app::keptNightPath(QStringLiteral("x"))));
#else
        // Windows' folders are the system's to say, not the environment's: Qt's own for tests,
        // emptied of the nights that an earlier run kept.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(QDir(QFileInfo(app::keptNightPath(QStringLiteral("x"))).path()).removeRecursively());
#endif
    }

    void threeRoundsTwoTeamsToTheirResults();
    void resultsHoldNoFormulaWhenReadBack();
    void resultsAreSavedInTheFormChosen_data();
    void resultsAreSavedInTheFormChosen();
    void aWrongGuessCostsTheNextCover();
    void aRoundThatCannotBePlayedIsPassedOver_data();
    void aRoundThatCannotBePlayedIsPassedOver();
    void aNightWithNoRoundToPlayIsRefused_data();
    void aNightWithNoRoundToPlayIsRefused();
    void teamsTypedAtTheStart();
    void typedTeamsEachHaveATurn_data();
    void typedTeamsEachHaveATurn();
    void aPlatformAsksForTeamsAndSavesInItsOwnWay();
    void badNightsAreRefusedWithTheirPlace_data();
    void badNightsAreRefusedWithTheirPlace();
    void aFolderIsANightOfItsRounds();
    void aLinkThatStaysInsideIsKept();
    void aNightsTextKeepsItsRoundsInItsFolder_data();
    void aNightsTextKeepsItsRoundsInItsFolder();
    void projectorFillsTheScreenSharp();
    void anUprightScreenHasThePanelBelowTheBoard();
    void resultsForARoom_data();
    void resultsForARoom();
    void roomTextsAreAsLargeAsTheTotals();
    void aNightIsKeptAfterEveryTurnAndGoesOnToTheSameResults();
    void aKeptNightIsOfferedAtItsStart_data();
    void aKeptNightIsOfferedAtItsStart();
    void aKeptNightNotYetPlayedIsNotAskedAbout();
    void typedTeamsComeBackWithTheNight();
    void aBadOrForeignKeptNightIsRefused_data();
    void aBadOrForeignKeptNightIsRefused();
    void aNightOverIsForgottenWhenAnotherStarts_data();
    void aNightOverIsForgottenWhenAnotherStarts();
    void closedBeforeTheFirstTurnUnasked();
    void closingBeforeTheEndAsks_data();
    void closingBeforeTheEndAsks();
    void closingUnsavedResultsAsks_data();
    void closingUnsavedResultsAsks();
    void aKeepThatFailsIsToldBesideTheTeams();
    void everyTeamSeesARoundCoveredUntilItsTurn();
    void aRoundEndsWithItsAnswerShown_data();
    void aRoundEndsWithItsAnswerShown();
    void aNightStoppedAtARevealGoesOnWithTheNextTurn();
    void aWrongAnswerIsSignedAndHoldsNothingUp_data();
    void aWrongAnswerIsSignedAndHoldsNothingUp();
    void aTurnsTimeRunsOutAndTheHostDecides();
    void theHostTakesTurnsBack();
    void aTurnIsTakenBackFromBetweenTeams();
    void resultsSavedThenTakenBackAreUnsaved();
    void aDisputedGuessIsAllowed_data();
    void aDisputedGuessIsAllowed();
    void allowingIsOfferedOnlyAfterAWrongGuess();
    void aRemoteOnTheBoardAsksNoQuestion();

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

    // A key of the test's own, for each test and row.
    static QString key()
    {
        return QStringLiteral("test:%1:%2").arg(QString::fromUtf8(QTest::currentTestFunction()),
            QString::fromUtf8(QTest::currentDataTag()));
    }

    QTemporaryDir folder;
    QTemporaryDir data;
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
    goOn(night, "further");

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
    goOn(night, "further");

    // Round 3, the first team again: every cover off, then the guess.
    QTRY_COMPARE(textOf(night, "currentTeam"), QStringLiteral("Plavi"));
    answer(button(night, "Command4"), QStringLiteral("štap"));
    answer(button(night, "Command3"), QStringLiteral("Dunav"));
    answer(button(night, "Command2"), QStringLiteral("som"));
    QCOMPARE(night.board()->scoreText(), u"15");
    QCOMPARE(guessRight(night, QStringLiteral("Čika Đura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 50 poena"));
    goOn(night, "further");

    // The results: team by team, round by round, the winner, and the spreadsheet.
    QTRY_VERIFY(!night.board());
    QCOMPARE(textOf(night, "winner"), QStringLiteral("Pobednik: Plavi, 135 poena"));
    auto* table = child<QTableView>(night, "resultsTable");
    QVERIFY(table->isVisible());
    const auto cell = [&](int row, int column) { return table->model()->index(row, column).data().toString(); };
    // The total first, beside the name, then the rounds.
    const QStringList shown[] = { { QStringLiteral("135"), QStringLiteral("85 (2)"), QString(), QStringLiteral("50 (0)") },
        { QStringLiteral("0"), QString(), QStringLiteral("odustao"), QString() } };
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column)
            QCOMPARE(cell(row, column), shown[row][column]);
    QCOMPARE(table->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("Čačak, \"B\""));

    const QString saved = folder.filePath(QStringLiteral("rezultati"));
    saveThroughFileDialog(child<QPushButton>(night, "saveResults"), saved, QStringLiteral("Tabela (*.csv)"));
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

// Teams named as a spreadsheet's formulas begin, saved and read back as a spreadsheet reads them:
// every cell is text (after the apostrophe that says so), none a formula.
void NightTest::resultsHoldNoFormulaWhenReadBack()
{
    const std::vector<std::u16string> teams { u"=1+1", u"+381", u"-2", u"@SUM(1)", u"=HYPERLINK(\"http://x\",\"y\")" };
    app::Results results(QStringLiteral("vece"), teams, [](QWidget&, const app::FileToSave&) { return app::Saved {}; });
    std::vector<rules::TurnResult> played;
    for (int team = 0; team < int(teams.size()); ++team)
        played.push_back({ { 0, team }, 100, rules::Layer::Picture4 });
    results.showResults(1, played);
    const QList<QStringList> rows = readCsv(QString::fromUtf8(results.csv().mid(3)));
    QCOMPARE(rows.size(), 1 + 2 * qsizetype(teams.size()));
    for (qsizetype row = 1; row < rows.size(); ++row) {
        const QString team = QString::fromStdU16String(teams[std::size_t(row - 1) % teams.size()]);
        QCOMPARE(rows[row][0], u'\'' + team);
        for (const QString& cell : rows[row])
            QVERIFY2(!QStringLiteral("=+-@\t\r").contains(cell.left(1)) || cell.isEmpty(), qPrintable(cell));
    }
}

// "Sacuvaj tabelu..." offers a workbook first and CSV beside it: the suffix that the dialog adds
// is the type's chosen, a name typed with a suffix of its own is saved as that says, and either
// leaves the results saved.
void NightTest::resultsAreSavedInTheFormChosen_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("the workbook, as offered") << QString() << QStringLiteral("petak") << QStringLiteral("petak.xlsx");
    QTest::newRow("CSV chosen") << QStringLiteral("Tabela (*.csv)") << QStringLiteral("petak") << QStringLiteral("petak.csv");
    QTest::newRow("CSV chosen, then the workbook again")
        << QStringLiteral("Tabela (*.xlsx)") << QStringLiteral("petak") << QStringLiteral("petak.xlsx");
    QTest::newRow("the workbook offered, a CSV named") << QString() << QStringLiteral("petak.csv") << QStringLiteral("petak.csv");
}

void NightTest::resultsAreSavedInTheFormChosen()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir where;
    QVERIFY(where.isValid());
    app::Results results(QStringLiteral("vece"), { u"Plavi", u"Čačak" }, app::saveWithDialog);
    results.showResults(1, { { { 0, 0 }, 85, rules::Layer::Picture3 }, { { 0, 1 }, 0, {} } });
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    if (filter == u"Tabela (*.xlsx)") {
        // Once away on CSV and back: the suffix follows the type each time.
        const ModalAnswer<QFileDialog> away([&](QFileDialog& dialog) {
            auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(types && name);
            QTest::keyClick(types, Qt::Key_Down);
            QCOMPARE(types->currentText(), QStringLiteral("Tabela (*.csv)"));
            QCOMPARE(name->text(), QStringLiteral("vece-rezultati.csv"));
            QTest::keyClick(types, Qt::Key_Up);
            QCOMPARE(name->text(), QStringLiteral("vece-rezultati.xlsx"));
            name->setText(where.filePath(typed));
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(child<QPushButton>(results, "saveResults"), Qt::LeftButton);
    } else {
        saveThroughFileDialog(child<QPushButton>(results, "saveResults"), where.filePath(typed), filter);
    }
    QCOMPARE(QDir(where.path()).entryList(QDir::Files), QStringList { written });
    QFile file(where.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (written.endsWith(u".csv"))
        QCOMPARE(bytes, results.csv());
    else
        QVERIFY(bytes.startsWith("PK\x03\x04") && bytes.contains("xl/worksheets/sheet1.xml"));
    QVERIFY(results.isSaved());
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
    goOn(night, "begin");
    QCOMPARE(textOf(night, "currentTeam"), QStringLiteral("B"));
    QVERIFY(night.board()->isLayerVisible(rules::Layer::Picture4));
    for (int wrong = 0; wrong < 4; ++wrong)
        answer(button(night, "Command1"), QStringLiteral("niko"));
    QCOMPARE(rules::topmostVisibleLayer(*night.board()), rules::Layer::Picture1);
    QCOMPARE(guessRight(night, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 50 poena"));
    goOn(night, "further");
    QVERIFY(!night.board());
    QCOMPARE(night.play().results().size(), std::size_t(2));
    QCOMPARE(night.play().results()[0].points, 60);
    QCOMPARE(night.play().results()[0].guessedUnder, rules::Layer::Picture2);
    QCOMPARE(night.play().results()[1].points, 50);
    QCOMPARE(textOf(night, "winner"), QStringLiteral("Pobednik: A, 60 poena"));
}

// A round that cannot be played is passed over for every team, told once, and marked in the
// results and their table; the team whose turn it was plays the next round.
void NightTest::aRoundThatCannotBePlayedIsPassedOver_data()
{
    QTest::addColumn<bool>("everyTeam");
    QTest::newRow("the teams take the rounds in turn") << false;
    QTest::newRow("every team plays every round") << true;
}

void NightTest::aRoundThatCannotBePlayedIsPassedOver()
{
    QFETCH(bool, everyTeam);
    // A round whose photograph is missing, which only playing it finds.
    QFile ribar(folder.filePath(QStringLiteral("ribar/ribar.tavirna")));
    QVERIFY(ribar.open(QIODevice::ReadOnly));
    write(folder.filePath(QStringLiteral("ribar/pokvarena.tavirna")),
        ribar.readAll().replace("photo = \"ribar.jpg\"", "photo = \"nema.jpg\""));
    app::NightWindow night(this->night(QByteArray(R"(rounds = ["baka/baka.tavirna", "ribar/pokvarena.tavirna", "baka/baka.tavirna"]
teams = ["A", "B"]
)") + (everyTeam ? "every_team_every_round = true\n" : "")));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    const auto pass = [&] { QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton); };
    pass();
    if (everyTeam) {
        goOn(night, "begin");
        pass();
    }
    {
        QString told;
        const ModalAnswer<QMessageBox> warned([&](QMessageBox& box) {
            told = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        goOn(night, "further");
        QVERIFY2(told.startsWith(QStringLiteral("Runda 2 ne moze da se igra, pa se preskace za sve timove.\n\n")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("pokvarena.tavirna:")), qPrintable(told));
    }
    QTRY_VERIFY(night.board());
    QCOMPARE(textOf(night, "roundNumber"), QStringLiteral("Runda 3 od 3"));
    QCOMPARE(textOf(night, "currentTeam"), everyTeam ? QStringLiteral("A") : QStringLiteral("B"));
    pass();
    if (everyTeam) {
        goOn(night, "begin");
        pass();
    }
    goOn(night, "further");

    QVERIFY(!night.board());
    const QAbstractItemModel* table = child<QTableView>(night, "resultsTable")->model();
    for (int row = 0; row < 2; ++row)
        QCOMPARE(table->index(row, 1 + 1).data().toString(), QStringLiteral("preskocena"));
    QVERIFY2(night.resultsCsv().contains("\r\n,2,,preskocena\r\n"), night.resultsCsv().constData());
}

// A night in which no round can be played, which only playing finds (a photograph missing, a file
// that is no round), is refused in one line, as a night that cannot be read is: no round told of
// one by one, no results and no winner, nothing of it kept, and the window says so (where the
// program ends with a failure, as runNight does for a night that cannot be read). Rounds that
// cannot be played before one that can are told once that one is found, and it is played.
void NightTest::aNightWithNoRoundToPlayIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("line"); // with the first round's fault, FAULT; empty: not refused
    QTest::addColumn<bool>("byPlatform"); // told by the host's refused, as a page tells it
    QTest::newRow("teams taking the rounds in turn") << QByteArray(R"(rounds = ["ribar/pokvarena.tavirna", "baka/prazna.tavirna"]
teams = ["A", "B"]
)") << QStringLiteral("nijedna od 2 runde kviza ne moze da se igra (prva: FAULT)") << false;
    QTest::newRow("told by the platform") << QByteArray(R"(rounds = ["ribar/pokvarena.tavirna", "baka/prazna.tavirna"]
teams = ["A", "B"]
)") << QStringLiteral("nijedna od 2 runde kviza ne moze da se igra (prva: FAULT)") << true;
    QTest::newRow("every team playing every round") << QByteArray(R"(rounds = ["baka/prazna.tavirna", "ribar/pokvarena.tavirna", "baka/prazna.tavirna"]
teams = ["A", "B", "C"]
every_team_every_round = true
)") << QStringLiteral("nijedna od 3 runde kviza ne moze da se igra (prva: FAULT)") << false;
    QTest::newRow("its one round") << QByteArray(R"(rounds = ["ribar/pokvarena.tavirna"]
teams = ["A"]
)") << QStringLiteral("jedina runda kviza ne moze da se igra (FAULT)") << false;
    QTest::newRow("one round to play, after one that cannot be") << QByteArray(R"(rounds = ["ribar/pokvarena.tavirna", "baka/baka.tavirna"]
teams = ["A", "B"]
)") << QString() << false;
}

void NightTest::aNightWithNoRoundToPlayIsRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, line);
    QFETCH(bool, byPlatform);
    QFile ribar(folder.filePath(QStringLiteral("ribar/ribar.tavirna")));
    QVERIFY(ribar.open(QIODevice::ReadOnly));
    write(folder.filePath(QStringLiteral("ribar/pokvarena.tavirna")),
        ribar.readAll().replace("photo = \"ribar.jpg\"", "photo = \"nema.jpg\""));
    write(folder.filePath(QStringLiteral("baka/prazna.tavirna")), "");
    files::Night night = this->night(text);
    const QString fault = std::get<QString>(files::openRound(night.rounds.front()));
    // A state kept of it before, which the refusal forgets.
    QCOMPARE(app::keepInDataFolder(key(), QByteArray::fromStdString(rules::keptNightText(
                 app::keptNight(night, rules::NightPlay(int(night.rounds.size()), int(night.teams.size()), night.order).state())))),
        QString());

    app::Host host;
    static std::vector<bool> underway;
    underway.clear();
    host.nightUnderway = [](bool now) { underway.push_back(now); };
    static QStringList platformTold;
    platformTold.clear();
    if (byPlatform)
        host.refused = [](const QString& why) { platformTold << why; };
    app::NightWindow window(std::move(night), host, key());
    QSignalSpy refused(&window, &app::NightWindow::refused);
    const QStringList told = dialogsOpened([&] { window.start(); });
    if (line.isEmpty()) {
        QCOMPARE(told, QStringList { QStringLiteral("Runda 1 ne moze da se igra, pa se preskace za sve timove.\n\n") + fault });
        QVERIFY(window.board());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(textOf(window, "roundNumber"), QStringLiteral("Runda 2 od 2"));
        QCOMPARE(refused.count(), 0);
        QCOMPARE(underway.back(), true);
        return;
    }
    const QStringList refusal { QStringLiteral("Ovaj kviz ne moze da se igra.\n\n") + QString(line).replace(QStringLiteral("FAULT"), fault) };
    QCOMPARE(byPlatform ? platformTold : told, refusal);
    QCOMPARE(byPlatform ? told : platformTold, QStringList {});
    QVERIFY2(!refusal.front().mid(refusal.front().indexOf(u'\n') + 2).contains(u'\n'), qPrintable(refusal.front()));
    QVERIFY(window.play().refused());
    QVERIFY(window.play().winners().empty());
    QVERIFY(!window.board());
    QVERIFY(!window.isVisible());
    QVERIFY(!child<QWidget>(window, "results")->isVisible());
    QCOMPARE(refused.count(), 1);
    QVERIFY(!app::loadFromDataFolder(key()));
    QCOMPARE(underway.back(), false);
    QVERIFY(window.mayClose());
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
    const auto teams = app::askForTeams(nullptr, 3, rules::TurnOrder::RoundPerTeam);
    QCOMPARE(said, QStringLiteral("tim \"Plavi\" je zadat dva puta"));
    QVERIFY(teams);
    QCOMPARE(*teams, (std::vector<std::u16string> { u"Plavi", u"Žuti" }));
}

// Teams typed for a folder of rounds, more of them than the rounds that they would take in turn:
// told, and asked for again; where every team plays every round, any number plays.
void NightTest::typedTeamsEachHaveATurn_data()
{
    QTest::addColumn<bool>("everyTeam");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("teams");
    QTest::newRow("in turn") << false
                             << QStringLiteral("kviz ima 2 runde za 5 timova, a svaki tim mora da igra bar jednom: upisite najvise 2 tima")
                             << 2;
    QTest::newRow("every team every round") << true << QString() << 5;
}

void NightTest::typedTeamsEachHaveATurn()
{
    QFETCH(bool, everyTeam);
    QFETCH(QString, told);
    QFETCH(int, teams);
    static QList<QStringList> askedWith;
    askedWith.clear();
    app::Host host;
    host.askTeams = [](QWidget*, const QStringList& typed) -> std::optional<QStringList> {
        askedWith << typed;
        if (askedWith.size() == 1)
            return QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E") };
        return QStringList { QStringLiteral("A"), QStringLiteral("B") };
    };
    const QString round = folder.filePath(QStringLiteral("ribar/ribar.tavirna"));
    files::Night night = files::nightOf({ round, round });
    if (everyTeam)
        night.order = rules::TurnOrder::EveryTeamEveryRound;
    QString said;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
    poll.start(10);
    const std::unique_ptr<app::NightWindow> window = app::openNightWindow(night, {}, host);
    QVERIFY(window);
    QCOMPARE(said, told);
    QCOMPARE(askedWith.size(), told.isEmpty() ? 1 : 2);
    QCOMPARE(int(window->play().state().teams), teams);
    window->start();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(child<QLabel>(*window, "team3") != nullptr, teams > 2);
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
    const auto teams = app::askForTeams(nullptr, 2, rules::TurnOrder::RoundPerTeam, host);
    QCOMPARE(said, QStringLiteral("tim \"Plavi\" je zadat dva puta"));
    // Asked again with what it gave, to mend.
    QCOMPARE(askedWith, (QList<QStringList> { {}, { QStringLiteral(" Plavi"), QString(), QStringLiteral("Plavi ") } }));
    QVERIFY(teams);
    QCOMPARE(*teams, (std::vector<std::u16string> { u"Plavi", u"Crveni" }));

    files::Night night = this->night("rounds = [\"ribar/ribar.tavirna\", \"ribar/ribar.tavirna\"]\n");
    night.teams = *teams;
    app::NightWindow window(std::move(night), host);
    window.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(child<QPushButton>(window, "pass"), Qt::LeftButton);
    goOn(window, "further");
    QTRY_COMPARE(textOf(window, "currentTeam"), QStringLiteral("Crveni"));
    QTest::mouseClick(child<QPushButton>(window, "pass"), Qt::LeftButton);
    goOn(window, "further");
    QVERIFY(!window.board());
    said.clear();
    const ModalAnswer<QMessageBox> failed([&](QMessageBox& box) {
        said = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QTest::mouseClick(child<QPushButton>(window, "saveResults"), Qt::LeftButton);
    // A workbook first, as a browser downloads it, and CSV beside it.
    QCOMPARE(saved.name, QStringLiteral("vece-rezultati.xlsx"));
    QCOMPARE(saved.forms.size(), std::size_t(2));
    QCOMPARE(saved.forms[0].type, QByteArray("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    QVERIFY(saved.forms[0].bytes.startsWith("PK\x03\x04"));
    QCOMPARE(saved.forms[0].error, QString());
    QCOMPARE(saved.forms[1].type, QByteArray("text/csv"));
    QCOMPARE(saved.forms[1].bytes, window.resultsCsv());
    QVERIFY(saved.forms[1].bytes.contains("Plavi,1,0,odustao"));
    QCOMPARE(said, QStringLiteral("Tabela ne moze da se sacuva: disk je pun"));
}

void NightTest::badNightsAreRefusedWithTheirPlace_data()
{
    QTest::addColumn<QByteArray>("text"); // the night's file; none for the folder "runde"
    QTest::addColumn<QString>("linkTo"); // where the folder's round "van.tavirna" leads
    QTest::addColumn<QString>("error");
    const QString none;
    QTest::newRow("not TOML") << QByteArray("rounds = [ribar]\n") << none << QStringLiteral(":1:11: vrednost nije prepoznata");
    QTest::newRow("a round's keys") << QByteArray("photo = \"a.jpg\"\n") << none << QStringLiteral(":1:1: nepoznat kljuc \"photo\"");
    QTest::newRow("absolute") << QByteArray("rounds = [\"/etc/passwd\"]\n") << none
                              << QStringLiteral(":1:11: put do runde mora da bude relativan, u folderu kviza: \"/etc/passwd\"");
    QTest::newRow("an address") << QByteArray("rounds = [\"https://example.org/ribar.tavirna\"]\n") << none
                                << QStringLiteral(":1:11: put do runde mora da bude relativan, u folderu kviza: \"https://example.org/ribar.tavirna\"");
    QTest::newRow("outside") << QByteArray("rounds = [\"ribar/ribar.tavirna\", \"../ribar.tavirna\"]\n") << none
                             << QStringLiteral(":1:34: runda mora da bude u folderu kviza: \"../ribar.tavirna\"");
    QTest::newRow("the folder itself") << QByteArray("rounds = [\"ribar/..\"]\n") << none
                                       << QStringLiteral(":1:11: runda mora da bude u folderu kviza: \"ribar/..\"");
    QTest::newRow("missing") << QByteArray("\nrounds = [\"ribar/riba.tavirna\"]\n") << none
                             << QStringLiteral(":2:11: runda ne postoji: \"ribar/riba.tavirna\"");
    QTest::newRow("a folder") << QByteArray("rounds = [\"ribar\"]\n") << none << QStringLiteral(":1:11: runda nije datoteka: \"ribar\"");
#ifdef Q_OS_UNIX
    // Windows' links are shortcuts, files of their own.
    QTest::newRow("led out") << QByteArray("rounds = [\"van.tavirna\"]\n") << none
                             << QStringLiteral(":1:11: runda vodi van foldera kviza: \"van.tavirna\"");
    // A folder's round is held to the same rule, before anything of it is read.
    const QString ledOut = QStringLiteral(": runda vodi van foldera kviza: \"van.tavirna\"");
    QTest::newRow("a folder's round led out") << QByteArray() << QStringLiteral("../ribar/ribar.tavirna") << ledOut;
    QTest::newRow("a folder's round led to /etc/passwd") << QByteArray() << QStringLiteral("/etc/passwd") << ledOut;
    QTest::newRow("a folder's round led to /proc/self/environ") << QByteArray() << QStringLiteral("/proc/self/environ") << ledOut;
#endif
    QTest::newRow("teams") << QByteArray("rounds = [\"ribar/ribar.tavirna\"]\nteams = [\"A\", \"A\"]\n") << none
                           << QStringLiteral(":2:15: tim \"A\" je zadat dva puta");
    QTest::newRow("a team without a turn") << QByteArray("rounds = [\"ribar/ribar.tavirna\"]\nteams = [\"A\", \"B\"]\n") << none
                                           << QStringLiteral(":2:9: kviz ima 1 rundu za 2 tima, a svaki tim mora da igra bar "
                                                             "jednom: dodajte runde ili ukljucite every_team_every_round = true");
    QTest::newRow("too large") << QByteArray(70 * 1024, '#') << none << QStringLiteral(": datoteka je veca od 64 kB");
}

void NightTest::badNightsAreRefusedWithTheirPlace()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, linkTo);
    QFETCH(QString, error);
    QTemporaryDir outside;
#ifdef Q_OS_UNIX
    write(outside.filePath(QStringLiteral("ribar.tavirna")), "");
    QFile::remove(folder.filePath(QStringLiteral("van.tavirna")));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("ribar.tavirna")), folder.filePath(QStringLiteral("van.tavirna"))));
#endif
    QString path = folder.filePath(QStringLiteral("los.tavirna-kviz"));
    if (text.isNull()) {
        // A good round first, so that the link is not the only round looked at.
        path = folder.filePath(QStringLiteral("runde"));
        QVERIFY(QDir(path).removeRecursively() && QDir().mkpath(path));
        QVERIFY(QFile::copy(folder.filePath(QStringLiteral("ribar/ribar.tavirna")), path + QStringLiteral("/a.tavirna")));
        QVERIFY(QFile::link(linkTo, path + QStringLiteral("/van.tavirna")));
    }
    else {
        write(path, text);
    }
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

// A round that is a link staying inside the night's folder is played from the file it leads to,
// with the photograph beside that file, from a night's file and from a folder alike.
void NightTest::aLinkThatStaysInsideIsKept()
{
#ifdef Q_OS_UNIX
    QTemporaryDir own;
    copyExamples(own.path());
    QVERIFY(QFile::link(QStringLiteral("ribar/ribar.tavirna"), own.filePath(QStringLiteral("prva.tavirna"))));
    write(own.filePath(QStringLiteral("vece.tavirna-kviz")), "rounds = [\"prva.tavirna\"]\n");
    for (const QString& path : { own.filePath(QStringLiteral("vece.tavirna-kviz")), own.path() }) {
        auto opened = files::openNight(path);
        QCOMPARE(why(opened), QString());
        const QStringList rounds = std::get<files::Night>(opened).rounds;
        QCOMPARE(rounds, QStringList { QDir(own.path()).canonicalPath() + QStringLiteral("/ribar/ribar.tavirna") });
        const auto round = files::openRound(rounds[0]);
        QCOMPARE(round.index() == 1 ? std::get<QString>(round) : QString(), QString());
    }
#else
    QSKIP("Windows' links are shortcuts, files of their own");
#endif
}

// The page reads a night's rounds from its site, by the paths that the night's text alone gives:
// they are held to the desktop's rule as far as the text shows it.
void NightTest::aNightsTextKeepsItsRoundsInItsFolder_data()
{
    QTest::addColumn<QString>("round");
    QTest::addColumn<QString>("read"); // the path inside the folder, or the error
    QTest::newRow("beside it") << QStringLiteral("jpeg.tavirna-paket") << QStringLiteral("jpeg.tavirna-paket");
    QTest::newRow("there and back") << QStringLiteral("./a//b/../c.tavirna-paket") << QStringLiteral("a/c.tavirna-paket");
    // Names, as the desktop takes them; the page encodes them (web/main.cpp).
    QTest::newRow("an encoded ..") << QStringLiteral("%2e%2e/x.tavirna-paket") << QStringLiteral("%2e%2e/x.tavirna-paket");
    QTest::newRow("up") << QStringLiteral("a/../../x.tavirna-paket")
                        << QStringLiteral("vece.tavirna-kviz:1:11: runda mora da bude u folderu kviza: \"a/../../x.tavirna-paket\"");
    QTest::newRow("from the root") << QStringLiteral("/x.tavirna-paket")
                                   << QStringLiteral("vece.tavirna-kviz:1:11: put do runde mora da bude relativan, u folderu kviza: \"/x.tavirna-paket\"");
    QTest::newRow("another site") << QStringLiteral("//example.org/x.tavirna-paket")
                                  << QStringLiteral("vece.tavirna-kviz:1:11: put do runde mora da bude relativan, u folderu kviza: \"//example.org/x.tavirna-paket\"");
    QTest::newRow("an address") << QStringLiteral("data:,x")
                                << QStringLiteral("vece.tavirna-kviz:1:11: put do runde mora da bude relativan, u folderu kviza: \"data:,x\"");
}

void NightTest::aNightsTextKeepsItsRoundsInItsFolder()
{
    QFETCH(QString, round);
    QFETCH(QString, read);
    const auto night = files::nightOfText(QStringLiteral("vece.tavirna-kviz"), "rounds = [\"" + round.toUtf8() + "\"]\n");
    QCOMPARE(night.index() == 0 ? std::get<files::Night>(night).rounds.join(u'|') : std::get<QString>(night), read);
}

void NightTest::projectorFillsTheScreenSharp()
{
    app::NightWindow night(this->night(R"(rounds = ["ribar/ribar.tavirna", "ribar/ribar.tavirna"]
teams = ["Plavi", "Crveni"]
)"));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    QScreen* screen = night.screen();
    if (screen->size().width() < 1366)
        QSKIP("on a projector's screen only (night_on_a_projector_*)");
    const qreal before = night.devicePixelRatioF();
    const QRect window = night.geometry();

    QTest::keyClick(&night, Qt::Key_F11);
    QVERIFY(night.isProjector());
    // Asked of the platform, which makes it so.
    QVERIFY(night.isFullScreen());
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

    // And back, to the window as it was.
    QTest::keyClick(&night, Qt::Key_F11);
    QVERIFY(!night.isProjector());
    QVERIFY(!night.isFullScreen());
    QTRY_COMPARE(night.devicePixelRatioF(), before);
    QTRY_COMPARE(night.geometry(), window);

    // Maximised, it goes back maximised.
    night.showMaximized();
    QTRY_VERIFY(night.geometry() != window);
    const QRect maximised = night.geometry();
    QTest::keyClick(&night, Qt::Key_F11);
    QTRY_COMPARE(night.geometry(), screen->geometry());
    QTest::keyClick(&night, Qt::Key_Escape);
    QTRY_COMPARE(night.geometry(), maximised);
    QVERIFY(night.isMaximized());
    QVERIFY(!night.isFullScreen());
}

namespace {

// The screen given another size for a while, as a screen turned, or a page's canvas given
// another shape, tells the program; back as it was at the end.
class TurnedScreen {
public:
    explicit TurnedScreen(QScreen& screen)
        : screen_(screen)
        , geometry_(screen.geometry())
        , available_(screen.availableGeometry())
    {
    }
    ~TurnedScreen() { change(geometry_, available_); }
    TurnedScreen(const TurnedScreen&) = delete;
    TurnedScreen& operator=(const TurnedScreen&) = delete;

    void turn(QSize size) { change(QRect(geometry_.topLeft(), size), QRect(geometry_.topLeft(), size)); }

private:
    void change(const QRect& geometry, const QRect& available)
    {
        QWindowSystemInterface::handleScreenGeometryChange(&screen_, geometry, available);
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
    }

    QScreen& screen_;
    QRect geometry_;
    QRect available_;
};

// Where each part of a night's window is, in the window: the board's place and the panel.
QRect placeIn(const QWidget& window, const QWidget& part) { return QRect(part.mapTo(&window, QPoint(0, 0)), part.size()); }

// Why the night's turn is not arranged as it should be, upright or not, and upright shown whole;
// empty where it is.
QString arrangedBadly(const app::NightWindow& night, bool upright)
{
    if (night.upright() != upright)
        return QStringLiteral("upright %1, not %2").arg(night.upright()).arg(upright);
    const QRect board = placeIn(night, *night.board());
    const QRect panel = placeIn(night, *child<QWidget>(night, "teams"));
    if (board.size() != QSize(521, 525))
        return QStringLiteral("the board is %1 x %2").arg(board.width()).arg(board.height());
    const bool placed = upright ? panel.top() >= board.bottom() && panel.left() == board.left() && panel.width() == board.width()
                                : panel.left() > board.right() && panel.top() == board.top() && panel.height() == board.height();
    if (!placed)
        return QStringLiteral("the panel at %1, %2, %3 x %4").arg(panel.x()).arg(panel.y()).arg(panel.width()).arg(panel.height());
    // The window no larger than what it holds.
    const QSize size = upright ? QSize(521, 885) : QSize(845, 525);
    if (night.size() != size)
        return QStringLiteral("the window is %1 x %2").arg(night.width()).arg(night.height());
    // Beside the board the panel is as high as the board, where eight teams with a turn's time
    // are squeezed, as they always were: that is not checked here.
    if (!upright)
        return {};
    for (const QWidget* shown : night.findChildren<QWidget*>()) {
        const QString name = shown->objectName();
        // The panel's own widgets; the panel is as large as the arrangement gives it.
        const QWidget& teams = *child<QWidget>(night, "teams");
        if (!shown->isVisible() || name.isEmpty() || shown == &teams || !teams.isAncestorOf(shown))
            continue;
        if (const QString why = notWhole(*shown); !why.isEmpty())
            return name + QStringLiteral(": ") + why;
        if (!panel.contains(placeIn(night, *shown)))
            return name + QStringLiteral(": outside the panel");
    }
    return {};
}

} // namespace

// Upright, on a screen taller than it is wide (a phone, a screen turned), the panel goes below
// the board, as wide, its texts and buttons whole for eight teams with a turn's time; on a wide
// one beside it. The window follows its screen as it turns, during a turn, and so do the results:
// their standings above their table.
void NightTest::anUprightScreenHasThePanelBelowTheBoard()
{
    QScreen& screen = *QGuiApplication::primaryScreen();
    TurnedScreen turned(screen);
    turned.turn(QSize(1080, 1920));
    QVERIFY(app::NightWindow::isUpright(screen));
    app::NightWindow night(this->night(R"(rounds = ["ribar/ribar.tavirna"]
teams = ["Plavi tim", "Crveni tim", "Zuti tim", "Zeleni tim", "Beli tim", "Crni tim", "Sivi tim", "Ljubicasti tim"]
every_team_every_round = true
turn_seconds = 60
)"));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    QVERIFY(child<QLabel>(night, "timeLeft")->isVisible());
    QTRY_COMPARE(arrangedBadly(night, true), QString());
    // The last team's name and total, beside its place on the board's side.
    QCOMPARE(textOf(night, "team8"), QStringLiteral("Ljubicasti tim"));

    turned.turn(QSize(1920, 1080));
    QVERIFY(!app::NightWindow::isUpright(screen));
    QTRY_COMPARE(arrangedBadly(night, false), QString());
    // A question answered on the board as it was, after the turn.
    answer(button(night, "Command4"), QStringLiteral("štap"));
    QCOMPARE(night.board()->scoreText(), u"5");
    turned.turn(QSize(1080, 1920));
    QTRY_COMPARE(arrangedBadly(night, true), QString());
    QCOMPARE(night.board()->scoreText(), u"5");

    // Every team passes, to the results.
    for (int team = 0; team < 8; ++team) {
        QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
        goOn(night, team < 7 ? "begin" : "further");
    }
    const QWidget& results = *child<QWidget>(night, "results");
    QTRY_VERIFY(results.isVisible());
    const QRect standings = placeIn(night, *child<QWidget>(night, "standings"));
    const QRect table = placeIn(night, *child<QWidget>(night, "resultsTable"));
    QVERIFY2(standings.bottom() < table.top(), qPrintable(QStringLiteral("%1 / %2").arg(standings.bottom()).arg(table.top())));
    for (const char* name : { "winner", "standing8", "points8", "saveResults", "finish" })
        QVERIFY2(notWhole(*child<QWidget>(night, name)).isEmpty(), name);
    turned.turn(QSize(1920, 1080));
    QTRY_VERIFY(placeIn(night, *child<QWidget>(night, "standings")).right() < placeIn(night, *child<QWidget>(night, "resultsTable")).left());
}

// The results of a long night of eight teams, shown to a room in a window and on the projector's
// full screen: the standings whole on the screen, in type no smaller than the totals beside the
// board, ties sharing a place; the table of rounds in the same order; a long name cut short on
// the screen and whole to a screen reader.
void NightTest::resultsForARoom_data()
{
    QTest::addColumn<bool>("projector");
    QTest::newRow("in a window") << false;
    QTest::newRow("full screen") << true;
}

void NightTest::resultsForARoom()
{
    QFETCH(bool, projector);
    const QString longName = QStringLiteral("MAMUTI I MEDVEDI IZ MALOG MOKROG LUGA MW"); // 40 letters, wide in any face
    const QStringList teams { QStringLiteral("Plavi"), QStringLiteral("Crveni"), longName, QStringLiteral("Zuti"),
        QStringLiteral("Zeleni"), QStringLiteral("Beli"), QStringLiteral("Crni"), QStringLiteral("Sivi") };
    constexpr int rounds = 40;
    QByteArray text = "rounds = [";
    for (int round = 0; round < rounds; ++round)
        text += "\"ribar/ribar.tavirna\", ";
    text += "]\nteams = [\"" + teams.join(QStringLiteral("\", \"")).toUtf8() + "\"]\n";
    const files::Night night = this->night(text);

    // Round r is team r % 8's: the guesses right, every other turn passed.
    const std::map<int, std::pair<rules::Layer, int>> guesses { { 0, { rules::Layer::Picture4, 100 } },
        { 1, { rules::Layer::Picture4, 100 } }, { 9, { rules::Layer::Picture3, 85 } },
        { 2, { rules::Layer::Picture3, 85 } }, { 10, { rules::Layer::Picture4, 100 } },
        { 3, { rules::Layer::Picture2, 60 } }, { 5, { rules::Layer::Picture4, 100 } },
        { 7, { rules::Layer::Picture4, 100 } }, { 15, { rules::Layer::Picture4, 100 } },
        { 23, { rules::Layer::Picture1, 50 } } };
    rules::NightPlay over(rounds, int(teams.size()), rules::TurnOrder::RoundPerTeam);
    for (int round = 0; round < rounds; ++round) {
        if (const auto guess = guesses.find(round); guess != guesses.end())
            over.guessed(guess->second.first, guess->second.second);
        else
            over.passed();
    }
    QVERIFY(over.over());
    QCOMPARE(app::keepInDataFolder(key(), QByteArray::fromStdString(rules::keptNightText(app::keptNight(night, over.state())))), QString());
    std::unique_ptr<app::NightWindow> window;
    answered(QStringLiteral("Prikazi rezultate"), [&] { window = app::openNightWindow(night, key(), {}); });
    QVERIFY(window);
    window->start();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QScreen* screen = window->screen();
    if (screen->size().width() < 1366)
        QSKIP("on a projector's screen only (night_results_on_a_projector_*)");
    if (projector) {
        window->setProjector(true);
        QTRY_COMPARE(window->geometry(), screen->geometry());
    }

    const struct {
        QString place, team, total;
    } standings[] {
        { QStringLiteral("1."), QStringLiteral("Sivi"), QStringLiteral("250") },
        { QStringLiteral("2."), QStringLiteral("Crveni"), QStringLiteral("185") },
        { QStringLiteral("2."), longName, QStringLiteral("185") },
        { QStringLiteral("4."), QStringLiteral("Plavi"), QStringLiteral("100") },
        { QStringLiteral("4."), QStringLiteral("Beli"), QStringLiteral("100") },
        { QStringLiteral("6."), QStringLiteral("Zuti"), QStringLiteral("60") },
        { QStringLiteral("7."), QStringLiteral("Zeleni"), QStringLiteral("0") },
        { QStringLiteral("7."), QStringLiteral("Crni"), QStringLiteral("0") },
    };
    const QWidget* results = child<QWidget>(*window, "results");
    const QTableView* table = child<QTableView>(*window, "resultsTable");
    const qreal panelPoints = child<QLabel>(*window, "total1")->font().pointSizeF();
    for (int row = 0; row < int(std::size(standings)); ++row) {
        const QString n = QString::number(row + 1);
        const QLabel* place = window->findChild<QLabel*>(QStringLiteral("place") + n);
        const QLabel* team = window->findChild<QLabel*>(QStringLiteral("standing") + n);
        const QLabel* total = window->findChild<QLabel*>(QStringLiteral("points") + n);
        QVERIFY(place && team && total);
        QCOMPARE(place->text(), standings[row].place);
        QCOMPARE(total->text(), standings[row].total);
        QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(team))->text(QAccessible::Name), standings[row].team);
        // Whole on the screen, in the window and on the page, and not squeezed below its line.
        for (const QLabel* shown : { place, team, total }) {
            const QString what = shown->objectName() + u' ' + shown->text();
            QVERIFY2(shown->isVisible(), qPrintable(what));
            const QRect global(shown->mapToGlobal(QPoint(0, 0)), shown->size());
            QVERIFY2(screen->geometry().contains(global), qPrintable(what));
            QVERIFY2(window->geometry().contains(global), qPrintable(what));
            QVERIFY2(results->rect().contains(QRect(shown->mapTo(results, QPoint(0, 0)), shown->size())), qPrintable(what));
            QVERIFY2(shown->height() >= shown->fontMetrics().height(), qPrintable(what));
            QVERIFY2(shown->font().pointSizeF() >= panelPoints, qPrintable(what));
        }
        // The table in the same order, its total beside the name.
        QCOMPARE(table->model()->headerData(row, Qt::Vertical).toString(), standings[row].team);
        QCOMPARE(table->model()->index(row, 0).data().toString(), standings[row].total);
    }
    QCOMPARE(table->model()->columnCount(), 1 + rounds);
    QCOMPARE(table->model()->index(7, 1 + 38).data().toString(), QStringLiteral("odustao")); // Crni's round 39
    QCOMPARE(table->model()->index(0, 1 + 23).data().toString(), QStringLiteral("50 (0)"));

    // The long name cut short on the screen, whole in its tooltip.
    const QLabel* cut = child<QLabel>(*window, "standing3");
    QVERIFY2(cut->text() != longName && !cut->text().isEmpty(), qPrintable(cut->text()));
    QCOMPARE(cut->toolTip(), longName);
    QCOMPARE(child<QLabel>(*window, "standing1")->text(), QStringLiteral("Sivi"));
    QCOMPARE(textOf(*window, "winner"), QStringLiteral("Pobednik: Sivi, 250 poena"));
}

// On a projector's screen, every text that the room reads is as large as the teams' totals beside
// the board, or larger: a team's prompt and what it types, the message of its guess, a wrong
// answer's sign, the team on turn and the next one, the round's answer and the standings; each
// whole on the screen, and the prompt's and the message's buttons whole too. The cap heights go to
// the log, in the screen's pixels, as the developers' guide gives them.
void NightTest::roomTextsAreAsLargeAsTheTotals()
{
    // A round whose guess asks at length, so that its prompt is wrapped to the board's width.
    const QString round = folder.filePath(QStringLiteral("dugo"));
    QVERIFY(QDir().mkpath(round));
    QVERIFY(QFile::copy(folder.filePath(QStringLiteral("ribar/ribar.jpg")), round + QStringLiteral("/ribar.jpg")));
    QFile ribar(folder.filePath(QStringLiteral("ribar/ribar.tavirna")));
    QVERIFY(ribar.open(QIODevice::ReadOnly));
    const QByteArray longAsked = "Ko je ribar koji svakog jutra peca na molu kod starog mlina, kad se magla digne sa reke i prvi camci krenu niz Dunav?";
    write(round + QStringLiteral("/dugo.tavirna"), ribar.readAll().replace("Ko peca na slici?", longAsked));
    app::NightWindow night(this->night(R"(rounds = ["dugo/dugo.tavirna"]
teams = ["Plavi", "Crveni"]
every_team_every_round = true
)"));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    QScreen* screen = night.screen();
    if (screen->size().width() < 1366)
        QSKIP("on a projector's screen only (night_room_texts_*)");
    // In the screen's own pixels, while the window is drawn at the screen's own scale.
    const QSize pixels = (QSizeF(screen->size()) * night.devicePixelRatioF()).toSize();
    night.setProjector(true);
    QTRY_COMPARE(night.geometry(), screen->geometry());

    // The cap height of each text where the room saw it, and what was not shown whole.
    std::map<QString, qreal> seen;
    QStringList faults;
    const auto see = [&](const QString& what, const QWidget* shown) {
        if (!shown) {
            faults << what + QStringLiteral(": none");
            return;
        }
        if (const QString why = notWhole(*shown); !why.isEmpty())
            faults << what + QStringLiteral(": ") + why;
        seen[what] = capPixels(*shown);
    };
    const auto buttonsWhole = [&](const QDialog& dialog) {
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        if (buttons.empty())
            faults << QString::fromUtf8(dialog.metaObject()->className()) + QStringLiteral(" without buttons");
        for (const QPushButton* button : buttons)
            if (const QString why = notWhole(*button); !why.isEmpty())
                faults << button->text() + QStringLiteral(": ") + why;
    };
    see(QStringLiteral("totals"), child<QLabel>(night, "total1"));
    see(QStringLiteral("a team's name"), child<QLabel>(night, "team2"));
    see(QStringLiteral("the team on turn"), child<QLabel>(night, "currentTeam"));
    {
        const ModalAnswer<QInputDialog> asked([&](QInputDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>();
            typeText(field, QStringLiteral("mreza"));
            QCOMPARE(dialog.labelText(), QString::fromUtf8(longAsked));
            QVERIFY(dialog.findChild<QLabel*>()->wordWrap());
            see(QStringLiteral("the prompt"), dialog.findChild<QLabel*>());
            see(QStringLiteral("the answer typed"), field);
            buttonsWhole(dialog);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        QTest::mouseClick(button(night, "Command1"), Qt::LeftButton);
    }
    see(QStringLiteral("the wrong answer's sign"), child<QLabel>(night, "wrongAnswer"));
    {
        const ModalAnswer<QMessageBox> told([&](QMessageBox& box) {
            see(QStringLiteral("the message"), box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
            buttonsWhole(box);
            QTest::mouseClick(buttonNamed(box, QStringLiteral("U redu")), Qt::LeftButton);
        });
        answer(button(night, "Command1"), QStringLiteral("cika djura"));
    }
    QTRY_VERIFY(child<QWidget>(night, "betweenTurns")->isVisible());
    see(QStringLiteral("the next team"), child<QLabel>(night, "nextTeam"));
    goOn(night, "begin");
    QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
    QTRY_VERIFY(child<QWidget>(night, "reveal")->isVisible());
    see(QStringLiteral("the round's answer"), child<QLabel>(night, "answer"));
    goOn(night, "further");
    QTRY_VERIFY(child<QWidget>(night, "results")->isVisible());
    see(QStringLiteral("the standings"), child<QLabel>(night, "standing1"));

    const QString texts[] { QStringLiteral("a team's name"), QStringLiteral("the team on turn"),
        QStringLiteral("the prompt"), QStringLiteral("the answer typed"), QStringLiteral("the wrong answer's sign"),
        QStringLiteral("the message"), QStringLiteral("the next team"), QStringLiteral("the round's answer"),
        QStringLiteral("the standings") };
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    const qreal totals = seen.at(QStringLiteral("totals"));
    QString figures = QStringLiteral("cap heights at %1 x %2, scale %3, in the screen's pixels: totals %4")
                          .arg(pixels.width())
                          .arg(pixels.height())
                          .arg(night.devicePixelRatioF(), 0, 'f', 3)
                          .arg(totals, 0, 'f', 1);
    QStringList smaller;
    for (const QString& text : texts) {
        QVERIFY2(seen.contains(text), qPrintable(text));
        const qreal cap = seen.at(text);
        figures += QStringLiteral("; %1 %2").arg(text).arg(cap, 0, 'f', 1);
        if (cap < totals)
            smaller << QStringLiteral("%1 %2").arg(text).arg(cap, 0, 'f', 1);
    }
    qInfo().noquote() << figures;
    QVERIFY2(smaller.isEmpty(), qPrintable(QStringLiteral("smaller than the totals' %1 px: ").arg(totals, 0, 'f', 1) + smaller.join(QStringLiteral(", "))));
}

void NightTest::aNightIsKeptAfterEveryTurnAndGoesOnToTheSameResults()
{
    // The night played through, kept nowhere.
    QByteArray through;
    {
        app::NightWindow night(this->night(ribarThrice));
        night.start();
        QVERIFY(QTest::qWaitForWindowExposed(&night));
        for (int turn = 0; turn < 3; ++turn)
            playTurn(night, turn);
        QTRY_VERIFY(!night.board());
        through = night.resultsCsv();
    }
    QVERIFY(through.contains("Plavi,ukupno,185,"));

    // Kept from its start and after each turn, until it is stopped after the second, as a
    // process killed would be.
    {
        app::NightWindow night(this->night(ribarThrice), {}, key());
        night.start();
        QVERIFY(QTest::qWaitForWindowExposed(&night));
        std::optional<rules::KeptNight> kept = keptOf(key());
        QVERIFY(kept);
        QCOMPARE(kept->state.played.size(), std::size_t(0));
        QCOMPARE(kept->rounds, (std::vector<std::string>(3, "ribar.tavirna")));
        QCOMPARE(kept->teams, (std::vector<std::u16string> { u"Plavi", u"Crveni" }));
        for (int turn = 0; turn < 2; ++turn) {
            playTurn(night, turn);
            kept = keptOf(key());
            QVERIFY(kept);
            QCOMPARE(kept->state, night.play().state());
        }
        QCOMPARE(kept->state.played.back().kind, rules::Played::Passed);
        QVERIFY(!child<QLabel>(night, "keepFault")->isVisibleTo(&night));
    }

    // Started again, it goes on at the third turn with the totals it had, and ends as the night
    // played through did.
    static app::FileToSave saved;
    app::Host host;
    host.saveFile = [](QWidget&, const app::FileToSave& file) {
        saved = file;
        return app::Saved { app::Saved::Written, {} };
    };
    std::unique_ptr<app::NightWindow> night;
    const QString asked = answered(QStringLiteral("Nastavi"), [&] { night = app::openNightWindow(this->night(ribarThrice), key(), host); });
    QCOMPARE(asked, QStringLiteral("Nastaviti kviz od mesta gde je stao?\n\nRunda 3 od 3, na potezu: Plavi\nPlavi 85 poena, Crveni 0 poena"));
    QVERIFY(night);
    night->start();
    QVERIFY(QTest::qWaitForWindowExposed(night.get()));
    QCOMPARE(textOf(*night, "roundNumber"), QStringLiteral("Runda 3 od 3"));
    QCOMPARE(textOf(*night, "total1"), QStringLiteral("85"));
    playTurn(*night, 2);
    QTRY_VERIFY(!night->board());
    QCOMPARE(night->resultsCsv(), through);
    // The results saved, the night is kept no more.
    QVERIFY(keptOf(key()));
    QTest::mouseClick(child<QPushButton>(*night, "saveResults"), Qt::LeftButton);
    QCOMPARE(saved.forms.at(1).bytes, through);
    QVERIFY(!app::loadFromDataFolder(key()));
    QVERIFY(night->close());
}

void NightTest::aKeptNightIsOfferedAtItsStart_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("played");
    QTest::newRow("go on") << QStringLiteral("Nastavi") << 2;
    // A key pressed by mistake loses nothing.
    QTest::newRow("Return") << QStringLiteral("Return") << 2;
    QTest::newRow("Escape") << QStringLiteral("Escape") << 2;
    QTest::newRow("from the start") << QStringLiteral("Od pocetka") << 0;
}

void NightTest::aKeptNightIsOfferedAtItsStart()
{
    QFETCH(QString, answer);
    QFETCH(int, played);
    const files::Night night = this->night(ribarThrice);
    rules::NightPlay halfway(3, 2, rules::TurnOrder::RoundPerTeam);
    halfway.guessed(rules::Layer::Picture2, 70);
    halfway.passed();
    QCOMPARE(app::keepInDataFolder(key(), QByteArray::fromStdString(rules::keptNightText(app::keptNight(night, halfway.state())))), QString());

    std::unique_ptr<app::NightWindow> window;
    const ModalAnswer<QMessageBox> asked([&](QMessageBox& box) {
        QVERIFY(box.text().startsWith(QStringLiteral("Nastaviti kviz od mesta gde je stao?")));
        if (answer == u"Return" || answer == u"Escape")
            QTest::keyClick(&box, answer == u"Return" ? Qt::Key_Return : Qt::Key_Escape);
        else
            QTest::mouseClick(buttonNamed(box, answer), Qt::LeftButton);
    });
    window = app::openNightWindow(night, key(), {});
    QVERIFY(window);
    QCOMPARE(int(window->play().state().played.size()), played);
    window->start();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(textOf(*window, "total1"), played ? QStringLiteral("70") : QStringLiteral("0"));
    // Started anew, the night's new state takes the old one's place.
    QCOMPARE(int(keptOf(key())->state.played.size()), played);
}

// A night closed before its first turn has nothing to go on with: it starts as any night does.
void NightTest::aKeptNightNotYetPlayedIsNotAskedAbout()
{
    const files::Night night = this->night(ribarThrice);
    const rules::NightPlay unplayed(3, 2, rules::TurnOrder::RoundPerTeam);
    QCOMPARE(app::keepInDataFolder(key(), QByteArray::fromStdString(rules::keptNightText(app::keptNight(night, unplayed.state())))), QString());
    QString asked;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->reject();
        }
    });
    poll.start(10);
    const std::unique_ptr<app::NightWindow> window = app::openNightWindow(night, key(), {});
    QVERIFY(window);
    QCOMPARE(asked, QString());
}

void NightTest::typedTeamsComeBackWithTheNight()
{
    static int asked = 0;
    asked = 0;
    app::Host host;
    host.askTeams = [](QWidget*, const QStringList&) -> std::optional<QStringList> {
        ++asked;
        return QStringList { QStringLiteral("Zuti"), QStringLiteral("Zeleni") };
    };
    const QString round = folder.filePath(QStringLiteral("ribar/ribar.tavirna"));
    const files::Night typed = files::nightOf({ round, round });
    {
        const auto night = app::openNightWindow(typed, key(), host);
        QCOMPARE(asked, 1);
        night->start();
        QVERIFY(QTest::qWaitForWindowExposed(night.get()));
        QTest::mouseClick(child<QPushButton>(*night, "pass"), Qt::LeftButton);
        goOn(*night, "further");
        QCOMPARE(textOf(*night, "currentTeam"), QStringLiteral("Zeleni"));
    }
    std::unique_ptr<app::NightWindow> night;
    const QString question = answered(QStringLiteral("Nastavi"), [&] { night = app::openNightWindow(typed, key(), host); });
    QVERIFY2(question.endsWith(QStringLiteral("Runda 2 od 2, na potezu: Zeleni\nZuti 0 poena, Zeleni 0 poena")), qPrintable(question));
    QCOMPARE(asked, 1);
    night->start();
    QVERIFY(QTest::qWaitForWindowExposed(night.get()));
    QCOMPARE(textOf(*night, "team1"), QStringLiteral("Zuti"));
    QCOMPARE(textOf(*night, "currentTeam"), QStringLiteral("Zeleni"));
}

void NightTest::aBadOrForeignKeptNightIsRefused_data()
{
    QTest::addColumn<QByteArray>("kept"); // what the file holds, "/" for a folder in its place
    QTest::addColumn<QString>("told");
    const QString unreadable = QStringLiteral("Sacuvano stanje kviza ne moze da se procita, pa kviz pocinje iz pocetka.");
    const QString changed = QStringLiteral("Kviz je promenjen otkad je sacuvano njegovo stanje, pa pocinje iz pocetka.");
    rules::NightPlay one(3, 2, rules::TurnOrder::RoundPerTeam);
    one.passed();
    const rules::KeptNight good { { "ribar.tavirna", "ribar.tavirna", "ribar.tavirna" }, { u"Plavi", u"Crveni" }, one.state() };
    const std::string text = rules::keptNightText(good);
    const auto with = [&](auto change) {
        rules::KeptNight kept = good;
        change(kept);
        return QByteArray::fromStdString(rules::keptNightText(kept));
    };
    QTest::newRow("not a kept night") << QByteArray("\x89PNG\r\n\x1a\n") << unreadable;
    QTest::newRow("cut short") << QByteArray::fromStdString(text.substr(0, text.size() - 3)) << unreadable;
    QTest::newRow("too large") << (QByteArray::fromStdString(text) + QByteArray(int(rules::maxKeptNightSize), '\n')) << unreadable;
    QTest::newRow("a folder") << QByteArray("/") << unreadable;
    QTest::newRow("another round") << with([](rules::KeptNight& kept) { kept.rounds[1] = "baka.tavirna"; }) << changed;
    QTest::newRow("a round fewer") << with([](rules::KeptNight& kept) {
        kept.rounds.pop_back();
        kept.state.rounds = 2;
    }) << changed;
    QTest::newRow("a team renamed") << with([](rules::KeptNight& kept) { kept.teams[1] = u"Crni"; }) << changed;
    QTest::newRow("the teams swapped") << with([](rules::KeptNight& kept) { std::swap(kept.teams[0], kept.teams[1]); }) << changed;
    QTest::newRow("another order") << with([](rules::KeptNight& kept) { kept.state.order = rules::TurnOrder::EveryTeamEveryRound; })
                                   << changed;
}

void NightTest::aBadOrForeignKeptNightIsRefused()
{
    QFETCH(QByteArray, kept);
    QFETCH(QString, told);
    const QString path = app::keptNightPath(key());
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (kept == "/")
        QVERIFY(QDir().mkpath(path));
    else
        write(path, kept);
    std::unique_ptr<app::NightWindow> night;
    QCOMPARE(answered(QStringLiteral("U redu"), [&] { night = app::openNightWindow(this->night(ribarThrice), key(), {}); }), told);
    QVERIFY(night);
    QVERIFY(night->play().state().played.empty());
    night->start();
    QVERIFY(QTest::qWaitForWindowExposed(night.get()));
    if (kept == "/") {
        // Nothing takes a folder's place: the night goes on, told that it is not kept.
        QVERIFY(child<QLabel>(*night, "keepFault")->isVisibleTo(night.get()));
        QVERIFY(QDir(path).removeRecursively());
        return;
    }
    QCOMPARE(keptOf(key())->state.played.size(), std::size_t(0));
}

void NightTest::closingBeforeTheEndAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("keep playing") << QStringLiteral("Nastavi igru") << false;
    QTest::newRow("Escape") << QStringLiteral("Escape") << false;
    QTest::newRow("stop") << QStringLiteral("Prekini") << true;
}

// A night over, its results never saved, is kept until another night starts; but not once it
// has been started anew, to be played again.
void NightTest::aNightOverIsForgottenWhenAnotherStarts_data()
{
    QTest::addColumn<bool>("startedAnew");
    QTest::newRow("over") << false;
    QTest::newRow("started anew since") << true;
}

void NightTest::aNightOverIsForgottenWhenAnotherStarts()
{
    QFETCH(bool, startedAnew);
    const files::Night night = this->night(ribarThrice);
    const QString first = key() + QStringLiteral(":prvi");
    {
        app::NightWindow window(night, {}, first);
        window.start();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int turn = 0; turn < 3; ++turn)
            playTurn(window, 1);
        QVERIFY(window.play().over());
    }
    if (startedAnew) {
        const ModalAnswer<QMessageBox> asked([&](QMessageBox& box) {
            QTest::mouseClick(buttonNamed(box, QStringLiteral("Od pocetka")), Qt::LeftButton);
        });
        const std::unique_ptr<app::NightWindow> again = app::openNightWindow(night, first, {});
        QVERIFY(again);
        again->start();
        QCOMPARE(int(keptOf(first)->state.played.size()), 0);
    }
    QVERIFY(keptOf(first));

    QVERIFY(app::openNightWindow(night, key() + QStringLiteral(":drugi"), {}));
    QCOMPARE(bool(keptOf(first)), startedAnew);
}

// Before the first turn, nothing is lost by closing, and nothing is asked.
void NightTest::closedBeforeTheFirstTurnUnasked()
{
    app::NightWindow night(this->night(ribarThrice), {}, key());
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    QVERIFY(night.close());
}

void NightTest::closingBeforeTheEndAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    app::NightWindow night(this->night(ribarThrice), {}, key());
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    playTurn(night, 1);
    QString asked;
    const ModalAnswer<QMessageBox> answered([&](QMessageBox& box) {
        asked = box.text();
        if (answer == u"Escape")
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            QTest::mouseClick(buttonNamed(box, answer), Qt::LeftButton);
    });
    QCOMPARE(night.close(), closed);
    QCOMPARE(asked, QStringLiteral("Kviz jos nije zavrsen. Prekinuti ga?\n\nStanje je sacuvano, pa kviz moze da se nastavi kad se ponovo pokrene."));
    QCOMPARE(night.isVisible(), !closed);
    // Closed or not, the night is kept as it stands.
    QCOMPARE(keptOf(key())->state, night.play().state());
}

void NightTest::closingUnsavedResultsAsks_data()
{
    QTest::addColumn<QString>("how"); // "close" or "Zavrsi"
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("save"); // what saving does, an app::Saved::End
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("kept");
    QTest::newRow("back") << QStringLiteral("close") << QStringLiteral("Nazad") << int(app::Saved::Written) << false << true;
    QTest::newRow("saved") << QStringLiteral("close") << QStringLiteral("Sacuvaj tabelu...") << int(app::Saved::Written) << true << false;
    QTest::newRow("save cancelled") << QStringLiteral("close") << QStringLiteral("Sacuvaj tabelu...") << int(app::Saved::Cancelled) << false << true;
    QTest::newRow("save failed") << QStringLiteral("close") << QStringLiteral("Sacuvaj tabelu...") << int(app::Saved::Failed) << false << true;
    QTest::newRow("closed unsaved") << QStringLiteral("close") << QStringLiteral("Zatvori bez cuvanja") << int(app::Saved::Written) << true << true;
    QTest::newRow("Zavrsi, back") << QStringLiteral("Zavrsi") << QStringLiteral("Nazad") << int(app::Saved::Written) << false << true;
    QTest::newRow("Zavrsi unsaved") << QStringLiteral("Zavrsi") << QStringLiteral("Zatvori bez cuvanja") << int(app::Saved::Written) << true << true;
}

void NightTest::closingUnsavedResultsAsks()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(int, save);
    QFETCH(bool, closed);
    QFETCH(bool, kept);
    static app::Saved::End saving;
    saving = app::Saved::End(save);
    static bool finished;
    finished = false;
    app::Host host;
    host.saveFile = [](QWidget&, const app::FileToSave&) { return app::Saved { saving, saving == app::Saved::Failed ? QStringLiteral("disk je pun") : QString() }; };
    host.endGame = [](QWidget&) { finished = true; };
    const QByteArray one = "rounds = [\"ribar/ribar.tavirna\"]\nteams = [\"Plavi\"]\n";
    QByteArray csv;
    {
        app::NightWindow night(this->night(one), host, key());
        night.start();
        QVERIFY(QTest::qWaitForWindowExposed(&night));
        playTurn(night, 0);
        QTRY_VERIFY(!night.board());
        csv = night.resultsCsv();
        QString asked, told;
        // What saving fails with is told, once the question has closed.
        std::optional<ModalAnswer<QMessageBox>> failed;
        const ModalAnswer<QMessageBox> answered([&](QMessageBox& box) {
            asked = box.text();
            if (saving == app::Saved::Failed)
                failed.emplace([&](QMessageBox& box) {
                    told = box.text();
                    box.accept();
                });
            QTest::mouseClick(buttonNamed(box, answer), Qt::LeftButton);
        });
        if (how == u"close") {
            QCOMPARE(night.close(), closed);
        }
        else {
            QTest::mouseClick(child<QPushButton>(night, "finish"), Qt::LeftButton);
            QCOMPARE(finished, closed);
        }
        QCOMPARE(asked, QStringLiteral("Rezultati nisu sacuvani u tabelu. Zatvoriti bez cuvanja?\n\nOstaju zapamceni, pa se prikazuju kad se kviz ponovo pokrene."));
        if (saving == app::Saved::Failed)
            QCOMPARE(told, QStringLiteral("Tabela ne moze da se sacuva: disk je pun"));
        QCOMPARE(bool(keptOf(key())), kept);
        // Saved, they may go without a question.
        if (!kept && how == u"close") {
            night.show();
            QVERIFY(night.close());
        }
    }
    if (!kept)
        return;
    // Kept, the night finished comes back as its results.
    std::unique_ptr<app::NightWindow> night;
    const QString asked = answered(QStringLiteral("Prikazi rezultate"), [&] { night = app::openNightWindow(this->night(one), key(), host); });
    QCOMPARE(asked, QStringLiteral("Kviz je zavrsen, a rezultati nisu sacuvani. Prikazati rezultate?\n\nPlavi 85 poena"));
    night->start();
    QVERIFY(QTest::qWaitForWindowExposed(night.get()));
    QVERIFY(!night->board());
    QCOMPARE(night->resultsCsv(), csv);
}

void NightTest::aKeepThatFailsIsToldBesideTheTeams()
{
    // Where the folder cannot be made, a file lying in its way.
    const QString folder = QFileInfo(app::keptNightPath(key())).path();
    QVERIFY(QDir(folder).removeRecursively());
    write(folder, "");
    app::NightWindow night(this->night(ribarThrice), {}, key());
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    const QLabel* fault = child<QLabel>(night, "keepFault");
    QVERIFY(fault->isVisible());
    QCOMPARE(fault->text(), QStringLiteral("Stanje kviza ne moze da se sacuva: folder %1 ne moze da se napravi").arg(QDir::toNativeSeparators(folder)));
    playTurn(night, 1);
    QVERIFY(fault->isVisible());
    QString asked;
    const ModalAnswer<QMessageBox> answered([&](QMessageBox& box) {
        asked = box.text();
        QTest::mouseClick(buttonNamed(box, QStringLiteral("Nastavi igru")), Qt::LeftButton);
    });
    QVERIFY(!night.close());
    QCOMPARE(asked, QStringLiteral("Kviz jos nije zavrsen. Prekinuti ga?\n\nStanje kviza nije sacuvano, pa se zatvaranjem gubi."));
    // The night goes on, and once it can be kept again, it is, and the line goes.
    QVERIFY(QFile::remove(folder));
    playTurn(night, 2);
    QVERIFY(!fault->isVisible());
    QCOMPARE(keptOf(key())->state, night.play().state());
}

// Three teams at one photograph: the second and the third see it under every cover, as the first
// did, whatever the first uncovered; between the turns, and while a right guess's message shows,
// nothing of the photograph or its answer is on the screen. The room sees both once the third
// has played.
void NightTest::everyTeamSeesARoundCoveredUntilItsTurn()
{
    app::NightWindow night(this->night(R"(rounds = ["ribar/ribar.tavirna", "baka/baka.tavirna"]
teams = ["A", "B", "C"]
every_team_every_round = true
)"));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    const QString ribar = folder.filePath(QStringLiteral("ribar/ribar.tavirna"));
    const qreal ratio = night.devicePixelRatioF();
    const QImage cover = layerImage(ribar, rules::Layer::Picture4, ratio);
    const QImage photo = layerImage(ribar, rules::Layer::Picture1, ratio);
    const QImage underTwo = layerImage(ribar, rules::Layer::Picture3, ratio);
    const QStringList answers { QStringLiteral("Čika Đura"), QStringLiteral("Cika Djura") };
    const QWidget& onBoard = night.board()->picture(rules::Layer::Picture1);
    const QRect picture(onBoard.mapTo(&night, QPoint(0, 0)), onBoard.size());
    const auto nothingOfTheRound = [&](const char* when) {
        QCOMPARE(answerShown(night, answers), QString());
        QVERIFY2(drawnShare(night, picture, photo) < 0.1, when);
        QVERIFY2(drawnShare(night, picture, underTwo) < 0.1, when);
        QVERIFY2(!child<QWidget>(night, "reveal")->isVisible(), when);
        QVERIFY(!child<QPushButton>(night, "pass")->isEnabled());
    };

    // A uncovers it all and guesses.
    QCOMPARE(drawnShare(night, picture, cover), 1.0);
    answer(button(night, "Command4"), QStringLiteral("štap"));
    answer(button(night, "Command3"), QStringLiteral("Dunav"));
    answer(button(night, "Command2"), QStringLiteral("som"));
    QCOMPARE(drawnShare(night, picture, photo), 1.0);
    {
        QString told;
        const ModalAnswer<QMessageBox> confirmed([&](QMessageBox& box) {
            told = box.text();
            QVERIFY(!night.board()->isVisible());
            QVERIFY(drawnShare(night, picture, photo) < 0.1);
            QTest::mouseClick(buttonNamed(box, QStringLiteral("U redu")), Qt::LeftButton);
        });
        answer(button(night, "Command1"), QStringLiteral("cika djura"));
        QCOMPARE(told, QStringLiteral("BRAVO! POGODAK! Osvojeno 50 poena"));
    }
    QTRY_VERIFY(child<QWidget>(night, "betweenTurns")->isVisible());
    QCOMPARE(textOf(night, "nextTeam"), QStringLiteral("Na potezu: B"));
    QCOMPARE(child<QWidget>(night, "betweenTurns")->accessibleName(), QStringLiteral("Na potezu: B"));
    QCOMPARE(textOf(night, "total1"), QStringLiteral("50"));
    nothingOfTheRound("after A's guess");

    // B's board, a new one, under every cover; B takes one off and passes.
    goOn(night, "begin", Qt::Key_Return);
    QCOMPARE(textOf(night, "currentTeam"), QStringLiteral("B"));
    QCOMPARE(textOf(night, "roundNumber"), QStringLiteral("Runda 1 od 2"));
    QCOMPARE(night.board()->scoreText(), u"");
    QCOMPARE(drawnShare(night, picture, cover), 1.0);
    answer(button(night, "Command4"), QStringLiteral("štap"));
    QCOMPARE(drawnShare(night, picture, underTwo), 1.0);
    QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
    QVERIFY(!night.board());
    QCOMPARE(textOf(night, "nextTeam"), QStringLiteral("Na potezu: C"));
    nothingOfTheRound("after B's pass");

    // C, the last, guesses under every cover: then the room sees it all.
    goOn(night, "begin", Qt::Key_Space);
    QCOMPARE(textOf(night, "currentTeam"), QStringLiteral("C"));
    QCOMPARE(drawnShare(night, picture, cover), 1.0);
    QCOMPARE(guessRight(night, QStringLiteral("Cika Djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
    auto* reveal = child<QWidget>(night, "reveal");
    QTRY_VERIFY(reveal->isVisible());
    QCOMPARE(textOf(night, "answer"), QStringLiteral("Čika Đura"));
    auto* revealed = child<QLabel>(night, "revealedPicture");
    QCOMPARE(drawnShare(*revealed, revealed->rect(), photo, 0), 1.0);
    QCOMPARE(textOf(night, "total3"), QStringLiteral("100"));

    goOn(night, "further", Qt::Key_Right);
    QCOMPARE(textOf(night, "currentTeam"), QStringLiteral("A"));
    QCOMPARE(textOf(night, "roundNumber"), QStringLiteral("Runda 2 od 2"));
    QCOMPARE(drawnShare(night, picture, layerImage(folder.filePath(QStringLiteral("baka/baka.tavirna")), rules::Layer::Picture4, ratio)), 1.0);
    QCOMPARE(night.play().totals(), (std::vector<int> { 50, 0, 100 }));
}

void NightTest::aRoundEndsWithItsAnswerShown_data()
{
    QTest::addColumn<bool>("guessed"); // else passed
    QTest::addColumn<int>("goneOnBy"); // a Qt::Key, or 0 for a click of "Dalje"
    QTest::newRow("a right guess, Dalje") << true << 0;
    QTest::newRow("a right guess, Return") << true << int(Qt::Key_Return);
    QTest::newRow("a pass, Dalje") << false << 0;
    QTest::newRow("a pass, Space") << false << int(Qt::Key_Space);
    // A presenter's remote.
    QTest::newRow("a pass, PageDown") << false << int(Qt::Key_PageDown);
    QTest::newRow("a right guess, Right") << true << int(Qt::Key_Right);
}

// A team to a round: each round's end shows the room its photograph and its answer, as large as
// the totals or larger and told to a screen reader, until the host goes on to the next turn.
void NightTest::aRoundEndsWithItsAnswerShown()
{
    QFETCH(bool, guessed);
    QFETCH(int, goneOnBy);
    app::NightWindow night(this->night("rounds = [\"ribar/ribar.tavirna\", \"baka/baka.tavirna\"]\nteams = [\"Plavi\", \"Crveni\"]\n"), {}, key());
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    if (guessed)
        QCOMPARE(guessRight(night, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
    else
        QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);

    auto* reveal = child<QWidget>(night, "reveal");
    QTRY_VERIFY(reveal->isVisible());
    QVERIFY(!night.board());
    const QLabel* answer = child<QLabel>(night, "answer");
    QVERIFY(answer->isVisible());
    QCOMPARE(answer->text(), QStringLiteral("Čika Đura"));
    QVERIFY(answer->font().pointSizeF() >= child<QLabel>(night, "total1")->font().pointSizeF());
    QVERIFY(answer->font().bold());
    auto* revealed = child<QLabel>(night, "revealedPicture");
    const QImage photo = layerImage(folder.filePath(QStringLiteral("ribar/ribar.tavirna")), rules::Layer::Picture1, night.devicePixelRatioF());
    QCOMPARE(drawnShare(*revealed, revealed->rect(), photo, 0), 1.0);
    QCOMPARE(QAccessible::queryAccessibleInterface(reveal)->text(QAccessible::Name), QStringLiteral("Odgovor: Čika Đura"));
    auto* further = child<QPushButton>(night, "further");
    QTRY_COMPARE(night.focusWidget(), further);
    QVERIFY(QAccessible::queryAccessibleInterface(further)->text(QAccessible::Description).contains(QStringLiteral("Čika Đura")));
    // The teams as the turn left them; no one passes a round that is over.
    QCOMPARE(textOf(night, "currentTeam"), QStringLiteral("Plavi"));
    QCOMPARE(textOf(night, "total1"), guessed ? QStringLiteral("100") : QStringLiteral("0"));
    QVERIFY(!child<QPushButton>(night, "pass")->isEnabled());
    QCOMPARE(keptOf(key())->state, night.play().state());

    goOn(night, "further", goneOnBy ? std::optional(Qt::Key(goneOnBy)) : std::nullopt);
    QVERIFY(night.board());
    QCOMPARE(textOf(night, "currentTeam"), QStringLiteral("Crveni"));
    QCOMPARE(textOf(night, "roundNumber"), QStringLiteral("Runda 2 od 2"));
    QVERIFY(night.board()->isLayerVisible(rules::Layer::Picture4));
    QVERIFY(child<QPushButton>(night, "pass")->isEnabled());
    QTRY_COMPARE(night.focusWidget(), button(night, "Command1"));

    // The last round's reveal comes before the results.
    QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
    QCOMPARE(textOf(night, "answer"), QStringLiteral("Баба Јованка"));
    QVERIFY(child<QWidget>(night, "reveal")->isVisible());
    goOn(night, "further");
    QVERIFY(child<QWidget>(night, "results")->isVisible());
}

// The reveal is no state of the night's: one stopped there goes on with the turn after it.
void NightTest::aNightStoppedAtARevealGoesOnWithTheNextTurn()
{
    {
        app::NightWindow night(this->night(ribarThrice), {}, key());
        night.start();
        QVERIFY(QTest::qWaitForWindowExposed(&night));
        QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
        QVERIFY(child<QWidget>(night, "reveal")->isVisible());
    }
    std::unique_ptr<app::NightWindow> night;
    answered(QStringLiteral("Nastavi"), [&] { night = app::openNightWindow(this->night(ribarThrice), key(), {}); });
    QVERIFY(night);
    night->start();
    QVERIFY(QTest::qWaitForWindowExposed(night.get()));
    QVERIFY(night->board());
    QVERIFY(!child<QWidget>(*night, "reveal")->isVisible());
    QCOMPARE(textOf(*night, "roundNumber"), QStringLiteral("Runda 2 od 3"));
    QCOMPARE(textOf(*night, "currentTeam"), QStringLiteral("Crveni"));
}

void NightTest::aWrongAnswerIsSignedAndHoldsNothingUp_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("typed"); // none: the prompt cancelled
    QTest::addColumn<bool>("marked");
    QTest::newRow("a question") << QStringLiteral("Command4") << QStringLiteral("mreza") << true;
    QTest::newRow("the guess") << QStringLiteral("Command1") << QStringLiteral("Pera") << true;
    QTest::newRow("the guess, a blank") << QStringLiteral("Command1") << QStringLiteral(" ") << true;
    QTest::newRow("cancelled") << QStringLiteral("Command4") << QString() << false;
    QTest::newRow("a right answer") << QStringLiteral("Command4") << QStringLiteral("štap") << false;
}

void NightTest::aWrongAnswerIsSignedAndHoldsNothingUp()
{
    QFETCH(QString, clicked);
    QFETCH(QString, typed);
    QFETCH(bool, marked);
    app::NightWindow night(this->night(ribarThrice));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    const QLabel* sign = child<QLabel>(night, "wrongAnswer");
    QVERIFY(!sign->isVisible());
    if (typed.isNull()) {
        const ModalAnswer<QInputDialog> cancelled([](QInputDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QTest::mouseClick(button(night, qPrintable(clicked)), Qt::LeftButton);
    }
    else {
        answer(button(night, qPrintable(clicked)), typed);
    }
    QCOMPARE(sign->isVisible(), marked);
    if (!marked)
        return;
    QCOMPARE(sign->text(), QStringLiteral("Netacno"));
    QVERIFY(!sign->isWindow());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Play goes on at once, and the board is as the rules leave it.
    QCOMPARE(night.board()->scoreText(), u"");
    QVERIFY(night.board()->isLayerVisible(rules::Layer::Picture4));
    answer(button(night, "Command3"), QStringLiteral("Dunav"));
    QCOMPARE(night.board()->scoreText(), u"5");
    // It goes by itself, or with the turn.
    if (clicked == u"Command4") {
        QTRY_VERIFY_WITH_TIMEOUT(!sign->isVisible(), int(scaledDeadline(std::chrono::seconds(10)).count()));
        QVERIFY(night.board());
    }
    else {
        QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
        QVERIFY(!sign->isVisible());
    }
}

// A turn's time is shown as it runs and tells the room when it has run out; the turn goes on
// until the host ends it, and the next turn, or the same one taken back, has its whole time.
void NightTest::aTurnsTimeRunsOutAndTheHostDecides()
{
    {
        app::NightWindow untimed(this->night(ribarThrice));
        QVERIFY(!child<QLabel>(untimed, "timeLeft")->isVisibleTo(&untimed));
    }
    app::NightWindow night(this->night(ribarThrice + "turn_seconds = 1\n"));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    const QLabel* clock = child<QLabel>(night, "timeLeft");
    QVERIFY(clock->isVisible());
    QCOMPARE(clock->text(), QStringLiteral("0:01"));
    QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(clock))->text(QAccessible::Name),
        QStringLiteral("Preostalo vreme: 1 sekunda"));
    const QColor usual = clock->palette().color(QPalette::WindowText);
    const board::Form1* board = night.board();
    QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("Vreme je isteklo!"), int(scaledDeadline(std::chrono::seconds(10)).count()));
    QVERIFY(clock->palette().color(QPalette::WindowText) != usual);
    QVERIFY(clock->font().pointSizeF() >= child<QLabel>(night, "total1")->font().pointSizeF());
    // Nothing more happens by itself: the same board plays on.
    QTest::qWait(300);
    QCOMPARE(night.board(), board);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    answer(button(night, "Command3"), QStringLiteral("Dunav"));
    QCOMPARE(night.board()->scoreText(), u"5");

    QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
    QCOMPARE(clock->text(), QString());
    goOn(night, "further");
    QCOMPARE(clock->text(), QStringLiteral("0:01"));
    QCOMPARE(clock->palette().color(QPalette::WindowText), usual);
    QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("Vreme je isteklo!"), int(scaledDeadline(std::chrono::seconds(10)).count()));
    QTest::mouseClick(child<QPushButton>(night, "undo"), Qt::LeftButton);
    QCOMPARE(textOf(night, "roundNumber"), QStringLiteral("Runda 1 od 3"));
    QCOMPARE(clock->text(), QStringLiteral("0:01"));
}

void NightTest::theHostTakesTurnsBack()
{
    app::NightWindow night(this->night(ribarThrice), {}, key());
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    auto* undo = child<QPushButton>(night, "undo");
    // Nothing to take back yet: the button is off and the key changes nothing.
    standsAt(night, key(), QStringLiteral("Runda 1 od 3"), QStringLiteral("Plavi"), { 0, 0 }, 0);
    const board::Form1* first = night.board();
    takeBackByKey(night);
    QCOMPARE(night.board(), first);

    // From the reveal after a right guess: the same turn again, the points gone.
    answer(button(night, "Command4"), QStringLiteral("štap"));
    QCOMPARE(guessRight(night, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 85 poena"));
    QTRY_VERIFY(child<QWidget>(night, "reveal")->isVisible());
    QVERIFY(undo->isEnabled());
    takeBackByKey(night);
    QVERIFY(!child<QWidget>(night, "reveal")->isVisible());
    standsAt(night, key(), QStringLiteral("Runda 1 od 3"), QStringLiteral("Plavi"), { 0, 0 }, 0);

    // From the reveal after a pass, by the button.
    playTurn(night, 0);
    QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
    QTRY_VERIFY(child<QWidget>(night, "reveal")->isVisible());
    QTest::mouseClick(undo, Qt::LeftButton);
    standsAt(night, key(), QStringLiteral("Runda 2 od 3"), QStringLiteral("Crveni"), { 85, 0 }, 1);

    // During a turn it takes back the one before, and again that before it.
    playTurn(night, 1);
    standsAt(night, key(), QStringLiteral("Runda 3 od 3"), QStringLiteral("Plavi"), { 85, 0 }, 2);
    takeBackByKey(night);
    standsAt(night, key(), QStringLiteral("Runda 2 od 3"), QStringLiteral("Crveni"), { 85, 0 }, 1);
    takeBackByKey(night);
    standsAt(night, key(), QStringLiteral("Runda 1 od 3"), QStringLiteral("Plavi"), { 0, 0 }, 0);

    // From the results the night is not over any more: its last turn is played again.
    for (int turn = 0; turn < 3; ++turn)
        playTurn(night, turn);
    QTRY_VERIFY(!night.board());
    QVERIFY(night.play().over());
    takeBackByKey(night);
    QVERIFY(!night.play().over());
    QVERIFY(!child<QWidget>(night, "results")->isVisible());
    standsAt(night, key(), QStringLiteral("Runda 3 od 3"), QStringLiteral("Plavi"), { 85, 0 }, 2);
    playTurn(night, 2);
    QTRY_VERIFY(!night.board());
    QVERIFY(night.resultsCsv().contains("Plavi,ukupno,185,"));
}

void NightTest::aTurnIsTakenBackFromBetweenTeams()
{
    app::NightWindow night(this->night(R"(rounds = ["ribar/ribar.tavirna"]
teams = ["A", "B"]
every_team_every_round = true
)"), {}, key());
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    QCOMPARE(guessRight(night, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
    QTRY_VERIFY(child<QWidget>(night, "betweenTurns")->isVisible());
    takeBackByKey(night);
    QVERIFY(!child<QWidget>(night, "betweenTurns")->isVisible());
    standsAt(night, key(), QStringLiteral("Runda 1 od 1"), QStringLiteral("A"), { 0, 0 }, 0);
}

void NightTest::resultsSavedThenTakenBackAreUnsaved()
{
    app::Host host;
    host.saveFile = [](QWidget&, const app::FileToSave&) { return app::Saved { app::Saved::Written, {} }; };
    app::NightWindow night(this->night(R"(rounds = ["ribar/ribar.tavirna"]
teams = ["A"]
)"), host, key());
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
    goOn(night, "further");
    QTest::mouseClick(child<QPushButton>(night, "saveResults"), Qt::LeftButton);
    QVERIFY(!keptOf(key()));
    takeBackByKey(night);
    standsAt(night, key(), QStringLiteral("Runda 1 od 1"), QStringLiteral("A"), { 0 }, 0);
    QCOMPARE(guessRight(night, QStringLiteral("cika djura")), QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
    goOn(night, "further");
    QTRY_VERIFY(!night.board());
    // The results now are not the ones saved: closing asks.
    QCOMPARE(answered(QStringLiteral("Nazad"), [&] { QVERIFY(!night.mayClose()); }),
        QStringLiteral("Rezultati nisu sacuvani u tabelu. Zatvoriti bez cuvanja?\n\nOstaju zapamceni, pa se prikazuju kad se kviz ponovo pokrene."));
}

void NightTest::aDisputedGuessIsAllowed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("questionFirst"); // question 1 answered right before the wrong guess
    QTest::addColumn<int>("points");
    QTest::addColumn<rules::Layer>("under");
    QTest::addColumn<QString>("next"); // the screen that follows
    QTest::newRow("every cover on") << ribarThrice << false << 100 << rules::Layer::Picture4 << QStringLiteral("reveal");
    QTest::newRow("after a question") << ribarThrice << true << 85 << rules::Layer::Picture3 << QStringLiteral("reveal");
    // The cover that the wrong guess cost is not held against it.
    QTest::newRow("the cost of a wrong guess") << QByteArray(R"(rounds = ["ribar/ribar.tavirna"]
teams = ["A", "B"]
every_team_every_round = true
wrong_guess_costs_a_cover = true
)") << true << 85 << rules::Layer::Picture3 << QStringLiteral("betweenTurns");
}

void NightTest::aDisputedGuessIsAllowed()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, questionFirst);
    QFETCH(int, points);
    QFETCH(rules::Layer, under);
    QFETCH(QString, next);
    app::NightWindow night(this->night(text), {}, key());
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    if (questionFirst)
        answer(button(night, "Command4"), QStringLiteral("štap"));
    answer(button(night, "Command1"), QStringLiteral("cika djra"));
    auto* allow = child<QPushButton>(night, "acceptGuess");
    QVERIFY(allow->isVisible());
    QTest::mouseClick(allow, Qt::LeftButton);
    QVERIFY(child<QWidget>(night, qPrintable(next))->isVisible());
    QVERIFY(!allow->isVisible());
    QCOMPARE(night.play().results().size(), std::size_t(1));
    QCOMPARE(night.play().results()[0].points, points);
    QCOMPARE(night.play().results()[0].guessedUnder, std::optional(under));
    QCOMPARE(textOf(night, "total1"), QString::number(points));
    QCOMPARE(keptOf(key())->state, night.play().state());
}

void NightTest::allowingIsOfferedOnlyAfterAWrongGuess()
{
    app::NightWindow night(this->night(ribarThrice));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    const auto* allow = child<QPushButton>(night, "acceptGuess");
    QVERIFY(!allow->isVisible());
    answer(button(night, "Command4"), QStringLiteral("mreza"));
    QVERIFY(!allow->isVisible());
    answer(button(night, "Command4"), QStringLiteral("štap"));
    QVERIFY(!allow->isVisible());
    answer(button(night, "Command1"), QStringLiteral("Pera"));
    QVERIFY(allow->isVisible());
    // Gone with the turn, and not there in the next.
    QTest::mouseClick(child<QPushButton>(night, "pass"), Qt::LeftButton);
    QVERIFY(!allow->isVisible());
    goOn(night, "further");
    QVERIFY(night.board());
    QVERIFY(!allow->isVisible());
    // A right guess after a wrong one leaves nothing to allow.
    answer(button(night, "Command1"), QStringLiteral("Pera"));
    QVERIFY(allow->isVisible());
    guessRight(night, QStringLiteral("cika djura"));
    QTRY_VERIFY(child<QWidget>(night, "reveal")->isVisible());
    QVERIFY(!allow->isVisible());
    QCOMPARE(night.play().results().back().points, 100);
}

void NightTest::aRemoteOnTheBoardAsksNoQuestion()
{
    app::NightWindow night(this->night(ribarThrice));
    night.start();
    QVERIFY(QTest::qWaitForWindowExposed(&night));
    night.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&night));
    QWidget* guess = button(night, "Command1");
    QCOMPARE(QApplication::focusWidget(), guess);
    for (const Qt::Key key : { Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Return, Qt::Key_Enter, Qt::Key_PageUp,
             Qt::Key_Left, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right }) {
        const QStringList opened = dialogsOpened([&] { QTest::keyClick(QApplication::focusWidget(), key); });
        QVERIFY2(opened.isEmpty(), qPrintable(opened.join(u'|')));
        QCOMPARE(QApplication::focusWidget(), guess);
    }
    // Space is a keyboard's press of the button it is on: the guess, never a question.
    const QStringList guessed = dialogsOpened([&] { QTest::mouseClick(guess, Qt::LeftButton); });
    QCOMPARE(guessed.size(), 1);
    night.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&night));
    QCOMPARE(QApplication::focusWidget(), guess);
    QCOMPARE(dialogsOpened([&] { QTest::keyClick(guess, Qt::Key_Space); }), guessed);
    QCOMPARE(night.board()->scoreText(), u"");
    QVERIFY(night.board()->isLayerVisible(rules::Layer::Picture4));
    QCOMPARE(night.play().state().played.size(), std::size_t(0));
}

QTEST_MAIN(NightTest)
#include "night_test.moc"
