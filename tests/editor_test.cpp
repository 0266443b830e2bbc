// The editor of rounds driven with real events, as a teacher uses it: each field's problem told in
// a teacher's words once the field is left or the round is to be saved, and cleared once the
// field is right; a round made from a photograph, saved through the file dialog, checked by
// --check and played in the game's own window to its end; the teacher's changes asked about
// before a close or another round would lose them; the files' folders and names as a desktop
// program offers them; a round that does not read opened with what could be read; and the window
// inside the screen, whatever its size and scale (CTest runs it on the screens of laptops).
#include "app/editor.h"
#include "board/form1.h"
#include "commandline/commandline.h"
#include "files/bundle.h"
#include "files/round.h"
#include "hostile.h"
#include "player.h"

#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

// Drives a real app::Editor through clicks, keys, drops and modal dialogs, then judges the outcome
// by the texts of its labels, its window state and the files it wrote. Each table row gets a new
// temporary folder and a new editor from init(), and cleanup() destroys the editor, so no round or
// setting passes from one row to the next. Widgets are found by object name, and a field's problem
// label is that name with "Problem" added. A modal dialog blocks the click that raised it, so its
// answer must be installed before the click. Two rounds recur and are told apart by their guess
// prompt: "Ko je na slici?" from fillRound() and "Na slici je?" from otherRound().
class EditorTest;

namespace {

// Compared with a box's text to tell this question from a warning, so it must match the editor's
// wording to the letter.
const QString question = QStringLiteral("Sacuvati izmene?");

// What sets aside what the editor shows, and what the teacher answers when asked about it.
enum class Action { Close, Open, Drop };
// The first three all press Save and differ only afterwards: the file dialog is filled in,
// escaped, or filled in with a path that cannot be written. Only Save and Discard let the action
// go on.
enum class Answer { Save, SaveCancelled, SaveFailed, Discard, Cancel };
using Edit = std::function<void(EditorTest&)>;

// The Form1 that "Probaj" opened, if one is shown.
board::Form1* trialWindow()
{
    // Found among the application's top-level windows, as the test holds no pointer to it. Hidden
    // forms are passed over, so a window that is closed but not yet deleted counts as gone.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<board::Form1*>(widget); form && form->isVisible())
            return form;
    }
    return nullptr;
}

// Chooses path in a file dialog as a user types it and presses Return.
void choose(QFileDialog& dialog, const QString& path)
{
    // This is the object name inside Qt's own file dialog; a native dialog has no such child, and
    // the check below would fail.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A failed check in a helper or a lambda returns from that function alone: the failure is
    // recorded, and the calling test goes on.
    QVERIFY(name);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

// The questions asked while it lives, each answered with Escape, for a test that expects none or
// one and must not hang on it.
class Questions {
public:
    // A modal box runs an event loop of its own, in which this timer still fires; that is how a
    // box is answered while the click that opened it has not yet returned. Only message boxes are
    // seen: a file dialog needs a ModalAnswer.
    Questions()
    {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
                // Taken before the key is pressed, since Escape closes the box and its owner may
                // then destroy it.
                asked << box->text();
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        poll_.start(std::chrono::milliseconds(10));
    }
    // Texts in the order the boxes came up. An empty list after an action means that it asked
    // nothing.
    QStringList asked;

private:
    QTimer poll_;
};

} // namespace

// Table columns and QFETCH need these types known to Qt's meta-type system, and the macro has to
// stand outside any namespace. Edit takes an EditorTest by reference, for which the declaration at
// the top is enough.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Edit)

class EditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A home of the test's own, with the folders a desktop makes, where the dialogs first
        // open; and a working folder that no dialog may open in.
        QVERIFY(home.isValid() && working.isValid());
        // Done before the first editor exists, so that the standard folders resolve under the
        // temporary home. An XDG_CONFIG_HOME left over from the session could still lead Qt to the
        // real account's list of user folders.
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        // QStandardPaths only names the folders and does not make them; without them the test of
        // offered folders would skip itself.
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Pictures")) && QDir(home.path()).mkpath(QStringLiteral("Documents")));
        // Kept apart from the home, so that a dialog opening in the working folder by default can
        // be told from one opening in the user's pictures.
        QVERIFY(QDir::setCurrent(working.path()));
    }
    void init()
    {
        // Replacing the value deletes the previous row's folder, settings.ini included, so an
        // editor starts with no remembered folders. The editor that used it was already destroyed
        // in cleanup().
        folder.emplace();
        QVERIFY(folder->isValid());
        editor = newEditor();
        editor->show();
        // Focus and visibility are checked right after this, and they hold only once the window is
        // really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }
    // Destroyed and not closed: close() on a changed round would raise the question with nobody
    // left to answer it. Qt Test calls this after a failed row too.
    void cleanup() { editor.reset(); }

    // Qt Test pairs slots by name: the one ending in _data fills a table once, and its partner
    // then runs once for each row, with init() and cleanup() around each run. Renaming one without
    // the other breaks the pair.
    void eachFieldTellsItsProblemOnceLeft_data();
    void eachFieldTellsItsProblemOnceLeft();
    void everyProblemToldAtSaving();
    void windowFitsTheScreen();
    void foldersAndNamesOfferedAsADesktopDoes();
    void shortcutsAndTheTitle();
    void roundThatDoesNotReadOpensWithWhatCouldBeRead_data();
    void roundThatDoesNotReadOpensWithWhatCouldBeRead();
    void roundMadeSavedAndPlayed_data();
    void roundMadeSavedAndPlayed();
    void changesAskedAboutBeforeTheyAreSetAside_data();
    void changesAskedAboutBeforeTheyAreSetAside();
    void askedOnlyWhereSomethingDiffers_data();
    void askedOnlyWhereSomethingDiffers();
    void nothingAskedOfAnUntouchedEditor_data();
    void nothingAskedOfAnUntouchedEditor();
    void unfinishedRoundIsNotSavedFromTheQuestion();

private:
    // An editor whose settings are the test's own, in its folder, as another start of the program
    // would find them.
    std::unique_ptr<app::Editor> newEditor()
    {
        // The settings path is the only thing two editors of one test share, so calling this twice
        // stands for quitting the program and starting it again.
        return std::make_unique<app::Editor>(nullptr, folder->filePath(QStringLiteral("settings.ini")));
    }
    // Gives null where no child has both this name and this type, and most callers use the result
    // unchecked. The object names set by the editor are therefore part of what the tests rely on.
    template <typename T> T* child(const char* name) const
    {
        return editor->findChild<T*>(QString::fromUtf8(name));
    }
    QString problem(const char* field) const
    {
        // Reads the label's text whether or not it is visible; visibility is checked apart from
        // it.
        return editor->findChild<QLabel*>(QString::fromUtf8(field) + QStringLiteral("Problem"))->text();
    }
    // Types the text into the field, key by key.
    void type(const char* field, const QString& text)
    {
        // Adds to what the field holds and replaces nothing, since setFocus() without a reason
        // selects no text. Typing " i jos" after "Pitanje broj 1?" gives "Pitanje broj 1? i jos".
        QWidget* edit = child<QWidget>(field);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // One Return goes between two lines and none after the last, so two answers make two lines and
    // a single prompt never gets a Return. An empty list types nothing but still gives the field
    // the focus, which is how a row visits a field and leaves it empty.
    void typeLines(const char* field, const QStringList& lines)
    {
        QWidget* edit = child<QWidget>(field);
        edit->setFocus();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i)
                QTest::keyClick(edit, Qt::Key_Return);
            typeText(edit, lines[i]);
        }
    }
    // A whole round typed in, its photograph chosen.
    void fillRound()
    {
        // Fills in all that a round needs, so that it can be saved and tried. The fields must be
        // empty beforehand, as the typing adds to them.
        const QString photo = folder->filePath(QStringLiteral("slika.jpg"));
        write(photo, hostile::jpeg(QSize(400, 300)));
        QVERIFY(editor->choosePhoto(photo));
        type("guessPrompt", QStringLiteral("Ko je na slici?"));
        // Two spellings that differ only in case. roundMadeSavedAndPlayed() counts both in the
        // saved file and later types the second as the player's guess.
        typeLines("guessAnswers", { QStringLiteral("Drela Tomsetova"), QStringLiteral("drela tomsetova") });
        const char* prompts[] = { "question1Prompt", "question2Prompt", "question3Prompt" };
        const char* answers[] = { "question1Answers", "question2Answers", "question3Answers" };
        // Question 1 is answered by "jedan", 2 by "dva" and 3 by "tri"; the played game gives its
        // answers in this order.
        const QStringList said = { QStringLiteral("jedan"), QStringLiteral("dva"), QStringLiteral("tri") };
        for (int i = 0; i < 3; ++i) {
            type(prompts[i], QStringLiteral("Pitanje broj %1?").arg(i + 1));
            typeLines(answers[i], { said[i] });
        }
    }

    // Another round that can be played, its photograph beside it, for the editor to open.
    QString otherRound()
    {
        // A folder of its own, since the round names its photograph as photo.jpg and that is
        // looked for beside the round file. The tests of remembered folders also tell this one
        // from "slike".
        QDir(folder->path()).mkdir(QStringLiteral("druga"));
        // Of the board's shape, so that the editor stores it as it is when it is chosen again.
        write(folder->filePath(QStringLiteral("druga/photo.jpg")), hostile::jpeg(files::pictureSize));
        const QString round = folder->filePath(QStringLiteral("druga/druga.tavirna"));
        write(round, hostile::goodRound);
        return round;
    }
    // Drops the file on the editor, as from a file manager, and lets the editor take it over.
    void drop(const QString& path)
    {
        // The events keep only a pointer to this data, so it has to outlive both. sendEvent()
        // delivers at once, which makes a local variable enough.
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(path) });
        const QPoint where = editor->rect().center();
        // Qt delivers a drop only where the drag's entry was accepted.
        QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.get(), &dropped);
        // Work that the editor puts off until after the drop event runs here, so a caller can look
        // at the result as soon as drop() returns.
        QCoreApplication::processEvents();
    }
    // Closes the editor or replaces what it shows with the round, as the teacher does.
    void act(Action action, const QString& round)
    {
        switch (action) {
        case Action::Close:
            editor->close();
            break;
        case Action::Open:
            QTest::mouseClick(child<QPushButton>("openButton"), Qt::LeftButton);
            break;
        case Action::Drop:
            drop(round);
            break;
        }
    }
    // For the prompts only, which are line edits. The answers are QPlainTextEdit fields, for which
    // this lookup would give null.
    QString shown(const char* field) const
    {
        return child<QLineEdit>(field)->text();
    }

    QTemporaryDir home;
    QTemporaryDir working;
    // Optional so that init() can put a new folder in its place. It is declared before the editor,
    // so the editor is destroyed first, while its settings file still has a folder.
    std::optional<QTemporaryDir> folder;
    std::unique_ptr<app::Editor> editor;
};

// Each row names a field, the lines typed into it, whether the lenient box is ticked first, and
// the exact text expected once the field is left. An empty text means that no problem is told and
// the label stays hidden.
void EditorTest::eachFieldTellsItsProblemOnceLeft_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("lenient");
    QTest::addColumn<QString>("told");
    // The shared end of the warnings about a trailing blank. It starts with a space because it
    // follows the closing quotation mark.
    const QString blank = QStringLiteral(" se zavrsava razmakom, koji igrac tesko da ce otkucati");
    QTest::newRow("the guess's prompt left empty") << "guessPrompt" << QStringList() << false << "Upisite pitanje za pogodak";
    // Three blanks count as nothing typed and get the same message as an empty prompt.
    QTest::newRow("question 2 of blanks") << "question2Prompt" << QStringList { QStringLiteral("   ") } << false << "Upisite pitanje 2";
    QTest::newRow("question 3 left empty") << "question3Prompt" << QStringList() << false << "Upisite pitanje 3";
    QTest::newRow("no answer to the guess") << "guessAnswers" << QStringList() << false << "Dodajte bar jedan odgovor";
    // Two lines are typed, yet neither holds an answer, so the field is told of as if it were
    // empty and not warned about its blanks.
    QTest::newRow("answers of blank lines") << "question1Answers" << QStringList { QStringLiteral(" "), QStringLiteral("  ") } << false
                                            << "Dodajte bar jedan odgovor";
    // The warning quotes the answer at fault, here the second line, and keeps its blank inside the
    // quotation marks.
    QTest::newRow("an answer ending in a blank") << "question3Answers" << QStringList { QStringLiteral("jedan"), QStringLiteral("tri ") } << false
                                                 << QStringLiteral("Upozorenje: odgovor \"tri \"") + blank;
    QTest::newRow("an answer starting with a blank")
        << "question1Answers" << QStringList { QStringLiteral(" tri") } << false
        << "Upozorenje: odgovor \" tri\" pocinje razmakom, koji igrac tesko da ce otkucati";
    // Compared as a reader compares them, the blank counts: nothing to warn of.
    QTest::newRow("blanks under lenient answers") << "question3Answers" << QStringList { QStringLiteral(" tri ") } << true << "";
    // 60 letters and a blank are typed, 61 characters in all; the message quotes the first 40 and
    // three dots. The blank at the end is still warned of, although the quoted part no longer
    // shows it.
    QTest::newRow("a long answer, cut short") << "guessAnswers" << QStringList { QString(60, u'x') + u' ' } << false
                                              << QStringLiteral("Upozorenje: odgovor \"") + QString(40, u'x') + QStringLiteral("...\"") + blank;
    QTest::newRow("a right prompt") << "question1Prompt" << QStringList { QStringLiteral("Ko?") } << false << "";
    QTest::newRow("right answers") << "guessAnswers" << QStringList { QString::fromUtf8("Đorđe"), QStringLiteral("Djordje") } << false << "";
}

// Follows one field through its states: silent while it is typed in, told when the focus leaves,
// silent again as soon as the text is right. The label, its visibility and the accessible
// description have to change together.
void EditorTest::eachFieldTellsItsProblemOnceLeft()
{
    QFETCH(QString, field);
    QFETCH(QStringList, typed);
    QFETCH(bool, lenient);
    QFETCH(QString, told);
    const QByteArray name = field.toUtf8();
    const auto problemLabel = [&] { return editor->findChild<QLabel*>(field + QStringLiteral("Problem")); };
    // Nothing is told before anything is typed, nor of the photograph not yet chosen.
    for (QLabel* label : editor->findChildren<QLabel*>(QRegularExpression(QStringLiteral("Problem$")))) {
        QVERIFY2(label->text().isEmpty() && !label->isVisible(), qPrintable(label->objectName()));
    }
    if (lenient)
        QTest::mouseClick(child<QCheckBox>("lenient"), Qt::LeftButton);
    // Must come after the lenient box is clicked, so that the field typed in is the one that has
    // the focus when Tab is pressed.
    typeLines(name.constData(), typed);
    QWidget* edit = child<QWidget>(name.constData());
    QVERIFY(edit->hasFocus());
    // The field may already be wrong at this point, but a teacher still typing is not told so.
    QCOMPARE(problem(name.constData()), QString());
    // Left with Tab, as a teacher moves on.
    QTest::keyClick(edit, Qt::Key_Tab);
    // A plain text edit takes Tab as a character unless it is told otherwise, so this also proves
    // that the answer fields let the keyboard out.
    QVERIFY(!edit->hasFocus());
    QCOMPARE(problem(name.constData()), told);
    QCOMPARE(problemLabel()->isVisible(), !told.isEmpty());
    // A screen reader hears it with the field, and only then.
    QCOMPARE(edit->accessibleDescription(), told);
    // The next field, not left yet, tells nothing.
    QWidget* next = QApplication::focusWidget();
    if (next && next->inherits("QLineEdit"))
        QCOMPARE(next->accessibleDescription(), QString());
    if (told.isEmpty())
        return;
    // Put right, the field's problem is gone at once.
    edit->setFocus();
    // The two kinds of field share no base class with clear(), hence the two branches. Each then
    // gets a text with no fault, and the label is read while the field still has the focus.
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->clear();
        QTest::keyClicks(line, QStringLiteral("Gde?"));
    }
    else {
        static_cast<QPlainTextEdit*>(edit)->clear();
        QTest::keyClicks(edit, QStringLiteral("tri"));
    }
    QCOMPARE(problem(name.constData()), QString());
    QVERIFY(!problemLabel()->isVisible());
}

void EditorTest::everyProblemToldAtSaving()
{
    // One field right and one with a trailing blank, the rest untouched, so that a silent field, a
    // warned one and empty ones all appear after a single click.
    type("guessPrompt", QStringLiteral("Ko je na slici?"));
    typeLines("question3Answers", { QStringLiteral("tri ") });
    const Questions questions;
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
    // Nothing asked where to save a round that is not done; every field that is not says so.
    QCOMPARE(questions.asked, QStringList());
    QCOMPARE(child<QLabel>("photoProblem")->text(), QStringLiteral("Izaberite fotografiju"));
    // A right field stays silent even when saving goes over the whole form.
    QCOMPARE(problem("guessPrompt"), QString());
    QCOMPARE(problem("guessAnswers"), QStringLiteral("Dodajte bar jedan odgovor"));
    QCOMPARE(problem("question1Prompt"), QStringLiteral("Upisite pitanje 1"));
    QCOMPARE(problem("question2Prompt"), QStringLiteral("Upisite pitanje 2"));
    QCOMPARE(problem("question3Answers"),
        QStringLiteral("Upozorenje: odgovor \"tri \" se zavrsava razmakom, koji igrac tesko da ce otkucati"));
    QCOMPARE(child<QLabel>("status")->text(), QStringLiteral("Runda nije sacuvana: ispravite oznacena polja."));
    // The first to mend has the keyboard: the photograph's button, then, once it is chosen, the
    // first field with a fault.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("photoButton"));
    const QString photo = folder->filePath(QStringLiteral("slika.jpg"));
    write(photo, hostile::jpeg(QSize(400, 300)));
    QVERIFY(editor->choosePhoto(photo));
    // Checks that this one demand is gone and not that the label is empty, so another remark about
    // the chosen picture would not fail the test.
    QVERIFY(!child<QLabel>("photoProblem")->text().contains(QStringLiteral("Izaberite fotografiju")));
    QTest::mouseClick(child<QPushButton>("tryButton"), Qt::LeftButton);
    QVERIFY(!trialWindow());
    // The focus passes over the guess's prompt, which is right, and stops at its answers, the next
    // field in the form and still empty.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("guessAnswers"));
    QCOMPARE(child<QLabel>("status")->text(), QStringLiteral("Runda jos ne moze da se proba: ispravite oznacena polja."));

    const QString notAPhoto = folder->filePath(QStringLiteral("nije.jpg"));
    write(notAPhoto, "nije slika");
    // A file that is no picture is refused with false, and the label names it by its full path,
    // followed by the reason.
    QVERIFY(!editor->choosePhoto(notAPhoto));
    QVERIFY(child<QLabel>("photoProblem")->text().startsWith(notAPhoto + QStringLiteral(": ")));
}

void EditorTest::windowFitsTheScreen()
{
    // The available area leaves out panels and task bars, so it can be smaller than the screen
    // itself.
    const QRect area = editor->screen()->availableGeometry();
    const auto inside = [&](QWidget* widget, const QRect& within) {
        // Widgets lie in different parents, so their corners are brought to screen coordinates
        // before they are compared.
        const QRect at(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        return within.contains(at);
    };
    // Measures the frame, with title bar and borders, and prints its place and size on failure.
    // Run at the start, after a long warning and after a save, since either could have made the
    // window grow.
    const auto windowInside = [&] {
        QVERIFY2(area.contains(editor->frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(editor->frameGeometry().x()).arg(editor->frameGeometry().y())
                    .arg(editor->frameGeometry().width()).arg(editor->frameGeometry().height())));
    };
    windowInside();
    auto* scroll = child<QScrollArea>("form");
    QVERIFY(scroll);
    // Placed by its real size: where the screen has room for the whole form, it needs no scrolling.
    const int wanted = editor->sizeHint().height() + editor->frameGeometry().height() - editor->height();
    if (wanted <= area.height())
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
    else
        QCOMPARE(editor->frameGeometry().height(), area.height());
    // What is outside the form is always in sight: the save row, the menu, the status line.
    for (const char* name : { "openButton", "tryButton", "saveButton", "status" })
        QVERIFY2(inside(child<QWidget>(name), area) && child<QWidget>(name)->isVisible(), name);
    // Every control of the form comes into sight as the keyboard reaches it; its caption whole.
    child<QWidget>("photoButton")->setFocus();
    QSet<QWidget*> reached;
    // Tab goes round in a circle, so the walk ends at the first widget met twice; the limit of 40
    // steps bounds it in any case.
    for (int i = 0; i < 40 && !reached.contains(QApplication::focusWidget()); ++i) {
        QWidget* now = QApplication::focusWidget();
        reached << now;
        if (scroll->isAncestorOf(now)) {
            // A function and not a stored rectangle, because scrolling moves the widget while the
            // check below is being retried.
            const auto at = [now] { return QRect(now->mapToGlobal(QPoint(0, 0)), now->size()); };
            const auto seen = [scroll] { return QRect(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size()); };
            const auto where = [&] {
                const QRect a = at(), v = seen();
                return QStringLiteral("%1 at %2,%3 %4x%5, the view at %6,%7 %8x%9, scrolled %10 of %11, form %12").arg(now->objectName())
                    .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height()).arg(v.x()).arg(v.y()).arg(v.width()).arg(v.height())
                    .arg(scroll->verticalScrollBar()->value()).arg(scroll->verticalScrollBar()->maximum()).arg(scroll->widget()->height());
            };
            // Retried for a while, as the form may scroll only after the focus has moved and
            // events have run.
            QTRY_VERIFY2(seen().contains(at()), qPrintable(where()));
            QVERIFY2(area.contains(at()), qPrintable(now->objectName()));
        }
        QTest::keyClick(now, Qt::Key_Tab);
    }
    // Without this, a Tab chain that skipped controls or closed too early would pass, since the
    // loop checks only what it reaches.
    for (const char* name : { "photoButton", "guessPrompt", "guessAnswers", "question3Answers", "lenient", "saveButton" })
        QVERIFY2(reached.contains(child<QWidget>(name)), name);
    // A label with a buddy is the caption of a field. The others, such as the problem labels, may
    // wrap and are not measured.
    for (QLabel* caption : scroll->widget()->findChildren<QLabel*>()) {
        if (!caption->buddy())
            continue;
        // The ampersand marks a shortcut letter and is not drawn as itself, so it is taken out
        // before measuring. Each line is measured alone, because the widest one decides whether
        // the caption is cut off.
        for (const QString& line : caption->text().remove(u'&').split(u'\n'))
            QVERIFY2(caption->fontMetrics().horizontalAdvance(line) <= caption->contentsRect().width(), qPrintable(line));
    }
    for (QAbstractButton* button : editor->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(button->text()));
    }

    // A long warning wraps and widens nothing.
    const int width = editor->width();
    // 300 letters, a blank, 200 letters and a final blank: 502 characters on one line. Only the
    // last blank draws the warning; the one in the middle is part of the answer.
    typeLines("question3Answers", { QString(300, u'x') + QStringLiteral(" ") + QString(200, u'y') + u' ' });
    QTest::keyClick(child<QWidget>("question3Answers"), Qt::Key_Tab);
    QVERIFY(!problem("question3Answers").isEmpty());
    // Lets the layout take in the warning's new text before the width is read again.
    QCoreApplication::processEvents();
    QCOMPARE(editor->width(), width);
    windowInside();
    auto* warned = child<QLabel>("question3AnswersProblem");
    QVERIFY(warned->width() <= scroll->viewport()->width());

    // The save row reached by the mouse at every size: the round saved.
    child<QPlainTextEdit>("question3Answers")->clear();
    fillRound();
    // Given without a suffix; the check below shows that saving adds ".tavirna-paket".
    const QString saved = folder->filePath(QStringLiteral("na-ekranu"));
    saveThroughFileDialog(child<QPushButton>("saveButton"), saved);
    QCOMPARE(commandline::checkRound(saved + QStringLiteral(".tavirna-paket")), 0);
    windowInside();
}

void EditorTest::foldersAndNamesOfferedAsADesktopDoes()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(pictures).isDir() || !QFileInfo(documents).isDir())
        QSKIP("the user has no folder of pictures or documents here");
    // Both sides are brought to canonical form, as a temporary folder may be reached through a
    // symbolic link and the same place would then have two spellings.
    const auto in = [](const QFileDialog& dialog) { return QDir(dialog.directory()).canonicalPath(); };
    const auto canonical = [](const QString& path) { return QFileInfo(path).canonicalFilePath(); };
    QDir(folder->path()).mkdir(QStringLiteral("slike"));
    const QString photo = folder->filePath(QStringLiteral("slike/ribar.jpg"));
    // Of the board's shape, so that no frame is asked for.
    write(photo, hostile::jpeg(QSize(512, 345)));
    const QString round = otherRound();

    // The first time: the user's pictures and documents, never the working folder.
    {
        QString opened;
        const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) {
            // Read before the path is chosen, since choosing can change the dialog's folder and
            // closes it.
            opened = in(dialog);
            choose(dialog, photo);
        });
        QTest::mouseClick(child<QPushButton>("photoButton"), Qt::LeftButton);
        QCOMPARE(opened, canonical(pictures));
        QVERIFY(opened != QDir::current().canonicalPath());
    }
    {
        QString opened;
        // The photograph just chosen is an unsaved change, so opening a round asks about it as
        // well as for the file. Both answers have to be waiting before the single click.
        const ModalAnswer<QMessageBox> discarded([](QMessageBox& box) {
            QTest::mouseClick(buttonNamed(box, QStringLiteral("Ne cuvaj")), Qt::LeftButton);
        });
        const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) {
            opened = in(dialog);
            choose(dialog, round);
        });
        QTest::mouseClick(child<QPushButton>("openButton"), Qt::LeftButton);
        QCOMPARE(opened, canonical(documents));
    }
    QCOMPARE(shown("guessPrompt"), QStringLiteral("Na slici je?"));
    // An opened round file is saved as a round in one file, offered in its folder and by its name.
    {
        QString opened;
        QString name;
        const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) {
            opened = in(dialog);
            // Return is pressed on the name just as it is offered, so the file checked below is
            // the result of the editor's own suggestion: druga.tavirna becomes druga.tavirna-paket
            // in the same folder.
            name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
        });
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QCOMPARE(opened, canonical(folder->filePath(QStringLiteral("druga"))));
        QCOMPARE(name, QStringLiteral("druga.tavirna-paket"));
    }
    QCOMPARE(commandline::checkRound(folder->filePath(QStringLiteral("druga/druga.tavirna-paket"))), 0);

    // Another start of the editor opens where this one was last.
    editor = newEditor();
    editor->show();
    {
        QString opened;
        const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) {
            opened = in(dialog);
            // Only the folder matters here; Escape leaves the dialog without choosing a file.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(child<QPushButton>("photoButton"), Qt::LeftButton);
        QCOMPARE(opened, canonical(folder->filePath(QStringLiteral("slike"))));
    }
    {
        QString opened;
        const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) {
            opened = in(dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(child<QPushButton>("openButton"), Qt::LeftButton);
        QCOMPARE(opened, canonical(folder->filePath(QStringLiteral("druga"))));
    }
    // Kept in the editor's settings alone.
    const QSettings settings(folder->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // Three dialogs were used, for the photograph, for opening and for saving, yet only two keys
    // may be there. A further setting stored by the editor has to be counted here.
    QCOMPARE(settings.allKeys().size(), 2);
}

void EditorTest::shortcutsAndTheTitle()
{
    // A window's shortcuts are the active window's: the editor is active again once a dialog has
    // closed, as a window system makes it.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers with = Qt::ControlModifier) {
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor.get(), key, with);
    };
    // Qt shows an asterisk in place of [*] while the window is modified, but windowTitle() returns
    // the text with the mark still in it. The title therefore reads the same before and after an
    // edit, and the change is checked with isWindowModified().
    QCOMPARE(editor->windowTitle(), QStringLiteral("Nova runda[*] - Napravi rundu"));
    QVERIFY(!editor->isWindowModified());
    fillRound();
    QVERIFY(editor->isWindowModified());
    const QString first = folder->filePath(QStringLiteral("prva.tavirna-paket"));
    {
        const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) { choose(dialog, first); });
        press(Qt::Key_S);
    }
    QCOMPARE(editor->windowTitle(), QStringLiteral("prva.tavirna-paket[*] - Napravi rundu"));
    QCOMPARE(QFileInfo(editor->windowFilePath()).fileName(), QStringLiteral("prva.tavirna-paket"));
    QVERIFY(!editor->isWindowModified());
    // A word that the save is done, which a screen reader is told too.
    QVERIFY(child<QLabel>("status")->text().startsWith(QStringLiteral("Sacuvano u prva.tavirna-paket (")));

    // Ctrl+S again writes the same file, asking nothing.
    type("question1Prompt", QStringLiteral(" i jos"));
    // The save has made the saved text the new starting point, so a few more letters count as a
    // change again.
    QVERIFY(editor->isWindowModified());
    {
        const Questions questions;
        press(Qt::Key_S);
        QCOMPARE(questions.asked, QStringList());
    }
    QVERIFY(!editor->isWindowModified());
    const auto reread = files::openRound(first);
    // The result is a variant whose first alternative is the opened round. std::get on the other
    // one would throw, so the index is checked first.
    QVERIFY(reread.index() == 0);
    QCOMPARE(QStringView(std::get<files::OpenedRound>(reread).file->texts().questions[0].prompt), u"Pitanje broj 1? i jos");

    // Ctrl+Shift+S asks, offering the file's own folder and name, and before it replaces it.
    {
        QString name;
        QString replacing;
        // Accepting the name of a file that exists brings up a second modal box, so both answers
        // are installed before the shortcut is pressed.
        const ModalAnswer<QMessageBox> replaced([&](QMessageBox& box) {
            replacing = box.text();
            QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
        });
        const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name = edit->text();
            QTest::keyClick(edit, Qt::Key_Return);
        });
        press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // The full name is offered, suffix included, and accepted as it stands without a second
        // suffix being added.
        QCOMPARE(name, QStringLiteral("prva.tavirna-paket"));
        QVERIFY(replacing.contains(QStringLiteral("prva.tavirna-paket")));
    }
    QVERIFY(child<QLabel>("status")->text().startsWith(QStringLiteral("Sacuvano u prva.tavirna-paket (")));

    // Ctrl+N asks about changes first, then starts a new round; Ctrl+O opens one.
    type("guessPrompt", QStringLiteral("x"));
    {
        const ModalAnswer<QMessageBox> discarded([](QMessageBox& box) {
            QCOMPARE(box.text(), QStringLiteral("Sacuvati izmene?"));
            QTest::mouseClick(buttonNamed(box, QStringLiteral("Ne cuvaj")), Qt::LeftButton);
        });
        press(Qt::Key_N);
    }
    // A new round looks like an editor just started: empty, unmodified, and with nothing told of
    // fields that nobody has visited yet.
    QCOMPARE(shown("guessPrompt"), QString());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Nova runda[*] - Napravi rundu"));
    QVERIFY(!editor->isWindowModified());
    QCOMPARE(problem("guessPrompt"), QString());
    {
        const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) { choose(dialog, first); });
        press(Qt::Key_O);
    }
    // The "x" typed before Ctrl+N is missing, which shows that it was discarded and never reached
    // the file.
    QCOMPARE(shown("guessPrompt"), QStringLiteral("Ko je na slici?"));
    QCOMPARE(editor->windowTitle(), QStringLiteral("prva.tavirna-paket[*] - Napravi rundu"));
    // The menu names them all.
    QStringList named;
    // Every action counts, in menu order. One without a shortcut, a separator included, would add
    // an empty text and fail the comparison.
    for (QAction* action : editor->fileMenu()->actions())
        named << action->shortcut().toString();
    QCOMPARE(named, (QStringList { QStringLiteral("Ctrl+N"), QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+S"), QStringLiteral("Ctrl+Shift+S") }));
}

// Each row damages the good round in one way and gives a part of the warning expected, then the
// field that is left wanting and what is told there. The numbers between colons are line and
// column: in answers = "jedan" the value starts after ten characters, hence :7:11:.
void EditorTest::roundThatDoesNotReadOpensWithWhatCouldBeRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("bundled");
    QTest::addColumn<bool>("photo");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("fieldTold");
    QByteArray misspelt = hostile::goodRound;
    // Replaces nothing if the good round is ever worded differently. The file would then read
    // whole, and the test would stop at its check that the round is refused.
    misspelt.replace("prompt = \"Drugo?\"", "promt = \"Drugo?\"");
    QTest::newRow("a key misspelt") << misspelt << false << true
                                    << ":9:1: nepoznat kljuc \"promt\" u [[question]]" << "question2Prompt" << "Upisite pitanje 2";
    QTest::newRow("a key misspelt, in one file") << misspelt << true << true
                                                 << ":9:1: nepoznat kljuc \"promt\" u [[question]]" << "question2Prompt" << "Upisite pitanje 2";
    QByteArray noAnswers = hostile::goodRound;
    noAnswers.replace("answers = [\"jedan\"]", "answers = \"jedan\"");
    QTest::newRow("answers not a list") << noAnswers << false << true << ":7:11: \"question.answers\" mora da bude lista tekstova"
                                        << "question1Answers" << "Dodajte bar jedan odgovor";
    QByteArray twoQuestions = hostile::goodRound;
    // Cuts the text off at the heading of the third question. No single line is at fault then, so
    // the message expected carries no position.
    twoQuestions.truncate(twoQuestions.indexOf("[[question]]\nprompt = \"Trece?\""));
    QTest::newRow("a question missing") << twoQuestions << false << true << "runda mora da ima tacno tri pitanja"
                                        << "question3Prompt" << "Upisite pitanje 3";
    // The text itself is right here, so the guess's prompt is told nothing and only the
    // photograph's label speaks.
    QTest::newRow("the photograph missing") << hostile::goodRound << false << false << ":1:9: slika ne postoji: \"photo.jpg\""
                                            << "guessPrompt" << "";
}

void EditorTest::roundThatDoesNotReadOpensWithWhatCouldBeRead()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, bundled);
    QFETCH(bool, photo);
    QFETCH(QString, told);
    QFETCH(QString, field);
    QFETCH(QString, fieldTold);
    QString path = folder->filePath(QStringLiteral("runda.tavirna"));
    if (bundled) {
        path = folder->filePath(QStringLiteral("runda.tavirna-paket"));
        // The text has to name the picture as it is packed. Both names are nine characters long,
        // so no column shifts and the same message fits both forms of the file.
        text.replace("photo.jpg", "slika.jpg");
        write(path, files::makeBundle(text, QStringLiteral("slika.jpg"), hostile::jpeg()));
    }
    else {
        write(path, text);
        if (photo)
            write(folder->filePath(QStringLiteral("photo.jpg")), hostile::jpeg());
    }
    // Makes sure that the file really is refused by the checker, so that opening it below tests
    // what could be rescued.
    QVERIFY(commandline::checkRound(path) != 0);
    QString warned;
    {
        const ModalAnswer<QMessageBox> box([&](QMessageBox& shown) {
            warned = shown.text();
            QTest::keyClick(&shown, Qt::Key_Return);
        });
        // Returns true although the file has faults. The warning comes up during the call, so its
        // answer is already in place.
        QVERIFY(editor->open(path));
    }
    QVERIFY2(warned.startsWith(QStringLiteral("Runda nije procitana cela.")), qPrintable(warned));
    QVERIFY2(warned.contains(told), qPrintable(warned));
    // The rest is there, and what is missing is told at its field.
    QCOMPARE(shown("guessPrompt"), QStringLiteral("Na slici je?"));
    QCOMPARE(child<QPlainTextEdit>("question2Answers")->toPlainText(), QStringLiteral("dva"));
    QCOMPARE(problem(field.toUtf8().constData()), fieldTold);
    // The photograph's label is silent exactly when there is a picture to read.
    QCOMPARE(child<QLabel>("photoProblem")->text().isEmpty(), photo);
    // Counts as changed although nothing has been typed: the form holds only part of what is in
    // the file, and closing must not pass over that.
    QVERIFY(editor->isWindowModified());
    // Typing cannot supply a photograph, so the row without one ends here.
    if (!photo)
        return;
    // Mended and saved, it reads whole; a round in one file is saved where it was.
    for (QLabel* told : editor->findChildren<QLabel*>(QRegularExpression(QStringLiteral("Problem$")))) {
        if (told->text().isEmpty())
            continue;
        // Takes the seven letters of "Problem" off the label's name to get the field's, so
        // question2PromptProblem leads to question2Prompt. The photograph's label would lead to no
        // field, but it was found empty above.
        QWidget* edit = child<QWidget>(told->objectName().chopped(7).toUtf8().constData());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("Dopuna"));
    }
    if (bundled) {
        // No file dialog is answered here, because none may come up: the round already has a file
        // of the kind the editor writes.
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
    }
    else {
        // A .tavirna file is opened but not written back, so the mended round needs a place and a
        // name of its own.
        path = folder->filePath(QStringLiteral("runda.tavirna-paket"));
        saveThroughFileDialog(child<QPushButton>("saveButton"), path);
    }
    QVERIFY(!editor->isWindowModified());
    QCOMPARE(commandline::checkRound(path), 0);
}

// The points do not fall in equal steps: the first question costs 15, from 100 to 85, and the
// other two together 35, from 85 to 50. Multiplying the first step by three would give a wrong
// last row.
void EditorTest::roundMadeSavedAndPlayed_data()
{
    QTest::addColumn<int>("answered");
    QTest::addColumn<QString>("message");
    QTest::newRow("guessed at once") << 0 << "BRAVO! POGODAK! Osvojeno 100 poena";
    QTest::newRow("after one question") << 1 << "BRAVO! POGODAK! Osvojeno 85 poena";
    QTest::newRow("after all three") << 3 << "BRAVO! POGODAK! Osvojeno 50 poena";
}

void EditorTest::roundMadeSavedAndPlayed()
{
    QFETCH(int, answered);
    QFETCH(QString, message);
    fillRound();
    // Needed for the game below, where "JEDAN" and " tri" are to be taken for "jedan" and "tri".
    QTest::mouseClick(child<QCheckBox>("lenient"), Qt::LeftButton);
    QVERIFY(child<QPushButton>("saveButton")->isEnabled());

    const QString saved = folder->filePath(QStringLiteral("nova"));
    saveThroughFileDialog(child<QPushButton>("saveButton"), saved);
    const QString bundle = saved + QStringLiteral(".tavirna-paket");
    QVERIFY(QFile::exists(bundle));
    QCOMPARE(commandline::checkRound(bundle), 0);
    const auto opened = files::openRound(bundle);
    QVERIFY(opened.index() == 0);
    // Refers into the opened round, which must stay alive as long as the texts are read.
    const auto& texts = std::get<files::OpenedRound>(opened).file->texts();
    QCOMPARE(QStringView(texts.questions[1].prompt), u"Pitanje broj 2?");
    QCOMPARE(texts.guessAnswers.size(), std::size_t(2));
    QVERIFY(texts.lenientAnswers);

    // Tried in the game's own window, played to its end as a player plays it; the editor stays.
    QTest::mouseClick(child<QPushButton>("tryButton"), Qt::LeftButton);
    board::Form1* form = trialWindow();
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The buttons count downwards: Command4 asks question 1, Command3 question 2 and Command2
    // question 3. The answers in the next list are in the order of the questions.
    const char* buttons[] = { "Command4", "Command3", "Command2" };
    const QStringList said = { QStringLiteral("JEDAN"), QStringLiteral("dva"), QStringLiteral(" tri") };
    for (int i = 0; i < answered; ++i) {
        // Made anew for every question, as its dialog blocks the click below until the answer has
        // been typed.
        const ModalAnswer<QInputDialog> typed([&](QInputDialog& dialog) {
            typeText(dialog.focusWidget(), said[i]);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form->findChild<QPushButton*>(QString::fromUtf8(buttons[i]))->click();
    }
    QString shown;
    // One click on Command1 brings two dialogs in turn, first the guess and then the result, so
    // both answers are prepared before it.
    const ModalAnswer<QInputDialog> guessed([](QInputDialog& dialog) {
        typeText(dialog.focusWidget(), QStringLiteral("drela tomsetova"));
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    const ModalAnswer<QMessageBox> confirmed([&](QMessageBox& box) {
        shown = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    form->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QCOMPARE(shown, message);
    // Waits, as the game's window need not be gone at the moment the result is confirmed.
    QTRY_VERIFY(!trialWindow());
    QVERIFY(editor->isVisible());
}

// Crosses three actions with five answers, which gives 15 rows with names such as "closed, saved".
void EditorTest::changesAskedAboutBeforeTheyAreSetAside_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Answer>("answer");
    const std::pair<Action, const char*> actions[] = {
        { Action::Close, "closed" },
        { Action::Open, "another round opened" },
        { Action::Drop, "another round dropped" },
    };
    const std::pair<Answer, const char*> answers[] = {
        { Answer::Save, "saved" },
        { Answer::SaveCancelled, "its save cancelled" },
        { Answer::SaveFailed, "its save failed" },
        { Answer::Discard, "not saved" },
        { Answer::Cancel, "cancelled" },
    };
    for (const auto& [action, done] : actions) {
        for (const auto& [answer, said] : answers)
            QTest::addRow("%s, %s", done, said) << action << answer;
    }
}

void EditorTest::changesAskedAboutBeforeTheyAreSetAside()
{
    QFETCH(Action, action);
    QFETCH(Answer, answer);
    fillRound();
    const QString other = otherRound();
    const QString saved = folder->filePath(QStringLiteral("nova"));
    const QString bundle = saved + QStringLiteral(".tavirna-paket");
    // A link to nothing where the file would be, which no save writes through: the save fails.
    if (answer == Answer::SaveFailed) {
#ifndef Q_OS_UNIX
        QSKIP("a link of Windows is a file of its own");
#endif
        // The link points into a folder that does not exist. It is not a regular file either, so
        // the check after the action still finds no saved round there.
        QVERIFY(QFile::link(folder->filePath(QStringLiteral("nikuda/nova")), bundle));
    }
    QVERIFY(editor->isWindowModified());

    const bool saving = answer == Answer::Save || answer == Answer::SaveCancelled || answer == Answer::SaveFailed;
    // Serves both file dialogs and tells them apart by their mode: one that opens gets the other
    // round, one that saves gets the new name or Escape.
    const auto files = [&](QFileDialog& dialog) {
        if (dialog.acceptMode() == QFileDialog::AcceptOpen)
            choose(dialog, other);
        else if (answer == Answer::SaveCancelled)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            choose(dialog, saved);
    };
    QString asked;
    QString warned;
    // Serves the question and the warning of a failed save, told apart by their text. Each is kept
    // in its own variable, so the end of the test can tell whether each came up.
    const auto boxes = [&](QMessageBox& box) {
        if (box.text() != question) {
            warned = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
            return;
        }
        asked = box.text();
        QAbstractButton* discard = buttonNamed(box, QStringLiteral("Ne cuvaj"));
        QVERIFY(buttonNamed(box, QStringLiteral("Sacuvaj")) && discard && buttonNamed(box, QStringLiteral("Otkazi")));
        // Save is the default, Escape cancels.
        if (answer == Answer::Discard)
            QTest::mouseClick(discard, Qt::LeftButton);
        else
            QTest::keyClick(&box, saving ? Qt::Key_Return : Qt::Key_Escape);
    };
    // Optional, so that each is installed only in the rows that call for it and still lives until
    // the end of the test.
    std::optional<ModalAnswer<QFileDialog>> opened;
    std::optional<ModalAnswer<QFileDialog>> whereToSave;
    std::optional<ModalAnswer<QMessageBox>> warning;
    const ModalAnswer<QMessageBox> answered(boxes);
    if (action == Action::Open)
        opened.emplace(files);
    if (saving)
        whereToSave.emplace(files);
    if (answer == Answer::SaveFailed)
        warning.emplace(boxes);
    act(action, other);

    QCOMPARE(asked, question);
    // Only a completed save may leave a file behind; a cancelled or failed one leaves nothing at
    // that name.
    QCOMPARE(QFileInfo(bundle).isFile(), answer == Answer::Save);
    if (answer == Answer::Save) {
        const auto written = files::openRound(bundle);
        QVERIFY(written.index() == 0);
        QCOMPARE(QStringView(std::get<files::OpenedRound>(written).file->texts().guessPrompt), u"Ko je na slici?");
    }
    QVERIFY(answer == Answer::SaveFailed ? warned.startsWith(QStringLiteral("Runda ne moze da se sacuva.")) : warned.isEmpty());
    // A cancelled or failed save stops the action just as Cancel does, since going on would lose
    // the work the teacher wanted to keep.
    const bool wentOn = answer == Answer::Save || answer == Answer::Discard;
    if (action == Action::Close) {
        QCOMPARE(editor->isVisible(), !wentOn);
    }
    else {
        // The guess's prompt shows which round the form holds. The other round arrives unmodified,
        // while the one that stayed still has its changes.
        QCOMPARE(shown("guessPrompt"), wentOn ? QStringLiteral("Na slici je?") : QStringLiteral("Ko je na slici?"));
        QCOMPARE(editor->isWindowModified(), !wentOn);
    }
}

// Each row carries a function that edits the form, and whether closing must ask afterwards. The
// functions run long after this one has returned, so they capture the two helpers by value.
void EditorTest::askedOnlyWhereSomethingDiffers_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("asked");
    const auto opened = [](EditorTest& test) { QVERIFY(test.editor->open(test.otherRound())); };
    // Saves straight to a path, with no dialog to answer.
    const auto saved = [](EditorTest& test) {
        test.fillRound();
        QVERIFY(test.editor->saveTo(test.folder->filePath(QStringLiteral("nova.tavirna-paket"))));
    };
    QTest::newRow("the empty form") << Edit([](EditorTest&) {}) << false;
    // The form ends up as it began, so nothing may be asked. A mere mark that some key had been
    // pressed would fail this row.
    QTest::newRow("a letter typed and deleted") << Edit([](EditorTest& test) {
        test.type("question2Prompt", QStringLiteral("x"));
        QTest::keyClick(test.child<QWidget>("question2Prompt"), Qt::Key_Backspace);
    }) << false;
    QTest::newRow("the lenient box ticked and unticked") << Edit([](EditorTest& test) {
        QTest::mouseClick(test.child<QCheckBox>("lenient"), Qt::LeftButton);
        QTest::mouseClick(test.child<QCheckBox>("lenient"), Qt::LeftButton);
    }) << false;
    QTest::newRow("a round opened") << Edit(opened) << false;
    QTest::newRow("an opened round's photograph chosen again") << Edit([=](EditorTest& test) {
        opened(test);
        QVERIFY(test.editor->choosePhoto(test.folder->filePath(QStringLiteral("druga/photo.jpg"))));
    }) << false;
    QTest::newRow("a round made and saved") << Edit(saved) << false;
    QTest::newRow("a prompt typed") << Edit([](EditorTest& test) { test.type("guessPrompt", QStringLiteral("Ko?")); }) << true;
    QTest::newRow("the lenient box ticked") << Edit([](EditorTest& test) {
        QTest::mouseClick(test.child<QCheckBox>("lenient"), Qt::LeftButton);
    }) << true;
    QTest::newRow("an answer typed into an opened round") << Edit([=](EditorTest& test) {
        opened(test);
        test.typeLines("question3Answers", { QStringLiteral("x") });
    }) << true;
    QTest::newRow("another photograph dropped on an opened round") << Edit([=](EditorTest& test) {
        opened(test);
        const QString photo = test.folder->filePath(QStringLiteral("druga.png"));
        write(photo, hostile::png());
        test.drop(photo);
    }) << true;
    // A refused picture leaves the round's own photograph in place, so the round is the same as
    // the one opened.
    QTest::newRow("an opened round's photograph kept when one that is none is chosen") << Edit([=](EditorTest& test) {
        opened(test);
        const QString notAPhoto = test.folder->filePath(QStringLiteral("nije.jpg"));
        write(notAPhoto, "nije slika");
        QVERIFY(!test.editor->choosePhoto(notAPhoto));
    }) << false;
    QTest::newRow("a letter typed after the save") << Edit([=](EditorTest& test) {
        saved(test);
        test.type("question1Prompt", QStringLiteral("x"));
    }) << true;
}

void EditorTest::askedOnlyWhereSomethingDiffers()
{
    QFETCH(Edit, edit);
    QFETCH(bool, asked);
    // In place before the edit runs, so a box raised by the edit itself is caught and does not
    // block the test.
    const Questions questions;
    edit(*this);
    // A photograph dropped is an edit, which asks nothing.
    QCOMPARE(questions.asked, QStringList());
    QCOMPARE(editor->isWindowModified(), asked);
    editor->close();
    // Closing a changed round asks exactly once. Escape then cancels the close, which is why the
    // editor is still visible in just those rows.
    QCOMPARE(questions.asked, asked ? QStringList { question } : QStringList());
    QCOMPARE(editor->isVisible(), asked);
}

void EditorTest::nothingAskedOfAnUntouchedEditor_data()
{
    QTest::addColumn<Action>("action");
    QTest::newRow("closed") << Action::Close;
    QTest::newRow("another round opened") << Action::Open;
    QTest::newRow("another round dropped") << Action::Drop;
}

// The same three actions as in the test of changes, on a form nobody has touched: each goes
// straight through, and the poller records any box that comes up.
void EditorTest::nothingAskedOfAnUntouchedEditor()
{
    QFETCH(Action, action);
    const QString other = otherRound();
    const Questions questions;
    std::optional<ModalAnswer<QFileDialog>> opened;
    if (action == Action::Open)
        opened.emplace([&](QFileDialog& dialog) { choose(dialog, other); });
    act(action, other);
    QCOMPARE(questions.asked, QStringList());
    if (action == Action::Close)
        QVERIFY(!editor->isVisible());
    else
        QCOMPARE(shown("guessPrompt"), QStringLiteral("Na slici je?"));
}

void EditorTest::unfinishedRoundIsNotSavedFromTheQuestion()
{
    type("guessPrompt", QStringLiteral("Ko je na slici?"));
    // Starts as true, so the test also fails if the question never appears.
    bool savable = true;
    const ModalAnswer<QMessageBox> answered([&](QMessageBox& box) {
        QAbstractButton* save = buttonNamed(box, QStringLiteral("Sacuvaj"));
        QVERIFY(save);
        savable = save->isEnabled();
        // Return keeps the work where it cannot be saved.
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QVERIFY(!editor->close());
    QVERIFY(!savable);
    QVERIFY(editor->isVisible());
    QCOMPARE(shown("guessPrompt"), QStringLiteral("Ko je na slici?"));
}

// Supplies main() with a QApplication and runs the slots. As the class with Q_OBJECT is declared
// in a .cpp file, its generated code has to be included after it.
QTEST_MAIN(EditorTest)
#include "editor_test.moc"
