// The editor of rounds driven with real events, as a teacher uses it: each field's problem shown
// as --check words it and cleared once the field is right; a round made from a photograph, saved
// through the file dialog, checked by --check and played in the game's own window to its end;
// and the teacher's changes asked about before a close or another round would lose them.
#include "app/editor.h"
#include "board/form1.h"
#include "commandline/commandline.h"
#include "files/round.h"
#include "hostile.h"
#include "player.h"

#include <QCheckBox>
#include <QDir>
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

class EditorTest;

namespace {

const QString question = QStringLiteral("Sacuvati izmene?");

// What sets aside what the editor shows, and what the teacher answers when asked about it.
enum class Action { Close, Open, Drop };
enum class Answer { Save, SaveCancelled, SaveFailed, Discard, Cancel };
using Edit = std::function<void(EditorTest&)>;

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The Form1 that "Probaj" opened, if one is shown.
board::Form1* trialWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<board::Form1*>(widget); form && form->isVisible())
            return form;
    }
    return nullptr;
}

// Chooses path in a file dialog as a user types it and presses Return.
void choose(QFileDialog& dialog, const QString& path)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

// The questions asked while it lives, each answered with Escape, for a test that expects none or
// one and must not hang on it.
class Questions {
public:
    Questions()
    {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
                asked << box->text();
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        poll_.start(std::chrono::milliseconds(10));
    }
    QStringList asked;

private:
    QTimer poll_;
};

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Edit)

class EditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        folder.emplace();
        QVERIFY(folder->isValid());
        editor = std::make_unique<app::Editor>();
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }
    void cleanup() { editor.reset(); }

    void eachFieldShowsItsProblemUntilItIsRight();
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
    template <typename T> T* child(const char* name) const
    {
        return editor->findChild<T*>(QString::fromUtf8(name));
    }
    QString problem(const char* field) const
    {
        return editor->findChild<QLabel*>(QString::fromUtf8(field) + QStringLiteral("Problem"))->text();
    }
    // Types the text into the field, key by key.
    void type(const char* field, const QString& text)
    {
        QWidget* edit = child<QWidget>(field);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    void typeLines(const char* field, const QStringList& lines)
    {
        QWidget* edit = child<QWidget>(field);
        edit->setFocus();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i)
                QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, lines[i]);
        }
    }
    // A whole round typed in, its photograph chosen.
    void fillRound()
    {
        const QString photo = folder->filePath(QStringLiteral("slika.jpg"));
        write(photo, hostile::jpeg(QSize(400, 300)));
        QVERIFY(editor->choosePhoto(photo));
        type("guessPrompt", QStringLiteral("Ko je na slici?"));
        typeLines("guessAnswers", { QStringLiteral("Drela Tomsetova"), QStringLiteral("drela tomsetova") });
        const char* prompts[] = { "question1Prompt", "question2Prompt", "question3Prompt" };
        const char* answers[] = { "question1Answers", "question2Answers", "question3Answers" };
        const QStringList said = { QStringLiteral("jedan"), QStringLiteral("dva"), QStringLiteral("tri") };
        for (int i = 0; i < 3; ++i) {
            type(prompts[i], QStringLiteral("Pitanje broj %1?").arg(i + 1));
            typeLines(answers[i], { said[i] });
        }
    }

    // Another round that can be played, its photograph beside it, for the editor to open.
    QString otherRound()
    {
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
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(path) });
        const QPoint where = editor->rect().center();
        // Qt delivers a drop only where the drag's entry was accepted.
        QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.get(), &dropped);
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
    QString shown(const char* field) const
    {
        return child<QLineEdit>(field)->text();
    }

    std::optional<QTemporaryDir> folder;
    std::unique_ptr<app::Editor> editor;
};

void EditorTest::eachFieldShowsItsProblemUntilItIsRight()
{
    QCOMPARE(child<QLabel>("photoProblem")->text(), QStringLiteral("izaberite fotografiju (JPEG ili PNG)"));
    QCOMPARE(problem("guessPrompt"), QStringLiteral("\"guess.prompt\" ne sme da bude prazan"));
    QCOMPARE(problem("guessAnswers"), QStringLiteral("\"guess.answers\" ne sme da bude prazna lista"));
    QCOMPARE(problem("question2Prompt"), QStringLiteral("\"question.prompt\" ne sme da bude prazan"));
    QCOMPARE(problem("question3Answers"), QStringLiteral("\"question.answers\" ne sme da bude prazna lista"));
    QVERIFY(!child<QPushButton>("saveButton")->isEnabled());
    QVERIFY(!child<QPushButton>("tryButton")->isEnabled());
    // A screen reader hears the problem with the field.
    QCOMPARE(child<QWidget>("guessPrompt")->accessibleDescription(), problem("guessPrompt"));

    type("guessPrompt", QStringLiteral("Ko je na slici?"));
    QCOMPARE(problem("guessPrompt"), QString());
    type("question2Prompt", QStringLiteral("   "));
    QCOMPARE(problem("question2Prompt"), QStringLiteral("\"question.prompt\" ne sme da bude samo od razmaka"));
    typeLines("question3Answers", { QStringLiteral("tri ") });
    QCOMPARE(problem("question3Answers"),
        QStringLiteral("upozorenje: odgovor \"tri \" pocinje ili se zavrsava razmakom, koji igrac tesko da ce otkucati"));

    const QString notAPhoto = folder->filePath(QStringLiteral("nije.jpg"));
    write(notAPhoto, "nije slika");
    QVERIFY(!editor->choosePhoto(notAPhoto));
    QVERIFY(child<QLabel>("photoProblem")->text().startsWith(notAPhoto + QStringLiteral(": ")));
}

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
    QTest::mouseClick(child<QCheckBox>("lenient"), Qt::LeftButton);
    QVERIFY(child<QPushButton>("saveButton")->isEnabled());

    const QString saved = folder->filePath(QStringLiteral("nova"));
    saveThroughFileDialog(child<QPushButton>("saveButton"), saved);
    const QString bundle = saved + QStringLiteral(".tavirna-paket");
    QVERIFY(QFile::exists(bundle));
    QCOMPARE(commandline::checkRound(bundle), 0);
    const auto opened = files::openRound(bundle);
    QVERIFY(opened.index() == 0);
    const auto& texts = std::get<files::OpenedRound>(opened).file->texts();
    QCOMPARE(QStringView(texts.questions[1].prompt), u"Pitanje broj 2?");
    QCOMPARE(texts.guessAnswers.size(), std::size_t(2));
    QVERIFY(texts.lenientAnswers);

    // Tried in the game's own window, played to its end as a player plays it; the editor stays.
    QTest::mouseClick(child<QPushButton>("tryButton"), Qt::LeftButton);
    board::Form1* form = trialWindow();
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const char* buttons[] = { "Command4", "Command3", "Command2" };
    const QStringList said = { QStringLiteral("JEDAN"), QStringLiteral("dva"), QStringLiteral(" tri") };
    for (int i = 0; i < answered; ++i) {
        const ModalAnswer<QInputDialog> typed([&](QInputDialog& dialog) {
            typeText(dialog.focusWidget(), said[i]);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form->findChild<QPushButton*>(QString::fromUtf8(buttons[i]))->click();
    }
    QString shown;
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
    QTRY_VERIFY(!trialWindow());
    QVERIFY(editor->isVisible());
}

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
        QVERIFY(QFile::link(folder->filePath(QStringLiteral("nikuda/nova")), bundle));
    }
    QVERIFY(editor->isWindowModified());

    const bool saving = answer == Answer::Save || answer == Answer::SaveCancelled || answer == Answer::SaveFailed;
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
    QCOMPARE(QFileInfo(bundle).isFile(), answer == Answer::Save);
    if (answer == Answer::Save) {
        const auto written = files::openRound(bundle);
        QVERIFY(written.index() == 0);
        QCOMPARE(QStringView(std::get<files::OpenedRound>(written).file->texts().guessPrompt), u"Ko je na slici?");
    }
    QVERIFY(answer == Answer::SaveFailed ? warned.startsWith(QStringLiteral("Runda ne moze da se sacuva.")) : warned.isEmpty());
    const bool wentOn = answer == Answer::Save || answer == Answer::Discard;
    if (action == Action::Close) {
        QCOMPARE(editor->isVisible(), !wentOn);
    }
    else {
        QCOMPARE(shown("guessPrompt"), wentOn ? QStringLiteral("Na slici je?") : QStringLiteral("Ko je na slici?"));
        QCOMPARE(editor->isWindowModified(), !wentOn);
    }
}

void EditorTest::askedOnlyWhereSomethingDiffers_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("asked");
    const auto opened = [](EditorTest& test) { QVERIFY(test.editor->open(test.otherRound())); };
    const auto saved = [](EditorTest& test) {
        test.fillRound();
        QVERIFY(test.editor->saveTo(test.folder->filePath(QStringLiteral("nova.tavirna-paket"))));
    };
    QTest::newRow("the empty form") << Edit([](EditorTest&) {}) << false;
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
    const Questions questions;
    edit(*this);
    // A photograph dropped is an edit, which asks nothing.
    QCOMPARE(questions.asked, QStringList());
    QCOMPARE(editor->isWindowModified(), asked);
    editor->close();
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

QTEST_MAIN(EditorTest)
#include "editor_test.moc"
