#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <source_location>
#include <string>

// How much longer than usual a deadline of a test's own may be: CTest sets
// TAVIRNA_TEST_TIME_FACTOR for the slow runs (memcheck, the sanitizers). A deadline only keeps a
// failed check from hanging the suite; CTest's TIMEOUT catches real hangs.
inline std::chrono::milliseconds scaledDeadline(std::chrono::milliseconds usual)
{
    const int factor = qEnvironmentVariableIntValue("TAVIRNA_TEST_TIME_FACTOR");
    return usual * std::max(factor, 1);
}

// Answers the next modal dialog of type Dialog to open, so that a test can go on to make the
// blocking call that opens it. It polls QApplication::activeModalWidget() from a timer, which runs
// in the dialog's own event loop, and always leaves the dialog closed: an answer that leaves it
// open fails the test and the dialog is rejected; when no Dialog opens before the deadline,
// whatever modal dialog is open is rejected, and the test fails when the answer goes out of
// scope. So a failed check fails its test instead of hanging the suite.
template <typename Dialog> class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(Dialog&)> answer,
        std::source_location where = std::source_location::current())
        : answer_(std::move(answer))
        , where_(where)
        , deadline_(scaledDeadline(std::chrono::seconds(10)))
    {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { poll(); });
        poll_.start(std::chrono::milliseconds(10));
    }

    ~ModalAnswer()
    {
        if (!answered_)
            fail(std::string("no ") + Dialog::staticMetaObject.className() + " opened");
    }

    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal); dialog && dialog->isVisible()) {
            poll_.stop();
            answered_ = true;
            const QPointer<Dialog> guard(dialog);
            answer_(*dialog);
            if (guard && guard->isVisible()) {
                fail("the answer left the dialog open");
                guard->reject();
            }
        }
        else if (deadline_.hasExpired()) {
            poll_.stop();
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
        }
    }

    void fail(const std::string& why) const
    {
        QTest::qFail(why.c_str(), where_.file_name(), static_cast<int>(where_.line()));
    }

    std::function<void(Dialog&)> answer_;
    std::source_location where_;
    QDeadlineTimer deadline_;
    QTimer poll_;
    bool answered_ = false;
};

// Types text into widget key by key, as a player would. QTest::keyClicks() knows only ASCII keys;
// other letters arrive as the text of a key the keyboard map does not name, as from a compose key.
// Writes a test's own file whole.
inline void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The visible button of the dialog that reads text, as a player finds it; null if there is none,
// or more than one.
inline QAbstractButton* buttonNamed(const QWidget& dialog, const QString& text)
{
    QAbstractButton* named = nullptr;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == text) {
            if (named)
                return nullptr;
            named = button;
        }
    }
    return named;
}

// Saves through the file dialog that clicking button opens, as a user types the file's name into
// it and presses Return, having chosen the type of file that filter names where one is given.
inline void saveThroughFileDialog(QAbstractButton* button, const QString& path, const QString& filter = {})
{
    const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // The type chosen with the keyboard in its list, as a player goes down it.
        if (!filter.isEmpty()) {
            auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            QVERIFY2(types->findText(filter) >= 0, qPrintable(filter));
            while (types->currentText() != filter)
                QTest::keyClick(types, Qt::Key_Down);
        }
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs the application's event loop with play() as its first event and returns the status the
// loop ended with. A loop that nothing ends stops after ten seconds, scaled, with status 99.
inline int exitStatusOf(const std::function<void()>& play)
{
    QTimer::singleShot(0, qApp, play);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    deadline.start(scaledDeadline(std::chrono::seconds(10)));
    return QCoreApplication::exec();
}
