// Response times of the real Form1, played in-process with real key and mouse events:
//   reveal: from a correct answer's Return to the newly uncovered picture painted;
//   prompt: from a button's click to its prompt painted, with the focus in its field;
// and the cost of a long game: many wrong answers, typed and pasted, up to the field's full
// length, with resident memory and prompt times early and late.
//
//   latency [--games N] [--wrong N]
#include "app/start.h"
#include "board/form1.h"
#include "board/images.h"
#include "board/nextpaint.h"
#include "measure.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::milliseconds;
using bench::percentiles;
using bench::Percentiles;
using bench::residentKiB;
using bench::waitUntil;

using Answer = std::function<void(QInputDialog&, QLineEdit&)>;

QElapsedTimer clock_;


// Clicks button and, once its prompt is painted with the focus in its field, answers it from
// within the prompt's own event loop. Returns the nanoseconds from the click to that moment.
qint64 clickAndAnswer(QPushButton& button, const Answer& answer)
{
    qint64 clicked = 0, ready = -1;
    QPointer<QInputDialog> dialog;
    bool painted = false;
    const auto readyNow = [&] {
        QLineEdit* field = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
        if (ready >= 0 || !painted || !field || QApplication::focusWidget() != field)
            return;
        ready = clock_.nsecsElapsed() - clicked;
        QTimer::singleShot(0, dialog, [&, field] { answer(*dialog, *field); });
    };

    struct Watch final : QObject {
        std::function<void(QInputDialog&)> shown;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (auto* d = qobject_cast<QInputDialog*>(watched); d && event->type() == QEvent::Show)
                shown(*d);
            return false;
        }
    } watch;
    watch.shown = [&](QInputDialog& shown) {
        dialog = &shown;
        board::afterNextPaint(shown, [&] {
            painted = true;
            readyNow();
        });
    };
    qApp->installEventFilter(&watch);
    const auto focus = QObject::connect(qApp, &QApplication::focusChanged, readyNow);

    clicked = clock_.nsecsElapsed();
    QTest::mouseClick(&button, Qt::LeftButton);

    QObject::disconnect(focus);
    qApp->removeEventFilter(&watch);
    if (ready < 0)
        qFatal("the prompt was never ready");
    return ready;
}

template <typename Control> Control& control(board::Form1& form, const char* name)
{
    auto* found = form.findChild<Control*>(QString::fromLatin1(name));
    if (!found)
        qFatal("Form1 has no %s", name);
    return *found;
}

std::unique_ptr<board::Form1> openCompleteForm1()
{
    auto form = board::openForm1();
    if (!form)
        qFatal("Form1 did not open");
    // The images beneath the top one are decoded right after the first frame.
    waitUntil([&] { return !control<QLabel>(*form, "Picture1").pixmap().isNull(); });
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qFatal("Form1 never became active");
    return form;
}

double medianMs(std::vector<qint64> values) { return percentiles(std::move(values)).p50; }

void print(const char* what, const std::vector<qint64>& times)
{
    const Percentiles p = percentiles(times);
    std::printf("  %-8s %5zu times: median %6.2f ms, 99th percentile %6.2f ms, max %6.2f ms\n",
        what, times.size(), p.p50, p.p99, p.max);
}

struct Question {
    const char* button;
    const char* answer;
    const char* beneath; // the picture that a correct answer uncovers
};
constexpr Question questions[] = {
    { "Command4", "Bresan Valmirec", "Picture3" },
    { "Command3", "Drela Sertalic", "Picture2" },
    { "Command2", "Hodvar Plenteric", "Picture1" },
};

// Plays whole games of three correct answers and returns the reveal and prompt times.
void playGames(int games, std::vector<qint64>& reveals, std::vector<qint64>& prompts)
{
    for (int game = 0; game < games; ++game) {
        const auto form = openCompleteForm1();
        for (const Question& question : questions) {
            qint64 returned = 0, revealed = -1;
            auto& beneath = control<QLabel>(*form, question.beneath);
            prompts.push_back(clickAndAnswer(
                control<QPushButton>(*form, question.button), [&](QInputDialog&, QLineEdit& field) {
                    QTest::keyClicks(&field, QString::fromLatin1(question.answer));
                    board::afterNextPaint(
                        beneath, [&] { revealed = clock_.nsecsElapsed() - returned; });
                    returned = clock_.nsecsElapsed();
                    QTest::keyClick(&field, Qt::Key_Return);
                }));
            waitUntil([&] { return revealed >= 0; });
            reveals.push_back(revealed);
            if (!beneath.isVisible() || beneath.visibleRegion().isEmpty())
                qFatal("%s was not uncovered", question.beneath);
        }
    }
}

// Answers the first question wrongly, typing short answers and pasting long ones up to the
// field's full length, and returns the prompt time of each.
std::vector<qint64> answerWrongly(int times, long& residentAfter10)
{
    const auto form = openCompleteForm1();
    auto& button = control<QPushButton>(*form, "Command4");
    std::vector<qint64> prompts;
    for (int i = 0; i < times; ++i) {
        prompts.push_back(clickAndAnswer(button, [i](QInputDialog&, QLineEdit& field) {
            if (i % 2 == 0) {
                QTest::keyClicks(&field, QStringLiteral("Bresan Valmire%1").arg(i % 10));
            }
            else {
                // Lengths up to the full 32767, in steps that come round every 64 answers.
                const int length = std::max(1, field.maxLength() * (i % 64 + 1) / 64);
                QGuiApplication::clipboard()->setText(QString(length, QChar(u'a' + i % 26)));
                QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
                if (field.text().size() != length)
                    qFatal("pasted %d characters, not %d", int(field.text().size()), length);
            }
            QTest::keyClick(&field, Qt::Key_Return);
        }));
        if (i + 1 == 10)
            residentAfter10 = residentKiB();
    }
    if (control<QLabel>(*form, "Label1").text() != QString()
        || control<QLabel>(*form, "Picture4").isHidden())
        qFatal("a wrong answer changed the board");
    return prompts;
}

int numberAfter(int& i, int argc, char* argv[])
{
    if (++i >= argc)
        qFatal("%s wants a number", argv[i - 1]);
    return std::atoi(argv[i]);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app::setUpApplication(app::platformHost());
    int games = 200, wrong = 10000;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--games") == 0)
            games = numberAfter(i, argc, argv);
        else if (qstrcmp(argv[i], "--wrong") == 0)
            wrong = numberAfter(i, argc, argv);
        else
            qFatal("usage: latency [--games N] [--wrong N]");
    }
    if (games < 1 || wrong < 10)
        qFatal("at least one game and ten wrong answers");
    clock_.start();

    std::printf("response times, %s:\n", qPrintable(QGuiApplication::platformName()));
    std::vector<qint64> reveals, prompts;
    playGames(games, reveals, prompts);
    print("reveal", reveals);
    print("prompt", prompts);

    long residentAfter10 = -1;
    const std::vector<qint64> wrongPrompts = answerWrongly(wrong, residentAfter10);
    const long residentAfterAll = residentKiB();
    const std::size_t window = std::min<std::size_t>(100, wrongPrompts.size() / 2);
    const double first = medianMs({ wrongPrompts.begin(), wrongPrompts.begin() + window });
    const double last = medianMs({ wrongPrompts.end() - window, wrongPrompts.end() });
    std::printf("a long game of %d wrong answers, half typed, half pasted up to 32767 "
                "characters:\n",
        wrong);
    std::printf("  resident memory after 10: %ld KiB, after %d: %ld KiB, growth %ld KiB\n",
        residentAfter10, wrong, residentAfterAll, residentAfterAll - residentAfter10);
    std::printf("  prompt median, first %zu: %.3f ms, last %zu: %.3f ms, last/first %.3f\n", window,
        first, window, last, last / first);
    return 0;
}
