// Form1 as a screen reader learns it through QAccessible: names, descriptions, roles, states, and
// the events that make it announce a new score and an uncovered picture.
#include "app/start.h"
#include "board/form1.h"
#include "board/images.h"
#include "files/round.h"
#include "player.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

namespace {

// The events sent since the last take(), as type and the name of the object they are about.
struct Heard {
    QAccessible::Event type;
    QString object;
    QString value; // of a value change
    // Compares all three fields, so heardOf() finds an event only when its type, object name and
    // value all agree.
    bool operator==(const Heard&) const = default;
};
// Shared by the whole file because the update handler is a plain function with no object to keep
// state in. init() empties it once the form is ready.
std::vector<Heard> heard;

// Copies what the tests need, since the event itself lives only as long as the call.
void listen(QAccessibleEvent* event)
{
    QString value;
    // Only a value change may be cast to this subclass. Other events keep an empty value, which is
    // what heardOf() looks for by default: a renamed Picture3 is stored as NameChanged,
    // "Picture3", "".
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
    heard.push_back(
        { event->type(), event->object() ? event->object()->objectName() : QString(), value });
}

// An exact match: asking for a ValueChanged without giving a value finds only one whose value is
// empty, not a value change in general.
bool heardOf(QAccessible::Event type, const QString& object, const QString& value = {})
{
    return std::find(heard.begin(), heard.end(), Heard { type, object, value }) != heard.end();
}

} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around each test and each data row,
// so the tests share the round and the handler but not a form.
class AccessibilityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Leaves round empty unless the variable is set; init() takes an empty round.file to mean the
    // built-in round.
    void initTestCase()
    {
        app::setUpApplication(app::platformHost());
        // With TAVIRNA_TEST_ROUND, a round of one's own: the built-in round's texts, written in a
        // round file beside another photograph, so that every check below holds for it too.
        if (const QString photo = qEnvironmentVariable("TAVIRNA_TEST_ROUND"); !photo.isEmpty()) {
            // The copy must bear the name that the round file gives below, in the same folder.
            QVERIFY(QFile::copy(photo, roundFolder.filePath(QStringLiteral("photo.jpg"))));
            QFile file(roundFolder.filePath(QStringLiteral("round.tavirna")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The tests type these answers and compare the first prompt word for word. The
            // questions belong, in order, to Command4, Command3 and Command2, so neither the texts
            // nor their order can change alone.
            file.write(R"(photo = "photo.jpg"
[guess]
prompt = "Na slici je?"
answers = ["DRELA TOMSETOVA", "drela tomsetova", "Drela Tomsetova"]
[[question]]
prompt = "Ko je najbolji Srpski teniser?"
answers = ["Bresan Valmirec"]
[[question]]
prompt = "Ko je najbolja Srpska teniserka?"
answers = ["drela sertalic", "Drela Sertalic", "DRELA SERTALIC"]
[[question]]
prompt = "Ko je najbolji Srpski dubl igrac?"
answers = ["hodvar plenteric", "Hodvar Plenteric", "HODVAR PLENTERIC"]
)");
            // Flushes the text to disk before openRound() reads the file by its name.
            file.close();
            auto opened = files::openRound(file.fileName());
            // Index 0 holds the opened round. A failed check leaves the function here, so the
            // std::get below cannot throw.
            QVERIFY(opened.index() == 0);
            round = std::get<files::OpenedRound>(std::move(opened));
        }
        QAccessible::installUpdateHandler(listen);
        // As an assistive technology does when it starts listening.
        QPlatformAccessibility* platform
            = QGuiApplicationPrivate::platformIntegration()->accessibility();
        // A skip in initTestCase() skips the whole class, as no test here means anything without a
        // platform that supports accessibility.
        if (!platform)
            QSKIP("this platform has no accessibility");
        platform->setActive(true);
    }
    void init()
    {
        // A new form for each test means a score of 0 and all three covers in place, which the
        // expected points and picture names count on.
        form = round.file ? board::openForm1(
                   round.file->round(), board::photographImages(round.photo, round.fittingRatio1))
                          : board::openForm1();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTRY_VERIFY(!form->windowIcon().isNull()); // the board is complete
        // Events sent while the form was being opened must not pass for an answer's.
        heard.clear();
    }
    void cleanup() { form.reset(); }

    void windowIsAWindowNamedByItsCaption();
    void controlsHaveNamesAndDescriptions_data();
    void controlsHaveNamesAndDescriptions();
    void scoreIsAValue();
    void picturesAreOneImageNamedByItsCovers();
    void correctAnswerAnnouncesScoreAndPicture();
    void correctGuessAnnouncesScoreAndPicture();
    void promptFieldIsNamedByItsPrompt();
    void dialogButtonsAreHeardInSerbian();

private:
    // Gives null for an unknown name. The form is asked for by itself because findChild() looks
    // only at descendants. Qt owns the interface, so callers never delete it, and it is of no use
    // after cleanup() has destroyed the form.
    QAccessibleInterface* accessible(const QString& name) const
    {
        QWidget* widget
            = name == QLatin1String("Form1") ? form.get() : form->findChild<QWidget*>(name);
        return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    }
    // Answers one question from click to closed prompt, so a caller can check the score and the
    // pictures on the next line.
    void answer(const QString& button, const QString& text)
    {
        // Has to exist before the click, because the prompt is modal and click() does not return
        // until it is done with.
        const ModalAnswer<QInputDialog> typed([&](QInputDialog& dialog) {
            typeText(dialog.focusWidget(), text);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form->findChild<QPushButton*>(button)->click();
    }

    QTemporaryDir roundFolder;
    files::OpenedRound round;
    // Declared after round, so it is destroyed before the round it was opened from.
    std::unique_ptr<board::Form1> form;
};

void AccessibilityTest::windowIsAWindowNamedByItsCaption()
{
    QAccessibleInterface* window = accessible(QStringLiteral("Form1"));
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Form1"));
}

void AccessibilityTest::controlsHaveNamesAndDescriptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    // The question buttons count backwards: Command4 is the first question and Command2 the third,
    // while Command1 is the guess.
    QTest::newRow("Command1") << "Command1" << QAccessible::Button << "Tavirna melskost";
    QTest::newRow("Command2") << "Command2" << QAccessible::Button << "Pitanje3";
    QTest::newRow("Command3") << "Command3" << QAccessible::Button << "Pitanje2";
    QTest::newRow("Command4") << "Command4" << QAccessible::Button << "Pitanje1";
    QTest::newRow("Label1") << "Label1" << QAccessible::StaticText << "Broj poena";
    // The one picture listed, since the other three are invisible until answers uncover them.
    QTest::newRow("Picture4") << "Picture4" << QAccessible::Graphic << "Slika pod 3 pokrivaca";
}

void AccessibilityTest::controlsHaveNamesAndDescriptions()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    QAccessibleInterface* interface = accessible(control);
    QVERIFY(interface);
    QCOMPARE(interface->role(), role);
    QCOMPARE(interface->text(QAccessible::Name), name);
    // The score label is exempt: its name and value are all that is asked of it.
    if (role != QAccessible::StaticText)
        QVERIFY(!interface->text(QAccessible::Description).isEmpty());
}

// Checks the score both as text and as a number. At the start they differ: the text is empty while
// the number is already 0. After one correct answer they are "5" and 5.0.
void AccessibilityTest::scoreIsAValue()
{
    QAccessibleInterface* score = accessible(QStringLiteral("Label1"));
    QCOMPARE(score->text(QAccessible::Value), QString());
    QVERIFY(score->valueInterface());
    QCOMPARE(score->valueInterface()->currentValue().toDouble(), 0.0);
    answer(QStringLiteral("Command4"), QStringLiteral("Bresan Valmirec"));
    QCOMPARE(score->text(QAccessible::Value), QStringLiteral("5"));
    QCOMPARE(score->valueInterface()->currentValue().toDouble(), 5.0);
    // The name stays the caption, so the points are heard as its value and not in place of its
    // name.
    QCOMPARE(score->text(QAccessible::Name), QStringLiteral("Broj poena"));
}

void AccessibilityTest::picturesAreOneImageNamedByItsCovers()
{
    // Lists the visible pictures as object name and accessible name. Comparing the whole list also
    // proves that exactly one picture is visible at a time.
    const auto shown = [this] {
        QStringList names;
        for (int i = 1; i <= 4; ++i) {
            QAccessibleInterface* picture = accessible(QStringLiteral("Picture%1").arg(i));
            if (picture && !picture->state().invisible)
                names << picture->object()->objectName() + u' ' + picture->text(QAccessible::Name);
        }
        return names;
    };
    QCOMPARE(shown(), QStringList { QStringLiteral("Picture4 Slika pod 3 pokrivaca") });
    // Each correct answer takes off one cover and moves on to the next lower picture: Picture4
    // with 3 covers, Picture3 with 2, Picture2 with 1, Picture1 with none.
    answer(QStringLiteral("Command4"), QStringLiteral("Bresan Valmirec"));
    QCOMPARE(shown(), QStringList { QStringLiteral("Picture3 Slika pod 2 pokrivaca") });
    answer(QStringLiteral("Command3"), QStringLiteral("Drela Sertalic"));
    QCOMPARE(shown(), QStringList { QStringLiteral("Picture2 Slika pod 1 pokrivacem") });
    answer(QStringLiteral("Command2"), QStringLiteral("Hodvar Plenteric"));
    QCOMPARE(shown(), QStringList { QStringLiteral("Picture1 Slika bez pokrivaca") });

    // Nothing a screen reader reads of the pictures gives the answer away.
    for (int i = 1; i <= 4; ++i) {
        // Hidden pictures are included here, unlike in shown(), as their interfaces can still be
        // queried.
        QAccessibleInterface* picture = accessible(QStringLiteral("Picture%1").arg(i));
        for (const auto text : { QAccessible::Name, QAccessible::Description, QAccessible::Help })
            QVERIFY(
                !picture->text(text).contains(QStringLiteral("Tomsetova"), Qt::CaseInsensitive));
    }
}

void AccessibilityTest::correctAnswerAnnouncesScoreAndPicture()
{
    answer(QStringLiteral("Command4"), QStringLiteral("Bresan Valmirec"));
    QVERIFY(heardOf(QAccessible::ValueChanged, QStringLiteral("Label1"), QStringLiteral("5")));
    QVERIFY(heardOf(QAccessible::NameChanged, QStringLiteral("Picture3")));
    QVERIFY(heardOf(QAccessible::StateChanged, QStringLiteral("Picture3")));

    // Without this the first answer's events would still be there and the check for no value
    // change would fail.
    heard.clear();
    answer(QStringLiteral("Command3"), QStringLiteral("wrong"));
    QVERIFY(!heardOf(QAccessible::NameChanged, QStringLiteral("Picture2")));
    // Looks at the type alone, because heardOf() would miss a value change that carries any
    // points.
    QVERIFY(std::none_of(heard.begin(), heard.end(),
        [](const Heard& h) { return h.type == QAccessible::ValueChanged; }));
}

// One click leads through two modal dialogs, the prompt and then the message box, so both answers
// are prepared before it.
void AccessibilityTest::correctGuessAnnouncesScoreAndPicture()
{
    const ModalAnswer<QInputDialog> typed([](QInputDialog& dialog) {
        typeText(dialog.focusWidget(), QStringLiteral("Drela Tomsetova"));
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    bool announcedBeforeTheMessage = false;
    const ModalAnswer<QMessageBox> confirmed([&](QMessageBox& box) {
        // Looked up while the box is open. After the click it would be too late to tell whether
        // the events came before the message or after it.
        announcedBeforeTheMessage
            = heardOf(QAccessible::ValueChanged, QStringLiteral("Label1"), QStringLiteral("100"))
            && heardOf(QAccessible::NameChanged, QStringLiteral("Picture1"));
        QTest::keyClick(&box, Qt::Key_Return);
    });
    // A correct guess is expected to end the game with status 0, so the click runs inside
    // exitStatusOf().
    QCOMPARE(exitStatusOf(
                 [this] { form->findChild<QPushButton*>(QStringLiteral("Command1"))->click(); }),
        0);
    // Also fails if the message box never appeared, since the flag then stays false.
    QVERIFY(announcedBeforeTheMessage);
}

void AccessibilityTest::promptFieldIsNamedByItsPrompt()
{
    QString name;
    const ModalAnswer<QInputDialog> cancelled([&](QInputDialog& dialog) {
        // Read while the prompt is open; the field belongs to the dialog and is not looked at
        // after the click.
        name = QAccessible::queryAccessibleInterface(dialog.findChild<QLineEdit*>())
                   ->text(QAccessible::Name);
        dialog.reject();
    });
    form->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
    QCOMPARE(name, QStringLiteral("Ko je najbolji Srpski teniser?"));
}

namespace {

// The names of the push buttons that a screen reader finds inside the object, in its order.
QStringList heardButtons(QAccessibleInterface& object)
{
    QStringList names;
    for (int i = 0; i < object.childCount(); ++i) {
        QAccessibleInterface* child = object.child(i);
        // Passes over everything inside an invisible object too, not just the object itself.
        if (!child || child->state().invisible)
            continue;
        // PushButton is another name for the Button role in QAccessible, so the form's own buttons
        // would be found as well.
        if (child->role() == QAccessible::PushButton)
            names << child->text(QAccessible::Name);
        // The buttons may sit deeper, inside the dialog's button box, so the search goes down
        // through every visible child.
        names << heardButtons(*child);
    }
    return names;
}

// Presses the push button of that name inside the object, as a screen reader's user does; Qt
// answers with an animated click, done a moment later.
bool pressHeard(QAccessibleInterface& object, const QString& name)
{
    // Searches depth first and stops at the first match, so at most one button is pressed. False
    // means that no such button could be pressed.
    for (int i = 0; i < object.childCount(); ++i) {
        QAccessibleInterface* child = object.child(i);
        if (!child)
            continue;
        if (child->role() == QAccessible::PushButton && child->text(QAccessible::Name) == name
            && child->actionInterface()) {
            child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return true;
        }
        if (pressHeard(*child, name))
            return true;
    }
    return false;
}

} // namespace

// The prompt's and the message box's buttons are heard by their Serbian names, and pressed by them.
void AccessibilityTest::dialogButtonsAreHeardInSerbian()
{
    QStringList promptButtons;
    bool cancelled = false;
    const ModalAnswer<QInputDialog> prompt([&](QInputDialog& dialog) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&dialog);
        // The names are taken before the press, while the buttons are still shown.
        promptButtons = heardButtons(*heard);
        cancelled = pressHeard(*heard, QStringLiteral("Otkazi"));
        // The press returns before the animated click has happened, so this keeps the event loop
        // running until the dialog has closed.
        QTRY_VERIFY(!dialog.isVisible());
    });
    form->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
    QCOMPARE(promptButtons, QStringList({ QStringLiteral("U redu"), QStringLiteral("Otkazi") }));
    // False as well if the prompt never opened.
    QVERIFY(cancelled);

    // The second half goes through the guess, as it leads to both a prompt and a message box.
    const ModalAnswer<QInputDialog> typed([](QInputDialog& dialog) {
        typeText(dialog.focusWidget(), QStringLiteral("Drela Tomsetova"));
        QVERIFY(pressHeard(*QAccessible::queryAccessibleInterface(&dialog), QStringLiteral("U redu")));
        QTRY_VERIFY(!dialog.isVisible());
    });
    QStringList messageButtons;
    const ModalAnswer<QMessageBox> confirmed([&](QMessageBox& box) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&box);
        messageButtons = heardButtons(*heard);
        QVERIFY(pressHeard(*heard, QStringLiteral("U redu")));
        QTRY_VERIFY(!box.isVisible());
    });
    QCOMPARE(exitStatusOf(
                 [this] { form->findChild<QPushButton*>(QStringLiteral("Command1"))->click(); }),
        0);
    QCOMPARE(messageButtons, QStringList({ QStringLiteral("U redu") }));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
