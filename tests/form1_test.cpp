// The real Form1, played with real key and mouse events, its dialogs answered as a player would.
#include "app/start.h"
#include "board/form1.h"
#include "board/images.h"
#include "embedded.h"
#include "player.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <optional>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Every dialog title that these tests check is compared with this text, and so is the caption of
// Command1.
const QString title = QStringLiteral("Tavirna melskost");
const QString guessPrompt = QStringLiteral("Na slici je?");
const QString question1 = QStringLiteral("Ko je najbolji Srpski teniser?");
const QString question2 = QStringLiteral("Ko je najbolja Srpska teniserka?");
const QString question3 = QStringLiteral("Ko je najbolji Srpski dubl igrac?");

// Where a player points at each stack.
const QPoint pictureStack(7 + 516 / 2, 7 + 349 / 2);
// Centre of the rectangle that Command4, Command3 and Command2 share. 250, 5500, 1500 and 750
// twips at 15 to the pixel give about 17, 367, 100 and 50, so the point is (67, 392), and a click
// there meets whichever of the three is uppermost.
const QPoint questionStack(17 + 100 / 2, 367 + 50 / 2);
// Centre of Command1: 4680, 5400, 2775 and 975 twips divided by 15 are 312, 360, 185 and 65, which
// gives (404, 392) after integer division.
const QPoint guessButton(312 + 185 / 2, 360 + 65 / 2);

// An answer that checks the prompt, types the text and confirms it with Return.
std::function<void(QInputDialog&)> type(const QString& prompt, const QString& text)
{
    // The capture is by value because the answer runs later, when the dialog opens, and the
    // strings that the references name may be gone by then.
    return [=](QInputDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(dialog.labelText(), prompt);
        // The text goes to the widget that has the focus inside the dialog, so this also shows
        // that a player can type at once, without a click.
        typeText(dialog.focusWidget(), text);
        QTest::keyClick(&dialog, Qt::Key_Return);
    };
}

// An answer that pastes the text, as from the clipboard, and confirms it with Return.
std::function<void(QInputDialog&)> paste(const QString& text)
{
    return [=](QInputDialog& dialog) {
        // One paste can carry a NUL, an emoji or a megabyte of text, where typing would need a key
        // event for each character.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&dialog, Qt::Key_Return);
    };
}

// As the window manager does when the player clicks a window's close box.
void pressCloseBox(QWidget& window)
{
    // Synchronous delivery means the close event has been handled when this returns, so a caller
    // can check at once whether the window is still visible. The window must have been shown, or
    // it has no window handle.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window.windowHandle());
}

// Gives an answer that checks the prompt and leaves it with Escape, so the caller can show both
// which prompt a button opens and that cancelling it has no effect.
std::function<void(QInputDialog&)> cancel(const QString& prompt)
{
    return [=](QInputDialog& dialog) {
        QCOMPARE(dialog.labelText(), prompt);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and for each row of its _data
// function, so every run plays on a fresh form. A test arms its dialog answers first and then
// clicks or presses, because the click returns only once the dialogs it opened are gone. What
// follows can therefore be checked directly.
class Form1Test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { app::setUpApplication(app::platformHost()); }
    void init()
    {
        // openForm1() returns null when the board cannot be opened, so the pointer is checked
        // before it is used.
        form = board::openForm1();
        QVERIFY(form);
        // Key presses reach the focused widget of the active window, so a test must not start
        // before the form is active.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The pictures beneath the top one, then the icon, come right after the first frame.
        QTRY_VERIFY(!form->windowIcon().isNull());
    }
    // Some tests destroy the form themselves. Resetting an empty pointer does nothing, so this
    // holds for them too.
    void cleanup() { form.reset(); }

    void startState();
    void controlRectangles_data();
    void controlRectangles();
    void picturesAreTheirImagesInASunkenBorder();
    void picturesAreDrawnPixelForPixelOnOneAnother();
    void noTextIsClipped();
    void windowMovedToAScreenOfAnotherRatioTakesItsImages();
    void labelsLook();
    void tabOrder_data();
    void tabOrder();
    void spaceOnTheFocusedButtonOpensItsPrompt_data();
    void spaceOnTheFocusedButtonOpensItsPrompt();
    void wholeGameByMouse();
    void correctGuessAtEachStage_data();
    void correctGuessAtEachStage();
    void wrongAnswersChangeNothing();
    void questionReachedOutOfOrderByKeyboard();
    void closingTheWindowEndsTheProgramAndRunsNoRule();
    void badInputChangesNothing_data();
    void badInputChangesNothing();
    void promptClosedByItsCloseBoxChangesNothing();
    void finalMessageClosedAnyWayEndsTheProgram_data();
    void finalMessageClosedAnyWayEndsTheProgram();
    void quitWhileADialogIsOpen_data();
    void quitWhileADialogIsOpen();
    void windowClosedWhileItsPromptIsOpen();
    void noSecondRuleWhileAPromptIsOpen();
    void windowGoingAwayDuringThePromptEndsTheRule();
    void undecodableImageIsReportedInsteadOfABlankBoard_data();
    void undecodableImageIsReportedInsteadOfABlankBoard();

private:
    // Finds a control by type and object name together. A missing one aborts the whole run through
    // qFatal, so callers can use the result without a null check.
    template <typename Control = QWidget> Control* control(const QString& name) const
    {
        auto* found = form->findChild<Control*>(name);
        if (!found)
            qFatal("Form1 has no %s", qPrintable(name));
        return found;
    }

    // The uppermost visible control at a point, as a player sees it.
    QString shownAt(QPoint point) const
    {
        // childAt() skips hidden children and takes the upper one where several overlap. With no
        // control at the point the name is empty, which is how a test states that a whole stack
        // has gone.
        QWidget* shown = form->childAt(point);
        return shown ? shown->objectName() : QString();
    }
    // Empty until the first points are earned, not "0".
    QString score() const { return control<QLabel>(QStringLiteral("Label1"))->text(); }

    // What a player can tell of the board: the visible controls, and the score.
    QStringList board() const
    {
        // A covered control still counts as visible here, so the list changes when a layer or
        // button is hidden, not when it is merely overlapped.
        QStringList visible;
        for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                visible << child->objectName();
        // The score goes in as the last entry, so comparing two of these lists checks controls and
        // score in one step.
        return visible << score();
    }

    void clickAt(QPoint point)
    {
        // The click goes to the window and not to a widget, so Qt itself picks the receiver. A
        // covered button cannot be hit, and a modal dialog blocks the click as it would a
        // player's.
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, point);
    }
    // Sent to the window, from where Qt passes the key to the widget that has the focus.
    void press(Qt::Key key) { QTest::keyClick(form->windowHandle(), key); }

    void answerQuestionByMouse(const QString& prompt, const QString& answer)
    {
        {
            // The answer must exist before the click, since the prompt opens and closes while
            // clickAt() is still running. The inner block ends its life before the focus is put
            // back.
            const ModalAnswer<QInputDialog> typed(type(prompt, answer));
            clickAt(questionStack);
        }
        // A window manager gives the window the focus back once the prompt has gone; the
        // offscreen platform has none, so the test does it.
        form->activateWindow();
        // Without this wait a following key press could come while no widget has the focus.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Guesses right and returns the message, the score and the picture behind it, and the status
    // that the program ended with.
    struct Ending {
        // These three are read while the message box is still open, so they show the board as the
        // player sees it behind the message.
        QString message, scoreBehind, pictureBehind;
        int status;
    };
    // Arms an answer for the prompt and another for the message, then clicks the guess button
    // inside exitStatusOf(), because a right guess ends the program. The form itself is still
    // there afterwards, so a test can go on to read the board.
    Ending guessRight()
    {
        Ending ending;
        const ModalAnswer<QInputDialog> typed(type(guessPrompt, QStringLiteral("Drela Tomsetova")));
        // Writes into the local ending by reference. That is declared before both answers, so it
        // outlives them.
        const ModalAnswer<QMessageBox> confirmed([&](QMessageBox& box) {
            QCOMPARE(box.windowTitle(), title);
            ending.message = box.text();
            ending.scoreBehind = score();
            ending.pictureBehind = shownAt(pictureStack);
            QTest::keyClick(&box, Qt::Key_Return);
        });
        ending.status = exitStatusOf([this] { clickAt(guessButton); });
        return ending;
    }

    // The one owner of the window. Tests that destroy it early must not use the helpers above
    // afterwards, as they all go through this pointer.
    std::unique_ptr<board::Form1> form;
};

// Checks the board before any move: the uppermost picture and button, the captions, an empty
// score, the focus on Command1, and the window's icon.
void Form1Test::startState()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(form->size(), QSize(521, 525));
    QCOMPARE(shownAt(pictureStack), QStringLiteral("Picture4"));
    QCOMPARE(shownAt(questionStack), QStringLiteral("Command4"));
    QCOMPARE(control<QPushButton>(QStringLiteral("Command4"))->text(), QStringLiteral("Pitanje1"));
    QCOMPARE(control<QPushButton>(QStringLiteral("Command3"))->text(), QStringLiteral("Pitanje2"));
    QCOMPARE(control<QPushButton>(QStringLiteral("Command2"))->text(), QStringLiteral("Pitanje3"));
    QCOMPARE(control<QPushButton>(QStringLiteral("Command1"))->text(), title);
    QCOMPARE(control<QLabel>(QStringLiteral("Label2"))->text(), QStringLiteral("Broj poena"));
    QCOMPARE(score(), QString());
    // The tab order tests count their steps from here, so a change of the initial focus would
    // shift all of them.
    QCOMPARE(QApplication::focusWidget(), control(QStringLiteral("Command1")));
    for (const QString& name : { QStringLiteral("Picture1"), QStringLiteral("Picture2"),
             QStringLiteral("Picture3"), QStringLiteral("Command3"), QStringLiteral("Command2") })
        QVERIFY2(control(name)->isVisible(), qPrintable(name)); // covered, not hidden

    const QList<QSize> iconSizes = form->windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(32, 32)));
    QVERIFY(iconSizes.contains(QSize(16, 16)));
#ifdef Q_OS_LINUX
    // The window's icon came without an image plugin: none is loaded for a PNG, nor the ICO one,
    // which a reader not told the format would load first. (Before the group is read below.)
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    // This lists every library mapped into the process, so a plugin that has been loaded shows up
    // by its file name.
    const QByteArray mapped = maps.readAll();
    QVERIFY2(!mapped.contains("imageformats/libqico"), "the ICO plugin is loaded");
#endif
    // It shows what Qt shows of the icon group: its larger image of each size.
    const QIcon group(QStringLiteral(":/board/images/tavirna.ico"));
    for (const int side : { 32, 16 }) {
        // The device pixel ratio is fixed at 1.0, so a side of 32 means 32 pixels on any screen.
        // Both images get the same format because QImage also compares formats.
        const auto image = [side](const QIcon& icon) {
            return icon.pixmap(QSize(side, side), 1.0)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        QCOMPARE(image(form->windowIcon()), image(group));
    }
}

// The rectangles are in twips, 15 to the pixel. The four pictures share one rectangle and three of
// the buttons another, which is what makes them stacks: a picture of 7740 by 5235 twips is 516 by
// 349 pixels.
void Form1Test::controlRectangles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips"); // left, top, width, height

    QTest::newRow("Picture4") << QStringLiteral("Picture4") << QRect(100, 100, 7740, 5235);
    QTest::newRow("Picture3") << QStringLiteral("Picture3") << QRect(100, 100, 7740, 5235);
    QTest::newRow("Picture2") << QStringLiteral("Picture2") << QRect(100, 100, 7740, 5235);
    QTest::newRow("Picture1") << QStringLiteral("Picture1") << QRect(100, 100, 7740, 5235);
    QTest::newRow("Command4") << QStringLiteral("Command4") << QRect(250, 5500, 1500, 750);
    QTest::newRow("Command3") << QStringLiteral("Command3") << QRect(250, 5500, 1500, 750);
    QTest::newRow("Command2") << QStringLiteral("Command2") << QRect(250, 5500, 1500, 750);
    QTest::newRow("Command1") << QStringLiteral("Command1") << QRect(4680, 5400, 2775, 975);
    QTest::newRow("Label2") << QStringLiteral("Label2") << QRect(2160, 5400, 2055, 495);
    QTest::newRow("Label1") << QStringLiteral("Label1") << QRect(2280, 6240, 1695, 735);
}

void Form1Test::controlRectangles()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);

    const QRect actual = control(name)->geometry();
    // Multiplies the pixels instead of dividing the twips, so nothing is rounded away, and allows
    // a difference of one pixel. For 100 twips, x = 7 gives 105, which is 5 off and passes, while
    // x = 8 gives 120, which is 20 off and fails.
    const auto near = [](int pixels, int twips) { return std::abs(pixels * 15 - twips) <= 15; };
    QVERIFY2(near(actual.x(), twips.x()) && near(actual.y(), twips.y())
            && near(actual.width(), twips.width()) && near(actual.height(), twips.height()),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(actual.x())
                       .arg(actual.y())
                       .arg(actual.width())
                       .arg(actual.height())));

    // No control follows the window's size.
    form->resize(700, 650);
    // The larger window must leave the control exactly where it was, with no tolerance this time.
    QCOMPARE(control(name)->geometry(), actual);
}

// Checks frame, size and content of each picture against its embedded image. A picture starts at x
// = 7 and is 516 wide, so its last column is 522, two beyond the form's last column of 520.
void Form1Test::picturesAreTheirImagesInASunkenBorder()
{
    const qreal ratio = form->devicePixelRatioF();
    for (const EmbeddedImage& embedded : embeddedImages) {
        auto* picture = control<QLabel>(embedded.picture);
        QCOMPARE(picture->frameShape(), QFrame::WinPanel);
        QCOMPARE(picture->frameShadow(), QFrame::Sunken);
        QCOMPARE(picture->frameWidth(), 2);
        const QPixmap pixmap = picture->pixmap();
        // The size in the screen's own pixels grows with the ratio, 1024 by 690 at ratio 2, but
        // the device independent size stays 512 by 345.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(512, 345));
        // The frame adds 2 pixels on each side, hence the 4 in both directions.
        QCOMPARE(picture->size(), QSize(512 + 4, 345 + 4));
        // At ratio 1 and 2 the picture is its embedded image, pixel for pixel; in between, the
        // larger one scaled to the screen's pixels.
        const QImage image(embedded.forRatio(ratio));
        // At a ratio of 1.5, for example, the other branch expects 768 by 518 pixels, as 517.5 is
        // rounded up. Only the size can be compared there, since scaling changes the pixels.
        if (ratio == 1 || ratio == 2)
            QCOMPARE(pixmap.toImage(), image.convertToFormat(pixmap.toImage().format()));
        else
            QCOMPARE(pixmap.size(), (QSizeF(512, 345) * ratio).toSize());
        // The client edge cuts off the rightmost 2 pixels of each picture, part of its border.
        QCOMPARE(picture->geometry().right() - form->rect().right(), 2);
    }
}

// Photographs the form, compares the picture area with the expected image, hides that layer and
// repeats with the next one. The last entry has no layer to hide, as nothing lies beneath it.
void Form1Test::picturesAreDrawnPixelForPixelOnOneAnother()
{
    const qreal ratio = form->devicePixelRatioF();
    if (ratio != 1 && ratio != 2)
        QSKIP("pixel for pixel only at whole ratios");
    // Each layer, once those above it are gone, shows in the same place, every pixel of its
    // image on one pixel of the screen.
    const std::pair<const EmbeddedImage&, std::optional<rules::Layer>> fromTheTop[] = {
        { embeddedImages[3], rules::Layer::Picture4 },
        { embeddedImages[2], rules::Layer::Picture3 },
        { embeddedImages[1], rules::Layer::Picture2 },
        { embeddedImages[0], std::nullopt },
    };
    for (const auto& [embedded, then] : fromTheTop) {
        const QImage shot = form->grab().toImage();
        QCOMPARE(shot.size(), QSize(521, 525) * ratio);
        // The image takes the format of the screenshot, since images of different formats would
        // not compare equal even with the same colours.
        const QImage image = QImage(embedded.forRatio(ratio)).convertToFormat(shot.format());
        // The picture sits at 7, 7 and its frame is 2 wide, so the image starts at (9, 9), or (18,
        // 18) at ratio 2. From 9 on, 512 columns end at 520, the form's last column, so the whole
        // image is inside the screenshot.
        const QPoint inside = QPoint(7 + 2, 7 + 2) * ratio;
        QVERIFY2(shot.copy(QRect(inside, image.size())) == image, qPrintable(embedded.picture));
        if (then)
            form->hideLayer(*then); // uncovers the next
    }
}

void Form1Test::noTextIsClipped()
{
    // Set directly, without playing, because Label1 is empty at the start and an empty text would
    // fit any label.
    form->setScoreText(u"115"); // the highest score there is
    for (auto* label :
        { control<QLabel>(QStringLiteral("Label1")), control<QLabel>(QStringLiteral("Label2")) }) {
        // The width is that of the actual text, but the height is that of the font, so the result
        // does not depend on which letters the text happens to have.
        const QRect needed = label->fontMetrics().boundingRect(label->text());
        QVERIFY2(needed.width() <= label->contentsRect().width()
                && label->fontMetrics().height() <= label->contentsRect().height(),
            qPrintable(label->objectName()));
    }
    for (auto* button : form->findChildren<QPushButton*>()) {
        // The size hint covers the caption together with the style's own margins, so a button at
        // least that large shows its whole text.
        const QSize needed = button->sizeHint();
        QVERIFY2(needed.width() <= button->width() && needed.height() <= button->height(),
            qPrintable(button->objectName()));
    }
}

void Form1Test::windowMovedToAScreenOfAnotherRatioTakesItsImages()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
        QSKIP("needs two screens of different ratios");
    // Goes to the second screen and back to the first, so the images must be exchanged in both
    // directions.
    for (QScreen* screen : { screens[1], screens[0] }) {
        form->windowHandle()->setScreen(screen);
        const qreal ratio = screen->devicePixelRatio();
        // The new ratio may reach the form only after events have been processed, so this waits
        // for it before the pictures are read.
        QTRY_COMPARE(form->devicePixelRatioF(), ratio);
        for (const EmbeddedImage& embedded : embeddedImages) {
            const QPixmap pixmap = control<QLabel>(embedded.picture)->pixmap();
            QCOMPARE(pixmap.devicePixelRatio(), ratio);
            QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(512, 345));
            const QImage image(embedded.forRatio(ratio));
            // An exact comparison, which holds at ratios 1 and 2, where a picture is its embedded
            // image without scaling.
            QCOMPARE(pixmap.toImage(), image.convertToFormat(pixmap.toImage().format()));
        }
        // Only the number of screen pixels may change with the ratio. The form's logical size
        // stays the same.
        QCOMPARE(form->size(), QSize(521, 525));
    }
}

void Form1Test::labelsLook()
{
    for (const QString& name : { QStringLiteral("Label1"), QStringLiteral("Label2") }) {
        auto* label = control<QLabel>(name);
        // The mask drops the vertical part of the alignment, which this test leaves open.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        const QFont font = label->font();
#ifdef Q_OS_WIN
        // The layout face's successor where it is installed; else Tahoma, by its own name.
        const QString successor = QStringLiteral("Microsoft Sans Serif");
        QCOMPARE(font.family(),
            QFontDatabase::hasFamily(successor) ? successor : QStringLiteral("Tahoma"));
        // font.family() is the name that was asked for, QFontInfo the font that was found.
        // Comparing both shows that no silent substitute is in use. Case is ignored because only
        // the spelling may differ.
        QCOMPARE(QFontInfo(font).family().toLower(), font.family().toLower());
#else
        // The layout's face where it is installed; else the platform's sans serif, asked for by a
        // name of its own rather than through the missing one.
        const QString face = QStringLiteral("MS Sans Serif");
        if (QFontDatabase::hasFamily(face)) {
            QCOMPARE(font.family(), face);
        }
        else {
            // Here the face is missing, so the label must ask for some other name, and the font
            // found for that name must be the default that Qt gives for the sans serif hint.
            QCOMPARE_NE(font.family(), face);
            QFont sans;
            sans.setStyleHint(QFont::SansSerif);
            QCOMPARE(QFontInfo(font).family(), sans.defaultFamily());
        }
#endif
        // Read as a real number, since pointSize() returns an integer and could not show the half
        // point.
        QCOMPARE(font.pointSizeF(), 13.5);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    }
    QVERIFY(control(QStringLiteral("Label1"))->autoFillBackground()); // opaque
    QVERIFY(!control(QStringLiteral("Label2"))->autoFillBackground()); // transparent
}

// The order starts after Command1 and ends with it, so each row is one full round. The first right
// answer hides Command4 and Picture4, and just these two are absent from the second row.
void Form1Test::tabOrder_data()
{
    QTest::addColumn<bool>("firstQuestionAnswered");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("start") << false
                           << QStringList { QStringLiteral("Command2"), QStringLiteral("Command3"),
                                  QStringLiteral("Command4"), QStringLiteral("Picture1"),
                                  QStringLiteral("Picture2"), QStringLiteral("Picture3"),
                                  QStringLiteral("Picture4"), QStringLiteral("Command1") };
    QTest::newRow("hidden controls are skipped")
        << true
        << QStringList { QStringLiteral("Command2"), QStringLiteral("Command3"),
               QStringLiteral("Picture1"), QStringLiteral("Picture2"), QStringLiteral("Picture3"),
               QStringLiteral("Command1") };
}

void Form1Test::tabOrder()
{
    QFETCH(bool, firstQuestionAnswered);
    QFETCH(QStringList, order);

    if (firstQuestionAnswered)
        answerQuestionByMouse(question1, QStringLiteral("Bresan Valmirec"));
    // Playing a question moves the focus, so both rows are brought to the same starting point
    // here.
    control(QStringLiteral("Command1"))->setFocus();
    QStringList visited;
    for (qsizetype i = 0; i < order.size(); ++i) {
        press(Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // With nothing focused a placeholder goes into the list, so the comparison fails with a
        // readable order instead of a null pointer being used.
        visited << (focused ? focused->objectName() : QStringLiteral("(none)"));
    }
    QCOMPARE(visited, order);
}

// The number of tabs follows the tab order from Command1: none stays there, one reaches Command2,
// two Command3 and three Command4. Covered buttons work by keyboard although a mouse cannot reach
// them.
void Form1Test::spaceOnTheFocusedButtonOpensItsPrompt_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("Command1") << 0 << guessPrompt;
    QTest::newRow("Command2, covered") << 1 << question3;
    QTest::newRow("Command3, covered") << 2 << question2;
    QTest::newRow("Command4") << 3 << question1;
}

void Form1Test::spaceOnTheFocusedButtonOpensItsPrompt()
{
    QFETCH(int, tabs);
    QFETCH(QString, prompt);

    for (int i = 0; i < tabs; ++i)
        press(Qt::Key_Tab);
    // The prompt's text tells which button was pressed. Cancelling it must leave the score empty
    // and the top picture in place, as checked below.
    const ModalAnswer<QInputDialog> cancelled(cancel(prompt));
    press(Qt::Key_Space);
    QCOMPARE(score(), QString());
    QCOMPARE(shownAt(pictureStack), QStringLiteral("Picture4"));
}

void Form1Test::wholeGameByMouse()
{
    // One question with its right answer, then the uppermost picture, the uppermost question
    // button and the score expected after it.
    struct Step {
        QString prompt, answer, picture, button, score;
    };
    // Each right answer adds 5 and uncovers the next picture and button. After the third all
    // question buttons are hidden, so the expected name is empty. The third answer is in capitals,
    // one of the forms that this question accepts.
    const Step steps[] = {
        { question1, QStringLiteral("Bresan Valmirec"), QStringLiteral("Picture3"),
            QStringLiteral("Command3"), QStringLiteral("5") },
        { question2, QStringLiteral("Drela Sertalic"), QStringLiteral("Picture2"),
            QStringLiteral("Command2"), QStringLiteral("10") },
        { question3, QStringLiteral("HODVAR PLENTERIC"), QStringLiteral("Picture1"), QString(),
            QStringLiteral("15") },
    };
    for (const Step& step : steps) {
        answerQuestionByMouse(step.prompt, step.answer);
        QCOMPARE(shownAt(pictureStack), step.picture);
        QCOMPARE(shownAt(questionStack), step.button);
        QCOMPARE(score(), step.score);
    }

    const Ending ending = guessRight();
    // With all three questions answered the message names 50 points while the score label stays at
    // 15. At the earlier stages, by contrast, the label shows the same amount as the message.
    QCOMPARE(ending.message, QStringLiteral("BRAVO! POGODAK! Osvojeno 50 poena"));
    QCOMPARE(ending.scoreBehind, QStringLiteral("15"));
    QCOMPARE(ending.status, 0);
    QCOMPARE(score(), QStringLiteral("15"));
}

// The totals include 5 points for each question. After one question the guess adds 80 to 5, which
// makes 85, and after two it adds 60 to 10, which makes 70.
void Form1Test::correctGuessAtEachStage_data()
{
    QTest::addColumn<int>("questionsAnswered");
    QTest::addColumn<QString>("score");

    QTest::newRow("before any question") << 0 << QStringLiteral("100");
    QTest::newRow("after one question") << 1 << QStringLiteral("85");
    QTest::newRow("after two questions") << 2 << QStringLiteral("70");
}

void Form1Test::correctGuessAtEachStage()
{
    QFETCH(int, questionsAnswered);
    // This local hides the member function score() for the rest of the body, so the board's score
    // is read through guessRight() instead.
    QFETCH(QString, score);

    // In the order in which the buttons lie on one another, as the mouse reaches only the
    // uppermost. The second answer is in small letters here, while wholeGameByMouse() gives it
    // with capitals.
    const std::pair<QString, QString> answers[]
        = { { question1, QStringLiteral("Bresan Valmirec") },
              { question2, QStringLiteral("drela sertalic") } };
    for (int i = 0; i < questionsAnswered; ++i)
        answerQuestionByMouse(answers[i].first, answers[i].second);

    const Ending ending = guessRight();
    QCOMPARE(ending.message,
        QStringLiteral("BRAVO! POGODAK! Osvojeno ") + score + QStringLiteral(" poena"));
    QCOMPARE(ending.scoreBehind, score);
    // A right guess takes off all remaining covers at once, so the bottom picture shows at every
    // stage.
    QCOMPARE(ending.pictureBehind, QStringLiteral("Picture1"));
    QCOMPARE(ending.status, 0);
}

// Tries small letters, a trailing blank, a cancelled prompt and a guess with one small letter too
// many. The single comparison at the end is enough, since a point earned or a control hidden by
// any of them would still show.
void Form1Test::wrongAnswersChangeNothing()
{
    const QStringList before = board();

    answerQuestionByMouse(question1, QStringLiteral("bresan valmirec"));
    answerQuestionByMouse(question1, QStringLiteral("Bresan Valmirec "));
    {
        const ModalAnswer<QInputDialog> cancelled(cancel(question1));
        clickAt(questionStack);
    }
    {
        const ModalAnswer<QInputDialog> typed(type(guessPrompt, QStringLiteral("Drela tomsetova")));
        clickAt(guessButton);
    }
    QCOMPARE(board(), before);
}

void Form1Test::questionReachedOutOfOrderByKeyboard()
{
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control(QStringLiteral("Command2")));
    {
        const ModalAnswer<QInputDialog> typed(type(question3, QStringLiteral("hodvar plenteric")));
        press(Qt::Key_Space);
    }
    // isHidden() tells that the control itself was hidden. Being covered by the pictures and
    // buttons above would not make it true.
    QVERIFY(control(QStringLiteral("Picture2"))->isHidden());
    QVERIFY(control(QStringLiteral("Command2"))->isHidden());
    QCOMPARE(shownAt(pictureStack), QStringLiteral("Picture4"));
    QCOMPARE(shownAt(questionStack), QStringLiteral("Command4"));
    // Question 3 pays 5 points even when it is answered first. The guess below then adds 100,
    // which makes 105.
    QCOMPARE(score(), QStringLiteral("5"));

    // The top cover is still on, so the guess earns the full reward.
    QCOMPARE(guessRight().message, QStringLiteral("BRAVO! POGODAK! Osvojeno 105 poena"));
}

void Form1Test::closingTheWindowEndsTheProgramAndRunsNoRule()
{
    QCOMPARE(exitStatusOf([this] { form->close(); }), 0);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(score(), QString());
    // The form is closed, so none of its controls is visible any more. Only isHidden() can still
    // tell that no rule took this picture off.
    QVERIFY(!control(QStringLiteral("Picture4"))->isHidden());
}

void Form1Test::windowGoingAwayDuringThePromptEndsTheRule()
{
    // A correct guess is typed, then the window goes, taking its prompt with it: the rule must not
    // go on to the board or the message. Under AddressSanitizer a touch of the board is an error.
    const QPointer<QWidget> alive(form.get());
    const ModalAnswer<QInputDialog> typed([this](QInputDialog& dialog) {
        typeText(dialog.focusWidget(), QStringLiteral("Drela Tomsetova"));
        // The dialog goes with the form, so its reference must not be used after this call.
        form.reset();
    });
    // No message is expected, so a timer looks for one instead of an answer being armed. If a
    // message does appear it is noted and closed, so the test fails instead of hanging.
    bool messageShown = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messageShown = true;
            box->reject();
        }
    });
    watch.start(std::chrono::milliseconds(10));

    // The rule has ended once the click that started it has returned, and it may not have shown
    // the message on its way out.
    bool ruleEnded = false;
    // Looked up beforehand, because control() goes through the form, which is gone once the answer
    // has run.
    QPushButton* guess = control<QPushButton>(QStringLiteral("Command1"));
    QTimer::singleShot(0, this, [&] {
        guess->click();
        ruleEnded = true;
    });
    // Runs the event loop until the click has returned. The flags are locals captured by
    // reference, so the test must not leave before that.
    QTRY_VERIFY(ruleEnded);
    // The QPointer becomes null when the window is destroyed, which proves that the answer really
    // ran and took the form away.
    QVERIFY(!alive);
    QVERIFY(!messageShown);
}

void Form1Test::badInputChangesNothing_data()
{
    QTest::addColumn<bool>("guess"); // else the first question
    QTest::addColumn<QString>("text");

    const QString q1 = QStringLiteral("Bresan Valmirec"), guess = QStringLiteral("Drela Tomsetova");
    // Texts that have nothing to do with the right answer: too little, too much, or no Latin
    // letters at all. The rows further down each alter the right answer slightly.
    const std::pair<const char*, QString> common[] = {
        { "empty", QString() },
        { "blanks only", QStringLiteral("   ") },
        { "a megabyte", QString(1 << 20, u'a') },
        { "full length, all blanks", QString(32767, u' ') },
        { "NUL alone", QString(1, QChar(0)) },
        { "right-to-left text",
            QStringLiteral("\u05D3\u05E8\u05DC\u05D4 \u0645\u0631\u062D\u0628\u0627") },
        { "emoji alone", QStringLiteral("\U0001F3BE\U0001F3C6") },
    };
    for (const bool isGuess : { false, true }) {
        const QString right = isGuess ? guess : q1;
        // The prefix keeps the row names distinct, as each text is tried on both prompts, for
        // example "guess: tab" and "question 1: tab".
        const auto row = [&](const char* what, const QString& text) {
            QTest::addRow("%s: %s", isGuess ? "guess" : "question 1", what) << isGuess << text;
        };
        for (const auto& [what, text] : common)
            row(what, text);
        row("leading blank", u' ' + right);
        row("trailing blank", right + u' ');
        row("tab", right + u'\t');
        row("no-break space", QChar(0x00A0) + right);
        row("zero-width space", right + QChar(0x200B));
        QString swapped = right; // "bRESAN vALMIREC": no case form that the tables accept
        for (QChar& c : swapped)
            c = c.isUpper() ? c.toLower() : c.toUpper();
        row("other case", swapped);
        // This letter becomes a plain s under case folding, so a comparison that folds case would
        // take the text for the right answer.
        row("case-folded long s", QString(right).replace(u's', QChar(0x017F)));
        // The fullwidth forms lie at 0xFF00 plus the ASCII code less 0x20. B is 0x42 and becomes
        // 0xFF22, D is 0x44 and becomes 0xFF24.
        row("fullwidth first letter", QChar(0xFF00 + right.at(0).unicode() - 0x20) + right.mid(1));
        // These letters look like the Latin ones on screen but have other code points, so they
        // must not match.
        row("Cyrillic look-alikes",
            QString(right).replace(u'e', QChar(0x0435)).replace(u'a', QChar(0x0430)));
        row("combining accent", right + QChar(0x0301));
        row("precomposed accent", right.left(right.size() - 1) + QChar(0x00E1));
        // Split after six characters: "Bresan", NUL, " Valmirec". Neither dropping the NUL nor
        // stopping at it may lead to a match.
        row("NUL inside", right.left(6) + QChar(0) + right.mid(6));
        row("control character", right + QChar(0x07));
        // The right answer is 15 characters long, so 32752 letters follow it. Merely beginning
        // with the right answer is not enough.
        row("full length", right + QString(32767 - right.size(), u'x'));
        row("emoji", right + QStringLiteral(" \U0001F3BE"));
        row("right-to-left mark", QChar(0x200F) + right);
    }
}

// Pastes the text, checks that the board is unchanged, then gives the right answer to the same
// prompt. Full points afterwards show that the failed try left nothing behind.
void Form1Test::badInputChangesNothing()
{
    QFETCH(bool, guess);
    QFETCH(QString, text);

    const QStringList before = board();
    {
        const ModalAnswer<QInputDialog> pasted(paste(text));
        clickAt(guess ? guessButton : questionStack);
    }
    QCOMPARE(board(), before);

    // The same question at once, answered right.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    if (guess) {
        const Ending ending = guessRight();
        // 100 is the amount for a guess before any question, so the bad input has neither earned
        // nor cost a point.
        QCOMPARE(ending.message, QStringLiteral("BRAVO! POGODAK! Osvojeno 100 poena"));
        QCOMPARE(ending.status, 0);
    }
    else {
        answerQuestionByMouse(question1, QStringLiteral("Bresan Valmirec"));
        QCOMPARE(shownAt(pictureStack), QStringLiteral("Picture3"));
        QCOMPARE(score(), QStringLiteral("5"));
    }
}

// On the guess prompt the typed text is the right answer, so it must be the closing alone that
// keeps the rule from running.
void Form1Test::promptClosedByItsCloseBoxChangesNothing()
{
    const QStringList before = board();
    for (const QPoint at : { questionStack, guessButton }) {
        const ModalAnswer<QInputDialog> closed([](QInputDialog& dialog) {
            typeText(dialog.focusWidget(), QStringLiteral("Drela Tomsetova"));
            pressCloseBox(dialog);
        });
        clickAt(at);
    }
    QCOMPARE(board(), before);
}

void Form1Test::finalMessageClosedAnyWayEndsTheProgram_data()
{
    // 0 is Escape, 1 the close box and 2 the button. The answer in the test function branches on
    // these numbers.
    QTest::addColumn<int>("how");
    QTest::newRow("Escape") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("Space on U redu") << 2;
}

void Form1Test::finalMessageClosedAnyWayEndsTheProgram()
{
    QFETCH(int, how);
    const ModalAnswer<QInputDialog> typed(type(guessPrompt, QStringLiteral("Drela Tomsetova")));
    const ModalAnswer<QMessageBox> closed([how](QMessageBox& box) {
        if (how == 0)
            QTest::keyClick(&box, Qt::Key_Escape);
        else if (how == 1)
            pressCloseBox(box);
        else
            QTest::keyClick(buttonNamed(box, QStringLiteral("U redu")), Qt::Key_Space);
    });
    QCOMPARE(exitStatusOf([this] { clickAt(guessButton); }), 0);
    // The points are given before the message opens, so the way it is closed cannot change them.
    QCOMPARE(score(), QStringLiteral("100"));
}

void Form1Test::quitWhileADialogIsOpen_data()
{
    QTest::addColumn<bool>("duringMessage");
    QTest::newRow("prompt open") << false;
    QTest::newRow("final message open") << true;
}

void Form1Test::quitWhileADialogIsOpen()
{
    // As a session that ends asks every program to: a quit, then the rule must not go on to
    // touch a board whose window may be gone. Under AddressSanitizer such a touch is an error.
    QFETCH(bool, duringMessage);
    // Takes the common base class, so the same answer serves both the input prompt and the message
    // box.
    const auto quit = [](QDialog&) { QCoreApplication::quit(); };
    // Optional, so that each case arms only the answers it needs while they still live until the
    // loop has ended, beyond the branch that creates them.
    std::optional<ModalAnswer<QInputDialog>> prompt;
    std::optional<ModalAnswer<QMessageBox>> message;
    if (duringMessage) {
        prompt.emplace(type(guessPrompt, QStringLiteral("Drela Tomsetova")));
        message.emplace(quit);
    }
    else {
        prompt.emplace([&](QInputDialog& dialog) {
            typeText(dialog.focusWidget(), QStringLiteral("Drela Tomsetova"));
            quit(dialog);
        });
    }
    QCOMPARE(exitStatusOf([this] { clickAt(guessButton); }), 0);
    // During the message the points have already been given. During the prompt the right text was
    // typed but never confirmed, so there are none.
    QCOMPARE(score(), duringMessage ? QStringLiteral("100") : QString());
    // The rule ran to its end inside the loop, so whatever it would still do has happened.
    QVERIFY(!QApplication::activeModalWidget());
}

void Form1Test::windowClosedWhileItsPromptIsOpen()
{
    // The close box of a window that its prompt blocks does nothing: the player answers or
    // cancels the prompt first, and then the close box ends the program, with no rule run.
    const auto closeBox = [this] { pressCloseBox(*form); };
    const ModalAnswer<QInputDialog> typed([&](QInputDialog& dialog) {
        typeText(dialog.focusWidget(), QStringLiteral("Drela Tomsetova"));
        // The close event is delivered synchronously, so if it got through, the form would already
        // be invisible in the two checks that follow.
        closeBox();
        QVERIFY(dialog.isVisible());
        QVERIFY(form->isVisible());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // The click returns when Escape has closed the prompt. The same close box, now no longer
    // blocked, then ends the loop with status 0.
    QCOMPARE(exitStatusOf([&] {
        clickAt(guessButton);
        closeBox();
    }),
        0);
    QVERIFY(!form->isVisible());
    QCOMPARE(score(), QString());
    QVERIFY(!control(QStringLiteral("Picture4"))->isHidden());
}

void Form1Test::noSecondRuleWhileAPromptIsOpen()
{
    int prompts = 0;
    const ModalAnswer<QInputDialog> cancelled([&](QInputDialog& dialog) {
        // Counts how often an answer was asked for. A second prompt opened by the key or the
        // clicks below would raise it above 1.
        ++prompts;
        // A second Space on the window, and clicks on the other buttons, reach no button while
        // the prompt is open: the window is blocked by it.
        QTest::keyClick(form->windowHandle(), Qt::Key_Space);
        clickAt(questionStack);
        clickAt(guessButton);
        // Compares the dialog itself and not just its kind, so another prompt on top of this one
        // would be noticed.
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        dialog.reject();
    });
    // Command1 has the focus at the start, so this opens the guess prompt. It returns after the
    // answer above has rejected it.
    press(Qt::Key_Space);
    QCOMPARE(prompts, 1);
    QCOMPARE(score(), QString());
}

void Form1Test::undecodableImageIsReportedInsteadOfABlankBoard_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<QByteArray>("content");

    const QByteArray notJpeg("these are not the bytes of a picture");
    // The length is given because the bytes include a zero, at which a plain C string would end.
    const QByteArray truncated("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    // Picture4's image is decoded before the window is shown, the others after its first frame.
    QTest::newRow("Picture4, not a JPEG") << 4 << notJpeg;
    QTest::newRow("Picture4, truncated JPEG") << 4 << truncated;
    QTest::newRow("Picture2, not a JPEG") << 2 << notJpeg;
    QTest::newRow("Picture1, truncated JPEG") << 1 << truncated;
}

void Form1Test::undecodableImageIsReportedInsteadOfABlankBoard()
{
    QFETCH(int, picture);
    QFETCH(QByteArray, content);
    form.reset();

    // The directory and its file are removed when this goes out of scope, so it has to outlive the
    // loop in which the images are read.
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Puts the broken file in place of one layer's image and leaves the others as built in. The
    // number is cast to a layer, so the rows must use the picture's own number, 4 for Picture4.
    const auto images = [&](rules::Layer layer, qreal ratio) {
        return layer == rules::Layer(picture) ? broken : board::builtInImage(layer, ratio);
    };

    QString message;
    const ModalAnswer<QMessageBox> told([&](QMessageBox& box) {
        QCOMPARE(box.windowTitle(), title);
        QCOMPARE(box.icon(), QMessageBox::Critical);
        // No click of the player's reaches a board behind the box.
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        message = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    // As the program does: no window is a failure, and so is a loop that ends with status 1.
    std::unique_ptr<board::Form1> opened;
    // Both failures end with the same status. If Picture4 is broken, openForm1() returns null and
    // the exit is asked for here. If a lower picture is broken, the form does open and the loop is
    // ended later.
    const int status = exitStatusOf([&] {
        // Kept in a variable outside the lambda, so the form lives on while the loop runs and the
        // remaining pictures are decoded.
        opened = board::openForm1(rules::builtInRound, board::builtInImages(images));
        if (!opened)
            QCoreApplication::exit(EXIT_FAILURE);
    });
    QCOMPARE(status, EXIT_FAILURE);
    QVERIFY2(
        message.startsWith(QStringLiteral("Slika za Picture%1 ne moze da se ucita (").arg(picture)
            + broken + QStringLiteral("): ")),
        qPrintable(message));
    // The separator is 3 characters long, so the message must go on after it with some text. What
    // it says is left open, as only its presence matters.
    QVERIFY2(message.size() > message.indexOf(QStringLiteral("): ")) + 3, "the reason is missing");
    if (picture == 4) {
        QVERIFY(!opened);
        // The form made by init() was destroyed at the start of this test, so a Form1 found here
        // could only come from the failed opening.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.begin(), windows.end(),
            [](QWidget* w) { return qobject_cast<board::Form1*>(w); }));
    }
}

// Supplies main(), which creates the application object before any test runs. The class is
// declared in a .cpp file, so its moc file has to be included below for Q_OBJECT to link.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
