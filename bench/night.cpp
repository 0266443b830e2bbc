// A quiz night of many rounds, played in-process on the offscreen platform: the time from a
// round's end (the guess's message closed, or a team's pass) to the first frame of its answer
// shown, from the host's "Dalje" there to the next round's first frame, and resident memory round
// by round, which should grow no further than one round's images.
//
//   night EXAMPLES [--rounds N]
#include "app/nightwindow.h"
#include "app/start.h"
#include "board/form1.h"
#include "board/nextpaint.h"
#include "files/night.h"
#include "measure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::percentiles;
using bench::Percentiles;
using bench::residentKiB;
using bench::waitUntil;

// Answers every prompt with the round's guess and closes every message, as a player does; the
// moment the message is closed is when the round ends.
class Player final : public QObject {
public:
    QString guess;
    qint64 ended = -1;
    QElapsedTimer* clock = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* prompt = qobject_cast<QInputDialog*>(watched)) {
            QTimer::singleShot(0, prompt, [this, prompt] {
                prompt->setTextValue(guess);
                prompt->accept();
            });
        }
        else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            QTimer::singleShot(0, box, [this, box] {
                ended = clock->nsecsElapsed();
                box->accept();
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::setUpApplication(app::platformHost());
    const QStringList arguments = QCoreApplication::arguments();
    const QString examples = arguments.value(1);
    // At least one guess, one pass, and rounds after the first two, which open the next ahead.
    const int rounds = std::max(5, arguments.contains(QStringLiteral("--rounds"))
            ? arguments.value(arguments.indexOf(QStringLiteral("--rounds")) + 1).toInt()
            : 50);

    // The example rounds, taken in turn: two photographs, 1600 x 1200 and 1000 x 1250.
    files::Night night;
    QStringList guesses;
    for (int round = 0; round < rounds; ++round) {
        const bool ribar = round % 2 == 0;
        night.rounds << examples + (ribar ? QStringLiteral("/ribar/ribar.tavirna") : QStringLiteral("/baka/baka.tavirna"));
        guesses << (ribar ? QStringLiteral("cika djura") : QStringLiteral("baba Jovanka"));
    }
    night.teams = { u"Plavi", u"Crveni" };

    QElapsedTimer clock;
    clock.start();
    Player player;
    player.clock = &clock;
    app.installEventFilter(&player);
    app::NightWindow window(night);
    window.start();
    std::vector<qint64> afterGuess, afterPass;
    std::vector<long> resident;
    bool firstPainted = false;
    board::afterNextPaint(*window.board(), [&] { firstPainted = true; });
    waitUntil([&] { return firstPainted; });
    QLabel* revealed = window.findChild<QLabel*>(QStringLiteral("revealedPicture"));
    auto* further = window.findChild<QPushButton*>(QStringLiteral("further"));
    std::vector<qint64> afterReveal;
    for (int round = 0; round < rounds; ++round) {
        board::Form1* board = window.board();
        // Its other images and the next round's opening, which follow its first frame.
        QTest::qWait(20);
        resident.push_back(residentKiB());
        if (round + 1 == rounds)
            break;
        // Every other round ends by a pass, the rest by a right guess; then its answer is shown.
        bool shown = false;
        qint64 shownAt = 0;
        // The moment of the frame itself: the loop that waits may sleep a while before it looks.
        const auto watch = [&](QWidget& widget) {
            board::afterNextPaint(widget, [&] {
                shownAt = clock.nsecsElapsed();
                shown = true;
            });
        };
        if (round % 4 == 3) {
            const qint64 clicked = clock.nsecsElapsed();
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("pass")), Qt::LeftButton);
            watch(*revealed);
            waitUntil([&] { return shown; });
            afterPass.push_back(shownAt - clicked);
        }
        else {
            player.guess = guesses[round];
            player.ended = -1;
            QTimer revealing;
            QObject::connect(&revealing, &QTimer::timeout, [&] {
                if (revealed->isVisible()) {
                    watch(*revealed);
                    revealing.stop();
                }
            });
            revealing.start(0);
            QTest::mouseClick(board->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            waitUntil([&] { return shown; });
            afterGuess.push_back(shownAt - player.ended);
        }
        // The host goes on: the next round's board.
        QTest::qWait(20);
        shown = false;
        const qint64 clicked = clock.nsecsElapsed();
        QTest::mouseClick(further, Qt::LeftButton);
        watch(*window.board());
        waitUntil([&] { return shown; });
        afterReveal.push_back(shownAt - clicked);
    }
    std::printf("night of %d rounds, 2 teams, offscreen:\n", rounds);
    for (const auto& [what, times] : { std::pair { "round end (guess) to its answer's", afterGuess },
             std::pair { "round end (pass) to its answer's", afterPass },
             std::pair { "answer's Dalje to the next round's", afterReveal } }) {
        if (times.empty())
            continue;
        const Percentiles p = percentiles(times);
        std::printf("  %s first frame, %3zu times: median %6.2f ms, "
                    "99th percentile %6.2f ms, max %6.2f ms\n",
            what, times.size(), p.p50, p.p99, p.max);
    }
    const long least = *std::min_element(resident.begin() + 2, resident.end());
    const long most = *std::max_element(resident.begin() + 2, resident.end());
    std::printf("  resident memory: round 1 %ld KiB, round 3 %ld KiB, round %d %ld KiB; from round 3 on "
                "between %ld and %ld KiB\n",
        resident.front(), resident[2], rounds, resident.back(), least, most);
    return 0;
}
