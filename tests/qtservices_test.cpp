// The real Qt dialogs and program end, answered as a player would, on the offscreen platform.
#include "player.h"
#include "qtservices/qtservices.h"
#include "qtservices/qttext.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <QScopeGuard>
#include <memory>
#include <optional>

using qtservices::QtServices;

// These tests call the services as the game does and play the user's part from a ModalAnswer set
// up beforehand, since the calls block until their dialog closes. Every test gets a new parent
// window from init(). Prompts and message boxes installed in place of Qt's are shared by the whole
// program, so a test that installs one takes it away again, also when it fails.
class QtServicesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Made anew for each data row too, so a resized or destroyed window does not reach the
        // next row.
        window = std::make_unique<QWidget>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Harmless after the test that has already destroyed the window itself, as resetting an empty
    // pointer does nothing.
    void cleanup() { window.reset(); }

    void promptShowsTitleAndPromptWithAnEmptyField();
    void promptReturnsWhatWasConfirmed_data();
    void promptReturnsWhatWasConfirmed();
    void promptAnswersEmptyWhenItsWindowGoesAway();
    void aLongPromptIsWrappedToItsWindow_data();
    void aLongPromptIsWrappedToItsWindow();
    void messageBoxHasTitleTextAndOnlyAnOkButton_data();
    void messageBoxHasTitleTextAndOnlyAnOkButton();
    void endProgramStopsTheEventLoopWithStatusZero();
    void endProgramDoesWhatTheStartUpGave();
    void dialogsAreInTheTypeTheWindowGives_data();
    void dialogsAreInTheTypeTheWindowGives();
    void anInstalledPromptAsksInsteadOfQtsDialog();
    void aQuestionAnswersWithTheButtonGiven_data();
    void aQuestionAnswersWithTheButtonGiven();
    void anInstalledMessageBoxShowsEveryMessage();

private:
    std::unique_ptr<QWidget> window;
};

void QtServicesTest::promptShowsTitleAndPromptWithAnEmptyField()
{
    QtServices services(window.get());
    const ModalAnswer<QInputDialog> answer([&](QInputDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Tavirna melskost"));
        QCOMPARE(dialog.labelText(), QStringLiteral("Na slici je?"));
        QCOMPARE(dialog.inputMode(), QInputDialog::TextInput);
        QCOMPARE(dialog.textEchoMode(), QLineEdit::Normal);
        auto* field = dialog.findChild<QLineEdit*>();
        QVERIFY(field);
        QCOMPARE(field->text(), QString());
        // The field has the focus from the start, so a player can type without clicking into it.
        QCOMPARE(dialog.focusWidget(), field);
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.parentWidget(), window.get());
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        // The exact set is compared, so a further button would fail the test.
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // In Serbian, as every text the player sees; Return is still the first one's.
        QCOMPARE(buttonNamed(dialog, QStringLiteral("U redu")), buttons->button(QDialogButtonBox::Ok));
        QCOMPARE(buttonNamed(dialog, QStringLiteral("Otkazi")), buttons->button(QDialogButtonBox::Cancel));
        // As the default button, OK is what Return presses while the field has the focus.
        QVERIFY(buttons->button(QDialogButtonBox::Ok)->isDefault());
        // The dialog must be closed by the answer, or ModalAnswer fails the test for leaving it
        // open.
        dialog.reject();
    });
    services.prompt(u"Na slici je?", u"Tavirna melskost");
}

// The ways in which a player closes a dialog. The message box has no cancel button, so its table
// leaves CancelButton out.
enum class Close { OkButton, ReturnKey, CancelButton, EscapeKey };

void QtServicesTest::promptReturnsWhatWasConfirmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Close>("close");
    QTest::addColumn<QString>("returned");

    QTest::newRow("U redu") << "Drela Tomsetova" << Close::OkButton << "Drela Tomsetova";
    QTest::newRow("Return") << "drela tomsetova" << Close::ReturnKey << "drela tomsetova";
    // Blanks at the ends and doubled ones inside must come back untouched: the answer is neither
    // trimmed nor simplified.
    QTest::newRow("blanks kept") << " Drela  Tomsetova " << Close::OkButton << " Drela  Tomsetova ";
    // These letters are single characters already, so composing leaves them as they are.
    // typeText() sends them as the text of an unknown key.
    QTest::newRow("letters beyond ASCII")
        << QStringLiteral("Sertali\u0107 \u0160") << Close::OkButton
        << QStringLiteral("Sertali\u0107 \u0160");
    // C and the combining mark U+030C are typed as two keys and come back as the one letter
    // U+010C, so the answer is one character shorter than what was typed.
    QTest::newRow("a letter and its mark, composed")
        << QStringLiteral("C\u030Cika \u0110ura") << Close::ReturnKey
        << QStringLiteral("\u010Cika \u0110ura");
    // A confirmed empty field and a cancelled prompt give the same empty answer, so a caller
    // cannot tell them apart.
    QTest::newRow("nothing typed") << "" << Close::OkButton << "";
    // Text typed before a cancel is dropped, and the next row expects the same of Escape.
    QTest::newRow("Otkazi") << "Drela Tomsetova" << Close::CancelButton << "";
    QTest::newRow("Escape") << "Drela Tomsetova" << Close::EscapeKey << "";
}

void QtServicesTest::promptReturnsWhatWasConfirmed()
{
    QFETCH(QString, typed);
    QFETCH(Close, close);
    QFETCH(QString, returned);

    QtServices services(window.get());
    const ModalAnswer<QInputDialog> answer([&](QInputDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>();
        // Typed key by key and not set on the field, so the text goes through the same input
        // handling as a player's.
        typeText(field, typed);
        switch (close) {
        case Close::OkButton:
            QTest::mouseClick(buttonNamed(dialog, QStringLiteral("U redu")), Qt::LeftButton);
            break;
        case Close::ReturnKey:
            // The key goes to the field, where the focus is, and reaches the default button from
            // there.
            QTest::keyClick(field, Qt::Key_Return);
            break;
        case Close::CancelButton:
            QTest::mouseClick(buttonNamed(dialog, QStringLiteral("Otkazi")), Qt::LeftButton);
            break;
        case Close::EscapeKey:
            QTest::keyClick(field, Qt::Key_Escape);
            break;
        }
    });
    // The answer above runs during this call. prompt() returns a std::u16string, so the expected
    // text is converted to match.
    QCOMPARE(services.prompt(u"Na slici je?", u"Tavirna melskost"), returned.toStdU16String());
}

void QtServicesTest::aLongPromptIsWrappedToItsWindow_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::newRow("short") << QStringLiteral("Ko je najbolji Srpski teniser?");
    QTest::newRow("130 characters")
        << QStringLiteral("Koji je srpski teniser osvojio najvise turnira u jednoj sezoni, i u kom "
                          "gradu je odigrao svoje prvo finale pred domacom publikom?");
}

void QtServicesTest::aLongPromptIsWrappedToItsWindow()
{
    QFETCH(QString, prompt);
    // The parent's width is the limit that the dialog is measured against, so it is fixed before
    // the prompt opens.
    window->resize(521, 525);
    QtServices services(window.get());
    const ModalAnswer<QInputDialog> answer([&](QInputDialog& dialog) {
        // Both widths include the window frame. On failure the dialog's actual width is printed.
        QVERIFY2(dialog.frameGeometry().width() <= window->frameGeometry().width(),
            qPrintable(QString::number(dialog.frameGeometry().width())));
        QCOMPARE(dialog.labelText(), prompt);
        // A short one is laid out on one line as before.
        const auto* label = dialog.findChild<QLabel*>();
        // The short prompt has 30 characters, so no wrapping is expected; the long one is well
        // over 60 and must wrap.
        QCOMPARE(label->wordWrap(), prompt.size() > 60);
        dialog.reject();
    });
    services.prompt(qtservices::toText(prompt), u"Tavirna melskost");
}

void QtServicesTest::promptAnswersEmptyWhenItsWindowGoesAway()
{
    QtServices services(window.get());
    // The dialog is destroyed while this answer is still running. ModalAnswer holds it through a
    // QPointer, which turns null, and so does not touch it afterwards.
    const ModalAnswer<QInputDialog> answer([&](QInputDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(), QStringLiteral("Drela Tomsetova"));
        window.reset(); // takes the dialog with it
    });
    // The text was typed but never confirmed, so it must not come back.
    QCOMPARE(services.prompt(u"Na slici je?", u"Tavirna melskost"), std::u16string());
}

void QtServicesTest::messageBoxHasTitleTextAndOnlyAnOkButton_data()
{
    QTest::addColumn<Close>("close");
    QTest::newRow("U redu") << Close::OkButton;
    QTest::newRow("Return") << Close::ReturnKey;
    QTest::newRow("Escape") << Close::EscapeKey;
}

void QtServicesTest::messageBoxHasTitleTextAndOnlyAnOkButton()
{
    QFETCH(Close, close);
    QtServices services(window.get());
    bool closed = false;
    const ModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("Tavirna melskost"));
        QCOMPARE(box.text(), QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
        QCOMPARE(box.icon(), QMessageBox::NoIcon);
        // Checked beside icon(), because a box can also carry a picture of its own with no
        // standard icon set.
        QVERIFY(box.iconPixmap().isNull());
        QCOMPARE(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        // standardButtons() does not tell of custom buttons, so the full list is counted too.
        QCOMPARE(box.buttons().size(), 1);
        QCOMPARE(buttonNamed(box, QStringLiteral("U redu")), box.button(QMessageBox::Ok));
        QVERIFY(box.isModal());
        QCOMPARE(box.parentWidget(), window.get());
        if (close == Close::OkButton)
            QTest::mouseClick(buttonNamed(box, QStringLiteral("U redu")), Qt::LeftButton);
        else
            QTest::keyClick(&box, close == Close::ReturnKey ? Qt::Key_Return : Qt::Key_Escape);
        // Noted while the box still exists; after showMessage() returns there is no box left to
        // ask.
        closed = !box.isVisible();
    });
    services.showMessage(u"BRAVO! POGODAK! Osvojeno 100 poena", u"Tavirna melskost");
    QVERIFY(closed);
    // The box was deleted when it closed: nothing is left behind.
    QVERIFY(window->findChildren<QMessageBox*>().isEmpty());
}

void QtServicesTest::endProgramStopsTheEventLoopWithStatusZero()
{
    QtServices services(window.get());
    // A loop that nobody ends would return 99 from exitStatusOf(), so 0 shows that endProgram()
    // stopped it.
    QCOMPARE(exitStatusOf([&] { services.endProgram(); }), 0);
}

void QtServicesTest::endProgramDoesWhatTheStartUpGave()
{
    int ends = 0;
    QWidget* endedIn = nullptr;
    // A status of its own tells the start-up's end from the default's.
    QtServices services(window.get(), [&](QWidget& ended) {
        // Counted, so that an end called twice would be noticed as well as one never called.
        ++ends;
        endedIn = &ended;
        QCoreApplication::exit(7);
    });
    // 7 differs from the default end's 0 and from the 99 of a loop that ran out of time, so it can
    // come from the function given above alone.
    QCOMPARE(exitStatusOf([&] { services.endProgram(); }), 7);
    QCOMPARE(ends, 1);
    QCOMPARE(endedIn, window.get());
}

// The prompt and the message draw every text in the type given (a quiz night's, which the room
// reads): the question, the field, the message and the buttons; given none, in the application's,
// as a single round's dialogs always were.
void QtServicesTest::dialogsAreInTheTypeTheWindowGives_data()
{
    QTest::addColumn<std::optional<QFont>>("given");
    // A copy of the application's font with another size, so a dialog that ignores the given font
    // is told apart by its size.
    QFont large = QApplication::font();
    large.setPointSizeF(15);
    QTest::newRow("none") << std::optional<QFont>();
    QTest::newRow("15 points") << std::optional<QFont>(large);
}

void QtServicesTest::dialogsAreInTheTypeTheWindowGives()
{
    QFETCH(std::optional<QFont>, given);
    // With no font given, the dialogs are expected in the application's own.
    const QFont expected = given.value_or(QApplication::font());
    // The font is the fourth argument; the two before it are left empty.
    QtServices services(window.get(), {}, {}, given);
    // A failed check in this lambda leaves the lambda and not the test, so both dialogs are still
    // closed and examined.
    const auto drawnIn = [&](const QDialog& dialog, std::initializer_list<const QWidget*> texts) {
        for (const QWidget* text : texts) {
            // A null here means that findChild() did not find the widget, and it must stop before
            // font() is called on it.
            QVERIFY(text);
            QCOMPARE(text->font(), expected);
        }
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        // Without this, a dialog in which no button was found would pass the loop below unchecked.
        QVERIFY(!buttons.empty());
        for (const QPushButton* button : buttons)
            QCOMPARE(button->font(), expected);
    };
    {
        // The block ends this answer before the next dialog's begins, so a prompt that never
        // opened is reported before the message is shown.
        const ModalAnswer<QInputDialog> asked([&](QInputDialog& dialog) {
            drawnIn(dialog, { dialog.findChild<QLabel*>(), dialog.findChild<QLineEdit*>() });
            dialog.reject();
        });
        services.prompt(u"Na slici je?", u"Tavirna melskost");
    }
    const ModalAnswer<QMessageBox> told([&](QMessageBox& box) {
        // Looked up by Qt's object name for the text, since a message box may hold another label
        // for its icon.
        drawnIn(box, { box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) });
        box.accept();
    });
    services.showMessage(u"BRAVO! POGODAK! Osvojeno 100 poena", u"Tavirna melskost");
}

// A platform that asks otherwise (a page in its own text field) is asked with the prompt's texts,
// the window and the type that the window gives its dialogs, if any; its answer comes back as Qt's
// dialog's would, composed, and a cancel as empty. Qt's dialog is back once the prompt is taken
// away.
void QtServicesTest::anInstalledPromptAsksInsteadOfQtsDialog()
{
    QStringList asked;
    QWidget* askedIn = nullptr;
    std::optional<QFont> askedWith;
    // The installed function captures this by reference, so resetting it later changes what the
    // next prompt is answered with.
    std::optional<QString> answer = QStringLiteral("Novak Djokovic\u0301");
    qtservices::installPrompt([&](QWidget& in, const QString& prompt, const QString& title, const std::optional<QFont>& font) {
        asked << title << prompt;
        askedIn = &in;
        askedWith = font;
        return answer;
    });
    // The installed prompt outlives this test's variables, which it refers to. The guard removes
    // it even when a failed check returns early, and later tests get Qt's dialog again.
    const auto cleared = qScopeGuard([] { qtservices::installPrompt({}); });
    QtServices services(window.get());
    // The installed answer ends in c and the combining mark U+0301, and comes back with the single
    // letter U+0107.
    QCOMPARE(services.prompt(u"Pitanje?", u"Naslov"), u"Novak Djokovi\u0107");
    QCOMPARE(asked, (QStringList { QStringLiteral("Naslov"), QStringLiteral("Pitanje?") }));
    QCOMPARE(askedIn, window.get());
    // These services were made without a font, and the installed prompt is told so, not handed the
    // application's font in its place.
    QCOMPARE(askedWith, std::nullopt);
    // Qt's own dialog was not opened beside the installed prompt.
    QVERIFY(!QApplication::activeModalWidget());
    // From here on the installed function returns no value, which stands for a cancel and becomes
    // an empty answer.
    answer.reset();
    QCOMPARE(services.prompt(u"Pitanje?", u"Naslov"), u"");
    QFont large = window->font();
    large.setPointSize(31);
    // A second QtServices, made after the installation, uses the same installed prompt and passes
    // its own font along.
    QCOMPARE(QtServices(window.get(), {}, {}, large).prompt(u"Pitanje?", u"Naslov"), u"");
    QCOMPARE(askedWith, large);

    // An empty function takes the installed prompt away. It must go before the next call, or the
    // answer below would wait for a dialog that never opens.
    qtservices::installPrompt({});
    const ModalAnswer<QInputDialog> typed([](QInputDialog& dialog) {
        dialog.setTextValue(QStringLiteral("Dijalog"));
        dialog.accept();
    });
    // The same services object as before now asks through Qt, so the choice is made at each call
    // and not when the object is made.
    QCOMPARE(services.prompt(u"Pitanje?", u"Naslov"), u"Dijalog");
}

void QtServicesTest::aQuestionAnswersWithTheButtonGiven_data()
{
    QTest::addColumn<int>("how"); // the button clicked, or -1 for Escape, -2 for Return
    QTest::addColumn<int>("given");
    // Both columns count the answers from 0, so clicking "Zatvori", the third, is expected to give
    // 2.
    QTest::newRow("the first clicked") << 0 << 0;
    QTest::newRow("the last clicked") << 2 << 2;
    QTest::newRow("Escape, the first") << -1 << 0;
    QTest::newRow("Return, the first") << -2 << 0;
}

// Qt's box of a question: its answers as buttons in their order, the first the default, and the
// number of the one given back; Escape and Return answer the first, so that a key pressed by
// mistake loses nothing.
void QtServicesTest::aQuestionAnswersWithTheButtonGiven()
{
    QFETCH(int, how);
    QFETCH(int, given);
    // Their order matters: the number given back is the position in this list.
    const QStringList answers { QStringLiteral("Nazad"), QStringLiteral("Sacuvaj tabelu..."), QStringLiteral("Zatvori") };
    const ModalAnswer<QMessageBox> answered([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("Naslov"));
        QCOMPARE(box.text(), QStringLiteral("Zatvoriti?"));
        QCOMPARE(box.icon(), QMessageBox::Question);
        QCOMPARE(box.parentWidget(), window.get());
        for (const QString& answer : answers)
            QVERIFY2(buttonNamed(box, answer), qPrintable(answer));
        // Together with the loop above, this proves that the box has these buttons and no others.
        QCOMPARE(box.buttons().size(), answers.size());
        QCOMPARE(box.defaultButton(), buttonNamed(box, answers.front()));
        // Zero and above is a position in answers; the negative values choose a key, sent to the
        // box itself.
        if (how >= 0)
            QTest::mouseClick(buttonNamed(box, answers[how]), Qt::LeftButton);
        else
            QTest::keyClick(&box, how == -1 ? Qt::Key_Escape : Qt::Key_Return);
    });
    // Blocks until the answer above has pressed something, then gives the position of the button
    // that was taken.
    QCOMPARE(qtservices::showMessageBox(window.get(), { qtservices::Message::Question, QStringLiteral("Naslov"),
                                                          QStringLiteral("Zatvoriti?"), answers }),
        given);
}

// A platform that shows messages otherwise (a page, in its own dialog) is given each: the rules'
// with the window and the type it gives its dialogs, and a question with its answers, whose
// answer comes back; Qt's box is back once it is taken away.
void QtServicesTest::anInstalledMessageBoxShowsEveryMessage()
{
    // Messages are kept as copies, so they can be examined after the calls that showed them.
    std::vector<qtservices::Message> shown;
    QWidget* shownIn = nullptr;
    std::optional<QFont> shownWith;
    qtservices::installMessageBox([&](QWidget* in, const qtservices::Message& message, const std::optional<QFont>& font) {
        shown.push_back(message);
        shownIn = in;
        shownWith = font;
        // Picks the last answer: two answers give 1. A message without answers gives -1, and this
        // test does not look at what becomes of it.
        return int(message.answers.size()) - 1;
    });
    // The installed function refers to this test's local variables, so it must be gone before they
    // are, also after a failed check.
    const auto cleared = qScopeGuard([] { qtservices::installMessageBox({}); });
    QFont large = window->font();
    large.setPointSize(31);
    QtServices(window.get(), {}, {}, large).showMessage(u"BRAVO! POGODAK! Osvojeno 100 poena", u"Tavirna melskost");
    QCOMPARE(shown.size(), 1u);
    QCOMPARE(shown[0].title, QStringLiteral("Tavirna melskost"));
    QCOMPARE(shown[0].text, QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
    // A plain message comes without answers, which is how an installed box can tell it from the
    // question below.
    QVERIFY(shown[0].answers.isEmpty());
    QCOMPARE(shownIn, window.get());
    QCOMPARE(shownWith, large);
    QVERIFY(!QApplication::activeModalWidget());
    const QStringList answers { QStringLiteral("Nastavi"), QStringLiteral("Od pocetka") };
    // Called with no window at all: the null must reach the installed function as it is, and the
    // last of the two answers, 1, must come back.
    QCOMPARE(qtservices::showMessageBox(nullptr, { qtservices::Message::Question, QStringLiteral("Naslov"),
                                                   QStringLiteral("Nastaviti?"), answers }),
        1);
    QCOMPARE(shown.back().answers, answers);
    QCOMPARE(shownIn, nullptr);

    qtservices::installMessageBox({});
    // Set up after the installed box is removed, as the next message opens Qt's box and blocks
    // until it is accepted.
    const ModalAnswer<QMessageBox> told([](QMessageBox& box) { box.accept(); });
    QtServices(window.get()).showMessage(u"Poruka", u"Naslov");
    // Still the two messages from before: the last one went to Qt's box and not to the function
    // taken away.
    QCOMPARE(shown.size(), 2u);
}

// Makes the QApplication that the widgets need and runs the tests. The moc file follows because
// the test class is declared in this source file.
QTEST_MAIN(QtServicesTest)
#include "qtservices_test.moc"
