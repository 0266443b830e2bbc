// The editor of rounds driven with real events, as a teacher uses it: each field's problem shown
// as --check words it and cleared once the field is right; a round made from a photograph, saved
// through the file dialog, checked by --check and played in the game's own window to its end.
#include "app/editor.h"
#include "board/form1.h"
#include "commandline/commandline.h"
#include "files/round.h"
#include "hostile.h"
#include "player.h"

#include <QCheckBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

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

} // namespace

class EditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(folder.isValid());
        editor = std::make_unique<app::Editor>();
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }
    void cleanup() { editor.reset(); }

    void eachFieldShowsItsProblemUntilItIsRight();
    void roundMadeSavedAndPlayed_data();
    void roundMadeSavedAndPlayed();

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
        const QString photo = folder.filePath(QStringLiteral("slika.jpg"));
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

    QTemporaryDir folder;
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

    const QString notAPhoto = folder.filePath(QStringLiteral("nije.jpg"));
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

    const QString saved = folder.filePath(QStringLiteral("nova"));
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

QTEST_MAIN(EditorTest)
#include "editor_test.moc"
