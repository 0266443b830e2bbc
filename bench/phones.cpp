// A night played with phones, in-process on the offscreen platform, its phones clients of the
// room's own protocol on loopback: the time from an answer sent on the leading phone of the team
// on turn to the board redrawn with the cover that it took off, over many answers with eight teams
// and forty watching phones connected; and the host's resident memory before the room, with the
// room listening, and with those 48 phones connected (their clients then in a process of their
// own, so that only the host's memory is counted).
//
//   phones EXAMPLES [--answers N]
//   phones --clients URL CODE      (the phones of the memory's figure, in their own process)
#include "app/nightwindow.h"
#include "app/phones.h"
#include "app/start.h"
#include "board/controls.h"
#include "board/form1.h"
#include "board/nextpaint.h"
#include "files/night.h"
#include "measure.h"
#include "rules/night.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bench::percentiles;
using bench::residentKiB;
using bench::waitUntil;

constexpr int teams = 8;
constexpr int watchers = 40;

// A phone: joins its team as its lead (the first of the team to join) or to watch, and keeps the
// last state that the room told it.
class Phone final : public QObject {
public:
    Phone(const QUrl& url, const QString& code, int team)
    {
        connect(&socket, &QWebSocket::connected, this, [this, code, team] {
            socket.sendTextMessage(QStringLiteral("join %1 %2").arg(code).arg(team + 1));
        });
        connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.value(QStringLiteral("t")) == QStringLiteral("joined"))
                joined = true;
            else if (message.value(QStringLiteral("t")) == QStringLiteral("state"))
                state = message;

        });
        socket.open(url);
    }
    QWebSocket socket;
    QElapsedTimer sent; // since its last message
    bool joined = false;
    QJsonObject state;
};

std::vector<std::unique_ptr<Phone>> phonesOf(const QUrl& url, const QString& code)
{
    std::vector<std::unique_ptr<Phone>> phones;
    for (int phone = 0; phone < teams + watchers; ++phone) {
        phones.push_back(std::make_unique<Phone>(url, code, phone % teams));
        // The leads first: the first phone of each team leads it.
        if (phone + 1 == teams)
            waitUntil([&] {
                return std::all_of(phones.begin(), phones.end(), [](const auto& p) { return p->joined; });
            });
    }
    waitUntil([&] { return std::all_of(phones.begin(), phones.end(), [](const auto& p) { return p->joined; }); });
    return phones;
}

int clients(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto phones = phonesOf(QUrl(arguments.value(2)), arguments.value(3));
    std::printf("ready\n");
    std::fflush(stdout);
    // Until the host closes the pipe.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char byte;
        if (::fread(&byte, 1, 1, stdin) != 1)
            QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

void goOn(app::NightWindow& window)
{
    for (const char* name : { "phonesContinue", "further", "begin" })
        if (auto* button = window.findChild<QPushButton*>(QString::fromUtf8(name)); button && button->isVisible())
            button->click();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--clients")
        return clients(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::setUpApplication(app::platformHost());
    app::setPhonesModule(QStringLiteral(TAVIRNA_PHONES_MODULE));
    const QStringList arguments = QCoreApplication::arguments();
    const QString examples = arguments.value(1);
    const int answers = std::max(3, arguments.contains(QStringLiteral("--answers"))
            ? arguments.value(arguments.indexOf(QStringLiteral("--answers")) + 1).toInt()
            : 200);
    // Three answers a turn, each turn a round of its own.
    const int turns = (answers + 2) / 3;
    files::Night night;
    for (int round = 0; round < std::min(turns + 1, rules::maxNightRounds); ++round)
        night.rounds << examples + QStringLiteral("/ribar/ribar.tavirna");
    for (int team = 0; team < teams; ++team)
        night.teams.push_back(u"Tim " + std::u16string(1, char16_t(u'1' + team)));
    const QStringList right { QStringLiteral("štap"), QStringLiteral("Dunav"), QStringLiteral("som") };

    app::NightWindow window(night);
    window.start();
    bool painted = false;
    board::afterNextPaint(*window.board(), [&] { painted = true; });
    waitUntil([&] { return painted; });
    QTest::qWait(50);
    const long before = residentKiB();
    if (!window.startPhones())
        return 1;
    goOn(window);
    QTest::qWait(50);
    const long listening = residentKiB();
    const auto& room = window.phones()->room();
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/?kod=%2").arg(room.socketPort()).arg(room.code()));

    long connected = -1;
    {
        QProcess phones;
        phones.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--clients"), url.toString(), room.code() });
        waitUntil([&] { return phones.canReadLine() || phones.state() == QProcess::NotRunning; });
        QTest::qWait(200);
        connected = residentKiB();
        const std::vector<bool> led = room.led();
        std::printf("phones connected: %d, of which leading %d\n", room.phones(), int(std::count(led.begin(), led.end(), true)));
        phones.closeWriteChannel();
        phones.waitForFinished();
    }
    QTest::qWait(200);

    const auto phones = phonesOf(url, room.code());
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> times;
    while (int(times.size()) < answers && !window.play().over()) {
        const int team = window.play().current().team;
        Phone& lead = *phones[std::size_t(team)];
        for (int question = 0; question < 3 && int(times.size()) < answers; ++question) {
            // The phone has the question to ask: the room has told it so.
            waitUntil([&] {
                goOn(window);
                return lead.state.value(QStringLiteral("stage")) == QStringLiteral("turn")
                    && lead.state.value(QStringLiteral("onTurn")).toInt() == team
                    && lead.state.value(QStringLiteral("question")).toInt() == question;
            });
            board::Form1& board = *window.board();
            // The layer under the cover that the answer takes off is drawn anew.
            const auto under = rules::Layer(int(rules::covers[question]) - 1);
            bool redrawn = false;
            qint64 at = 0;
            board::afterNextPaint(board.picture(under), [&] {
                at = clock.nsecsElapsed();
                redrawn = true;
            });
            // No faster than a team's players, whom the room holds to two messages a second.
            if (lead.sent.isValid())
                QTest::qWait(int(std::max<qint64>(0, 550 - lead.sent.elapsed())));
            lead.sent.start();
            const qint64 sent = clock.nsecsElapsed();
            lead.socket.sendTextMessage(QStringLiteral("ask %1 %2").arg(question + 1).arg(right[question]));
            waitUntil([&] { return redrawn; });
            times.push_back(at - sent);
        }
        // The host ends the turn; the room sees the answer and goes on.
        window.findChild<QPushButton*>(QStringLiteral("pass"))->click();
        waitUntil([&] {
            goOn(window);
            return window.play().over() || (window.board() && window.board()->isVisible());
        });
    }
    const bench::Percentiles p = percentiles(times);
    std::printf("night with phones, %d teams and %d watching phones, offscreen, loopback:\n", teams, watchers);
    std::printf("  answer sent on a phone to the board redrawn, %zu answers: median %6.2f ms, "
                "99th percentile %6.2f ms, max %6.2f ms\n",
        times.size(), p.p50, p.p99, p.max);
    std::printf("  host's resident memory: before the room %ld KiB, listening %ld KiB (+%ld), "
                "with %d phones connected %ld KiB (+%ld)\n",
        before, listening, listening - before, teams + watchers, connected, connected - listening);
    return 0;
}
