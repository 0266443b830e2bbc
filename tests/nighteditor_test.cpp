// The editor of nights driven with real events, as a teacher makes a night: rounds added as files
// and made on the spot in the editor of rounds, moved and taken out, teams and options set and
// checked with the rules' own words, the night saved as one file through the file dialog; that
// file checked by --check and played in the game's night window to its results; opened again as
// it was saved, and a night of separate files opened too; and the teacher's changes asked about
// before a close would lose them.
#include "app/editor.h"
#include "app/nighteditor.h"
#include "app/nightwindow.h"
#include "app/start.h"
#include "board/form1.h"
#include "commandline/commandline.h"
#include "files/night.h"
#include "files/nightbundle.h"
#include "player.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString examples = QStringLiteral(TAVIRNA_EXAMPLES);

// What the command line wrote, as a console window would show it.
QString toldOnOutput, toldOnError;

bool toConsole(app::Stream stream, const QString& text)
{
    (stream == app::Stream::Output ? toldOnOutput : toldOnError) += text;
    return true;
}

template <typename T> T* child(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromUtf8(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

QStringList roundsShown(const QWidget& editor)
{
    QStringList names;
    const auto* list = child<QListWidget>(editor, "rounds");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Selects the round in the list as the teacher does, clicking it.
void select(QWidget& editor, int row)
{
    auto* list = child<QListWidget>(editor, "rounds");
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
}

void click(QWidget& editor, const char* name)
{
    auto* button = child<QPushButton>(editor, name);
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Ticks the box or takes its tick off, clicking the box itself as the teacher does.
void tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

// Answers the prompt that the click opens with what the player types.
void answer(QPushButton* button, const QString& typed)
{
    const ModalAnswer<QInputDialog> prompt([&](QInputDialog& dialog) {
        typeText(dialog.focusWidget(), typed);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class NightEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        app::setUpApplication();
        QVERIFY(folder.isValid());
        for (const char* name : { "ribar", "baka" }) {
            const QDir from(examples + u'/' + QString::fromUtf8(name));
            QVERIFY(QDir(folder.path()).mkpath(QString::fromUtf8(name)));
            for (const QString& file : from.entryList(QDir::Files))
                QVERIFY(QFile::copy(
                    from.filePath(file), folder.filePath(QString::fromUtf8(name) + u'/' + file)));
        }
        QVERIFY(QFile::copy(examples + QStringLiteral("/petak.tavirna-kviz"),
            folder.filePath(QStringLiteral("petak.tavirna-kviz"))));
        QCOMPARE(commandline::packRound(folder.filePath(QStringLiteral("baka/baka.tavirna")),
                     folder.filePath(QStringLiteral("baka.tavirna-paket"))),
            0);
    }

    void nightMadeSavedCheckedAndPlayed();
    void aSavedNightOpensAsItWasSaved();
    void aNightOfSeparateFilesOpens();
    void changesAreAskedAboutBeforeAClose();
    void aRoundThatCannotBeAddedIsTold();
    void theEditorOfRoundsOpensTheNightEditor();
    void roundsAndNightsDroppedOnIt();

private:
    // The night that nightMadeSavedCheckedAndPlayed saves.
    QString saved() const { return folder.filePath(QStringLiteral("petak.tavirna-kviz-paket")); }
    QTemporaryDir folder;
};

void NightEditorTest::nightMadeSavedCheckedAndPlayed()
{
    app::NightEditor editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* problem = child<QLabel>(editor, "problem");
    auto* save = child<QPushButton>(editor, "saveButton");
    QCOMPARE(problem->text(), QStringLiteral("Dodajte bar jednu rundu"));
    QVERIFY(!save->isEnabled());
    QVERIFY(!editor.isWindowModified());

    // Two rounds as files: a round's file and a round in one file.
    QVERIFY(editor.addRounds({ folder.filePath(QStringLiteral("ribar/ribar.tavirna")),
        folder.filePath(QStringLiteral("baka.tavirna-paket")) }));
    QCOMPARE(
        roundsShown(editor), (QStringList { QStringLiteral("ribar"), QStringLiteral("baka") }));
    QCOMPARE(problem->text(), QString());
    QVERIFY(editor.isWindowModified());

    // Three teams for two rounds, each taking a round in turn: one team would never play.
    auto* teams = child<QPlainTextEdit>(editor, "teams");
    teams->setFocus();
    QTest::keyClicks(teams, QStringLiteral("Plavi"));
    QTest::keyClick(teams, Qt::Key_Return);
    QTest::keyClicks(teams, QStringLiteral("Crveni"));
    QTest::keyClick(teams, Qt::Key_Return);
    QTest::keyClicks(teams, QStringLiteral("plavi"));
    QCOMPARE(problem->text(), QStringLiteral("tim \"plavi\" je zadat dva puta"));
    QVERIFY(!save->isEnabled());
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(teams, Qt::Key_Backspace);
    QTest::keyClicks(teams, QStringLiteral("Zeleni"));
    QCOMPARE(problem->text(),
        QStringLiteral("kviz ima 2 runde za 3 tima, a svaki tim mora da igra bar jednom: upisite "
                       "najvise 2 tima"));
    QVERIFY(!save->isEnabled());
    // Every team playing every round gives each a turn; so does a team less.
    auto* everyTeam = child<QCheckBox>(editor, "everyTeamEveryRound");
    tick(everyTeam);
    QVERIFY(everyTeam->isChecked());
    QCOMPARE(problem->text(), QString());
    tick(everyTeam);
    QVERIFY(!everyTeam->isChecked());
    QVERIFY(!problem->text().isEmpty());
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(teams, Qt::Key_Backspace);
    QCOMPARE(problem->text(), QString());
    QVERIFY(save->isEnabled());

    // A round made on the spot in the editor of rounds joins the night once it is saved there.
    click(editor, "newRound");
    app::Editor* rounds = editor.roundEditor();
    QVERIFY(rounds);
    QVERIFY(QTest::qWaitForWindowExposed(rounds));
    QVERIFY(rounds->open(folder.filePath(QStringLiteral("ribar/ribar.tavirna"))));
    QVERIFY(rounds->saveTo(folder.filePath(QStringLiteral("nova.tavirna-paket"))));
    QCOMPARE(roundsShown(editor),
        (QStringList { QStringLiteral("ribar"), QStringLiteral("baka"), QStringLiteral("nova") }));
    // Saved there again, changed, it is the same round of the night, changed too.
    QCOMPARE(child<QListWidget>(editor, "rounds")->item(2)->toolTip(),
        QStringLiteral("Ko peca na slici?"));
    QVERIFY(rounds->open(folder.filePath(QStringLiteral("baka/baka.tavirna"))));
    QVERIFY(rounds->saveTo(folder.filePath(QStringLiteral("nova.tavirna-paket"))));
    QCOMPARE(roundsShown(editor),
        (QStringList { QStringLiteral("ribar"), QStringLiteral("baka"), QStringLiteral("nova") }));
    QCOMPARE(child<QListWidget>(editor, "rounds")->item(2)->toolTip(),
        QStringLiteral("Ко је на слици?"));
    QVERIFY(rounds->open(folder.filePath(QStringLiteral("ribar/ribar.tavirna"))));
    QVERIFY(rounds->saveTo(folder.filePath(QStringLiteral("nova.tavirna-paket"))));
    QCOMPARE(roundsShown(editor).size(), 3);
    rounds->close();

    // Moved up from the end, and the first taken out.
    select(editor, 2);
    QVERIFY(!child<QPushButton>(editor, "down")->isEnabled());
    click(editor, "up");
    QCOMPARE(roundsShown(editor),
        (QStringList { QStringLiteral("ribar"), QStringLiteral("nova"), QStringLiteral("baka") }));
    select(editor, 0);
    QVERIFY(!child<QPushButton>(editor, "up")->isEnabled());
    click(editor, "remove");
    QCOMPARE(roundsShown(editor), (QStringList { QStringLiteral("nova"), QStringLiteral("baka") }));
    // And moved down and back up with the keyboard's mnemonics.
    select(editor, 0);
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(editor.focusWidget(), Qt::Key_D, Qt::AltModifier);
    // (A mnemonic clicks its button as the eye sees it, a moment later.)
    QTRY_COMPARE(
        roundsShown(editor), (QStringList { QStringLiteral("baka"), QStringLiteral("nova") }));
    QTest::keyClick(editor.focusWidget(), Qt::Key_G, Qt::AltModifier);
    QTRY_COMPARE(
        roundsShown(editor), (QStringList { QStringLiteral("nova"), QStringLiteral("baka") }));

    // A wrong guess costs a cover, and a turn has 90 seconds.
    tick(child<QCheckBox>(editor, "wrongGuessCostsACover"));
    auto* seconds = child<QSpinBox>(editor, "turnSeconds");
    QCOMPARE(seconds->text(), QStringLiteral("bez ogranicenja"));
    seconds->setFocus();
    QTest::keyClick(seconds, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(seconds, QStringLiteral("90"));
    QCOMPARE(seconds->value(), 90);

    saveThroughFileDialog(save, folder.filePath(QStringLiteral("petak")));
    QVERIFY(QFile::exists(saved()));
    QCOMPARE(child<QLabel>(editor, "status")->text(),
        QStringLiteral("Kviz je sacuvan: petak.tavirna-kviz-paket"));
    QCOMPARE(editor.windowTitle(), QStringLiteral("petak.tavirna-kviz-paket - Napravi kviz[*]"));
    QVERIFY(!editor.isWindowModified());

    // --check lists its rounds, inside the one file, and the night, with the system's separators.
    app::Host host;
    host.toConsole = toConsole;
    toldOnOutput.clear();
    toldOnError.clear();
    QCOMPARE(commandline::checkRounds({ saved() }, commandline::Console(host)), 0);
    QCOMPARE(toldOnError, QString());
    const QStringList lines = toldOnOutput.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith(QDir::toNativeSeparators(saved()
                 + QStringLiteral("/01 nova.tavirna-paket: runda je ispravna: slika 1600 x 1200"))),
        qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QDir::toNativeSeparators(saved()
                 + QStringLiteral("/02 baka.tavirna-paket: runda je ispravna: slika 1000 x 1250"))),
        qPrintable(lines[1]));
    QCOMPARE(lines[2], QDir::toNativeSeparators(saved()) + QStringLiteral(": kviz je ispravan: 2 runde, 2 tima, 90 sekundi za potez"));

    // Played in the game's night window to its results: Plavi guess the first round at once,
    // Crveni pass the second.
    auto opened = files::openNight(saved());
    QVERIFY2(opened.index() == 0, opened.index() == 1 ? qPrintable(std::get<QString>(opened)) : "");
    files::Night night = std::get<files::Night>(std::move(opened));
    QCOMPARE(night.name, QStringLiteral("petak"));
    QCOMPARE(night.teams, (std::vector<std::u16string> { u"Plavi", u"Crveni" }));
    QCOMPARE(night.order, rules::TurnOrder::RoundPerTeam);
    QCOMPARE(night.wrongGuess, rules::WrongGuess::CostsACover);
    QCOMPARE(night.turnSeconds, 90);
    app::NightWindow window(std::move(night));
    window.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(child<QLabel>(window, "currentTeam")->text(), QStringLiteral("Plavi"));
    QString message;
    {
        const ModalAnswer<QMessageBox> confirmed([&](QMessageBox& box) {
            message = box.text();
            QTest::mouseClick(buttonNamed(box, QStringLiteral("U redu")), Qt::LeftButton);
        });
        answer(window.board()->findChild<QPushButton*>(QStringLiteral("Command1")),
            QStringLiteral("cika djura"));
    }
    QCOMPARE(message, QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
    QTRY_VERIFY(child<QPushButton>(window, "further")->isVisible());
    QTest::mouseClick(child<QPushButton>(window, "further"), Qt::LeftButton);
    QTRY_COMPARE(child<QLabel>(window, "currentTeam")->text(), QStringLiteral("Crveni"));
    QTest::mouseClick(child<QPushButton>(window, "pass"), Qt::LeftButton);
    QTRY_VERIFY(child<QPushButton>(window, "further")->isVisible());
    QTest::mouseClick(child<QPushButton>(window, "further"), Qt::LeftButton);
    QTRY_VERIFY(!window.board());
    QCOMPARE(child<QLabel>(window, "winner")->text(), QStringLiteral("Pobednik: Plavi, 100 poena"));
    QVERIFY(child<QTableView>(window, "resultsTable")->isVisible());
    QCOMPARE(window.play().results().size(), std::size_t(2));
}

void NightEditorTest::aSavedNightOpensAsItWasSaved()
{
    QVERIFY2(QFile::exists(saved()), "made by nightMadeSavedCheckedAndPlayed");
    app::NightEditor editor;
    editor.show();
    QVERIFY(editor.open(saved()));
    QCOMPARE(roundsShown(editor), (QStringList { QStringLiteral("nova"), QStringLiteral("baka") }));
    QCOMPARE(
        child<QPlainTextEdit>(editor, "teams")->toPlainText(), QStringLiteral("Plavi\nCrveni"));
    QVERIFY(!child<QCheckBox>(editor, "everyTeamEveryRound")->isChecked());
    QVERIFY(child<QCheckBox>(editor, "wrongGuessCostsACover")->isChecked());
    QCOMPARE(child<QSpinBox>(editor, "turnSeconds")->value(), 90);
    QVERIFY(!editor.isWindowModified());
    QCOMPARE(editor.windowTitle(), QStringLiteral("petak.tavirna-kviz-paket - Napravi kviz[*]"));

    // Saved again unchanged, it holds the same: the night's text and each round's text and
    // photograph, byte for byte (the zips' times aside).
    const QString again = folder.filePath(QStringLiteral("opet.tavirna-kviz-paket"));
    QVERIFY(editor.saveTo(again));
    const auto held = [](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArrayList();
        const auto read = files::readNightBundle(file.readAll());
        if (read.index() != 0)
            return QByteArrayList();
        const auto& bundle = std::get<files::NightBundle>(read);
        QByteArrayList all { bundle.night };
        for (const files::ZipEntryRead& round : bundle.rounds) {
            const auto inside = files::readBundle(round.bytes);
            if (inside.index() != 0)
                return QByteArrayList();
            all << round.name << std::get<files::Bundle>(inside).round
                << std::get<files::Bundle>(inside).photo;
        }
        return all;
    };
    QCOMPARE(held(again).size(), 7);
    QCOMPARE(held(again), held(saved()));
}

void NightEditorTest::aNightOfSeparateFilesOpens()
{
    app::NightEditor editor;
    editor.show();
    QVERIFY(editor.open(folder.filePath(QStringLiteral("petak.tavirna-kviz"))));
    QCOMPARE(
        roundsShown(editor), (QStringList { QStringLiteral("ribar"), QStringLiteral("baka") }));
    QCOMPARE(
        child<QPlainTextEdit>(editor, "teams")->toPlainText(), QStringLiteral("Plavi\nCrveni"));
    // It is saved anew as one file; the night's own file is left as it is.
    QCOMPARE(editor.windowTitle(), QStringLiteral("Napravi kviz[*]"));
    const QString one = folder.filePath(QStringLiteral("petak-jedna.tavirna-kviz-paket"));
    QVERIFY(editor.saveTo(one));
    QCOMPARE(commandline::checkNight(one), 0);
    QCOMPARE(commandline::checkNight(folder.filePath(QStringLiteral("petak.tavirna-kviz"))), 0);

    // --check names a night's rounds as the night was named, not by their canonical paths, with
    // the system's separators.
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    app::Host host;
    host.toConsole = toConsole;
    for (const QString& night :
        { QStringLiteral("petak.tavirna-kviz"), QStringLiteral("./petak.tavirna-kviz") }) {
        toldOnOutput.clear();
        QCOMPARE(commandline::checkNight(night, commandline::Console(host)), 0);
        const QString folderAsGiven = night.startsWith(u'.') ? QStringLiteral("./") : QString();
        const QStringList lines = toldOnOutput.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith(QDir::toNativeSeparators(
                     folderAsGiven + QStringLiteral("ribar/ribar.tavirna: runda je ispravna"))),
            qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(QDir::toNativeSeparators(
                     folderAsGiven + QStringLiteral("baka/baka.tavirna: runda je ispravna"))),
            qPrintable(lines[1]));
    }
    QVERIFY(QDir::setCurrent(current));
}

void NightEditorTest::changesAreAskedAboutBeforeAClose()
{
    auto editor = std::make_unique<app::NightEditor>();
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    // Untouched, it closes unasked.
    QVERIFY(editor->close());
    editor->show();
    QVERIFY(editor->addRounds({ folder.filePath(QStringLiteral("ribar/ribar.tavirna")) }));
    QString asked;
    {
        const ModalAnswer<QMessageBox> cancelled([&](QMessageBox& box) {
            asked = box.text();
            QTest::mouseClick(buttonNamed(box, QStringLiteral("Otkazi")), Qt::LeftButton);
        });
        QVERIFY(!editor->close());
    }
    QCOMPARE(asked, QStringLiteral("Sacuvati izmene kviza?"));
    QVERIFY(editor->isVisible());
    // Opening another night asks too; Save there saves through the dialog, then opens it.
    const QString first = folder.filePath(QStringLiteral("prvi.tavirna-kviz-paket"));
    {
        const ModalAnswer<QMessageBox> saving([&](QMessageBox& box) {
            QTest::mouseClick(buttonNamed(box, QStringLiteral("Sacuvaj")), Qt::LeftButton);
        });
        const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(first);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QVERIFY(editor->open(folder.filePath(QStringLiteral("petak.tavirna-kviz"))));
    }
    QVERIFY(QFile::exists(first));
    QCOMPARE(
        roundsShown(*editor), (QStringList { QStringLiteral("ribar"), QStringLiteral("baka") }));
    click(*editor, "remove");
    {
        const ModalAnswer<QMessageBox> discarded([&](QMessageBox& box) {
            QTest::mouseClick(buttonNamed(box, QStringLiteral("Ne cuvaj")), Qt::LeftButton);
        });
        QVERIFY(editor->close());
    }
}

void NightEditorTest::aRoundThatCannotBeAddedIsTold()
{
    app::NightEditor editor;
    editor.show();
    const QString broken = folder.filePath(QStringLiteral("pokvarena.tavirna"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("photo = \"nema.jpg\"\n");
    file.close();
    QString told;
    {
        const ModalAnswer<QMessageBox> warned([&](QMessageBox& box) {
            told = box.text();
            box.accept();
        });
        QVERIFY(
            !editor.addRounds({ folder.filePath(QStringLiteral("ribar/ribar.tavirna")), broken }));
    }
    QVERIFY2(told.startsWith(QStringLiteral("Ova runda ne moze da se doda.\n\n") + broken + u':'),
        qPrintable(told));
    QCOMPARE(roundsShown(editor), QStringList { QStringLiteral("ribar") });
}

void NightEditorTest::theEditorOfRoundsOpensTheNightEditor()
{
    app::Editor rounds;
    rounds.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rounds));
    click(rounds, "nightButton");
    const auto shown = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* night = qobject_cast<app::NightEditor*>(window); night && night->isVisible())
                return night;
        return static_cast<app::NightEditor*>(nullptr);
    };
    QPointer<app::NightEditor> night = shown();
    QVERIFY(night);
    QVERIFY(QTest::qWaitForWindowExposed(night));
    QCOMPARE(night->windowTitle(), QStringLiteral("Napravi kviz[*]"));
    // Closed, it goes with its window.
    QVERIFY(night->close());
    QTRY_VERIFY(!night);
}

namespace {

// Drops the files on the editor, as from a file manager.
void drop(QWidget& editor, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint where = editor.rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&editor, &dropped);
}

} // namespace

void NightEditorTest::roundsAndNightsDroppedOnIt()
{
    app::NightEditor editor;
    editor.show();
    drop(editor,
        { folder.filePath(QStringLiteral("baka.tavirna-paket")),
            folder.filePath(QStringLiteral("ribar/ribar.tavirna")) });
    QTRY_COMPARE(
        roundsShown(editor), (QStringList { QStringLiteral("baka"), QStringLiteral("ribar") }));
    // A night dropped replaces the rounds, once the changes are let go.
    {
        const ModalAnswer<QMessageBox> discarded([&](QMessageBox& box) {
            QTest::mouseClick(buttonNamed(box, QStringLiteral("Ne cuvaj")), Qt::LeftButton);
        });
        drop(editor, { folder.filePath(QStringLiteral("petak.tavirna-kviz")) });
        QTRY_COMPARE(
            child<QPlainTextEdit>(editor, "teams")->toPlainText(), QStringLiteral("Plavi\nCrveni"));
    }
    QCOMPARE(
        roundsShown(editor), (QStringList { QStringLiteral("ribar"), QStringLiteral("baka") }));
    QVERIFY(!editor.isWindowModified());
}

QTEST_MAIN(NightEditorTest)
#include "nighteditor_test.moc"
