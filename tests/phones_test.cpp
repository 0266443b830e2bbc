// A quiz night played with phones on the offscreen platform: the night's window serves its room,
// headless Chromium pages are the teams' phones (phones.js), and the test is the host at the
// keyboard, going on where the room must and taking over where a scenario asks. Beside them,
// hostile clients of the room's own protocol, each refused with nothing of the night changed, and
// the room's sockets, which listen on the local network's addresses only, and only while the
// night runs.
#include "app/host.h"
#include "app/nightwindow.h"
#include "app/phones.h"
#include "app/start.h"
#include "board/form1.h"
#include "files/night.h"
#include "files/round.h"
#include "player.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/phones.h"
#include "rules/round.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace {

const QString examples = QStringLiteral(TAVIRNA_EXAMPLES);

template <typename T> T* child(const QWidget& window, const char* name)
{
    return window.findChild<T*>(QString::fromUtf8(name));
}

QByteArray nightText(bool everyTeam, const QStringList& rounds)
{
    QByteArray text = "rounds = [";
    for (const QString& round : rounds)
        text += '"' + round.toUtf8() + "\", ";
    text.chop(2);
    text += "]\nteams = [\"Plavi\", \"Crveni\"]\n";
    // Where every team plays every round, each turn has its time too.
    if (everyTeam)
        text += "every_team_every_round = true\nturn_seconds = 90\n";
    return text;
}

// The host at the keyboard: closes a right guess's message, goes on from the round's answer and
// from the next team's name, and leaves the screen that tells the room how to join. A prompt on
// the projector is no phone's: none may open unless the host opens it.
class Host : public QObject {
public:
    explicit Host(app::NightWindow& window)
        : window_(window)
    {
        connect(&poll_, &QTimer::timeout, this, &Host::poll);
        poll_.start(std::chrono::milliseconds(20));
    }

    bool typing = false;
    bool goOn = true; // from the round's answer
    QStringList faults;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            if (!box->text().startsWith(QStringLiteral("BRAVO! POGODAK!")))
                faults << QStringLiteral("a message: ") + box->text();
            box->accept();
            return;
        }
        if (auto* prompt = qobject_cast<QInputDialog*>(modal); prompt && !typing) {
            faults << QStringLiteral("a prompt on the projector: ") + prompt->labelText();
            prompt->reject();
            return;
        }
        if (modal)
            return;
        for (const char* name : { "further", "begin", "phonesContinue" }) {
            if (!goOn && name == std::string_view("further"))
                continue;
            if (auto* button = child<QPushButton>(window_, name); button && button->isVisible()) {
                button->click();
                return;
            }
        }
    }

    app::NightWindow& window_;
    QTimer poll_;
};

// A client of the room's connections, as a phone's page is one, or any stranger's program.
class Client : public QObject {
public:
    explicit Client(const QUrl& url)
    {
        connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
            received << QJsonDocument::fromJson(text.toUtf8()).object();
        });
        connect(&socket, &QWebSocket::disconnected, this, [this] { closed = true; });
        socket.open(url);
    }
    bool waitOpen()
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState || closed; }, 5000)
            && socket.state() == QAbstractSocket::ConnectedState;
    }
    void send(const QString& text) { socket.sendTextMessage(text); }
    // The last message of kind t, or an empty one.
    QJsonObject last(const QString& t) const
    {
        for (auto message = received.rbegin(); message != received.rend(); ++message)
            if (message->value(QStringLiteral("t")).toString() == t)
                return *message;
        return {};
    }
    QWebSocket socket;
    QList<QJsonObject> received;
    bool closed = false;
};

// The sockets of this process that listen on TCP port, by their local address, as the kernel
// lists them.
QList<QHostAddress> listening(quint16 port)
{
    QList<QHostAddress> found;
    for (const char* table : { "/proc/self/net/tcp", "/proc/self/net/tcp6" }) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines.mid(1)) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 4 || fields[3] != "0A") // LISTEN
                continue;
            const QList<QByteArray> local = fields[1].split(':');
            if (local.size() != 2 || local[1].toUShort(nullptr, 16) != port)
                continue;
            const QByteArray hex = QByteArray::fromHex(local[0]);
            // The kernel writes each 32-bit word in the host's order.
            QByteArray bytes;
            for (qsizetype word = 0; word < hex.size(); word += 4)
                for (int i = 3; i >= 0; --i)
                    bytes += hex[word + i];
            if (bytes.size() == 4)
                found << QHostAddress(qFromBigEndian<quint32>(bytes.constData()));
            else if (bytes.size() == 16)
                found << QHostAddress(reinterpret_cast<const quint8*>(bytes.constData()));
        }
    }
    return found;
}

class PhonesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        app::setUpApplication(app::platformHost());
        app::setPhonesModule(QStringLiteral(TAVIRNA_PHONES_MODULE));
        QVERIFY(folder.isValid());
        // The example rounds beside the test's nights.
        for (const char* name : { "ribar", "baka" }) {
            const QDir from(examples + u'/' + QString::fromUtf8(name));
            QVERIFY(QDir(folder.path()).mkpath(QString::fromUtf8(name)));
            for (const QString& file : from.entryList(QDir::Files))
                QVERIFY(QFile::copy(from.filePath(file), folder.filePath(QString::fromUtf8(name) + u'/' + file)));
        }
    }

    void aNightPlayedFromPhonesToItsResults();
    void phonesNameTheTeamsAndTheNightPlays();
    void aBadTeamNameIsRefused();
    void aLeadDropsAndItsWatcherLeads();
    void everyTeamAnswersUnseenByTheOthers();
    void aPhoneDropsAndTheHostTakesOver();
    void hostileClientsChangeNothing();
    void theRoomListensOnTheLocalNetworkWhileTheNightRuns();

private:
    std::unique_ptr<app::NightWindow> night(bool everyTeam, const QStringList& rounds)
    {
        const QString path = folder.filePath(QStringLiteral("vece.tavirna-kviz"));
        write(path, nightText(everyTeam, rounds));
        auto opened = files::openNight(path);
        if (opened.index() != 0)
            qFatal("%s", qPrintable(std::get<QString>(opened)));
        auto window = std::make_unique<app::NightWindow>(std::get<files::Night>(std::move(opened)), app::platformHost());
        window->start();
        return window;
    }

    // Each prompt of the rounds with its first answer, for the phones to type.
    QString answersFor(const QStringList& rounds)
    {
        QJsonObject answers;
        for (const QString& round : rounds) {
            auto opened = files::openRound(examples + u'/' + round);
            const auto& texts = std::get<files::OpenedRound>(opened).file->texts();
            answers.insert(qtservices::toQString(texts.guessPrompt), qtservices::toQString(texts.guessAnswers.front()));
            for (const auto& question : texts.questions)
                answers.insert(qtservices::toQString(question.prompt), qtservices::toQString(question.answers.front()));
        }
        const QString path = folder.filePath(QStringLiteral("answers.json"));
        write(path, QJsonDocument(answers).toJson());
        return path;
    }

    // The scenario played on phones against the window, its events given to onEvent; what the
    // phones printed of their results, by phone.
    std::map<QString, QString> playOnPhones(app::NightWindow& window, const QString& scenario, const QStringList& rounds,
        const std::function<void(const QString&)>& onEvent = {})
    {
        std::map<QString, QString> standings;
        if (!window.startPhones()) {
            QTest::qFail("the room did not open", __FILE__, __LINE__);
            return standings;
        }
        Host host(window);
        hostOf = &host;
        const auto& room = window.phones()->room();
        const QString url = QStringLiteral("http://127.0.0.1:%1/?kod=%2").arg(room.pagePort()).arg(room.code());
        QProcess phones;
        QString partial;
        launch(phones, partial, url, scenario, rounds, standings, onEvent);
        if (!waitFor(phones))
            QTest::qFail("the phones failed (their error above)", __FILE__, __LINE__);
        hostOf = nullptr;
        if (!host.faults.isEmpty())
            QTest::qFail(qPrintable(host.faults.join(u'\n')), __FILE__, __LINE__);
        return standings;
    }

    // The phones' scenario started on the page at url, its events given to onEvent and what the
    // phones printed of their results kept in standings.
    void launch(QProcess& phones, QString& partial, const QString& url, const QString& scenario, const QStringList& rounds,
        std::map<QString, QString>& standings, const std::function<void(const QString&)>& onEvent)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NODE_PATH"), QStringLiteral(TAVIRNA_NODE_MODULES));
        phones.setProcessEnvironment(environment);
        // What went wrong on a phone, as it happens.
        phones.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(&phones, &QProcess::readyReadStandardOutput, &phones, [&, onEvent] {
            partial += QString::fromUtf8(phones.readAllStandardOutput());
            while (partial.contains(u'\n')) {
                const QString line = partial.section(u'\n', 0, 0);
                partial = partial.section(u'\n', 1);
                if (line.startsWith(QStringLiteral("event ")) && onEvent)
                    onEvent(line.mid(6));
                else if (line.startsWith(QStringLiteral("standings ")))
                    standings[line.section(u' ', 1, 1)] = line.section(u' ', 2);
            }
        });
        phones.start(QStringLiteral("node"),
            { QStringLiteral(TAVIRNA_PHONES_SCRIPT), QStringLiteral("--chromium"), QStringLiteral(TAVIRNA_CHROMIUM),
                QStringLiteral("--url"), url, QStringLiteral("--answers"), answersFor(rounds), QStringLiteral("--scenario"),
                scenario, QStringLiteral("--shots"), QStringLiteral(TAVIRNA_PHONES_SHOTS) });
    }

    // Whether the phones' scenario ran to its end, in time.
    static bool waitFor(QProcess& phones)
    {
        const bool ended = QTest::qWaitFor([&] { return phones.state() == QProcess::NotRunning; },
            int(scaledDeadline(std::chrono::seconds(100)).count()));
        if (!ended)
            phones.kill();
        phones.waitForFinished();
        return ended && phones.exitCode() == 0;
    }

    // A night of these rounds whose file names no teams, its teams named on phones: onGathering
    // runs once the room opens for them, and the host starts the night with its button.
    std::unique_ptr<app::NightWindow> namedOnPhones(const QStringList& rounds, const std::function<void(phonesport::Room&)>& onGathering)
    {
        QByteArray text = "rounds = [";
        for (const QString& round : rounds)
            text += '"' + round.toUtf8() + "\", ";
        text.chop(2);
        text += "]\n";
        const QString path = folder.filePath(QStringLiteral("bez-timova.tavirna-kviz"));
        write(path, text);
        auto opened = files::openNight(path);
        if (opened.index() != 0)
            qFatal("%s", qPrintable(std::get<QString>(opened)));
        app::Host host = app::platformHost();
        // No dialog asks the host for the teams.
        host.askTeams = [](QWidget*, const QStringList&) -> std::optional<QStringList> {
            qWarning("the host was asked for the teams");
            return std::nullopt;
        };
        QTimer::singleShot(0, this, [&] {
            phonesport::Room* room = app::roomGathering();
            if (!room) {
                qWarning("no room gathers the teams");
                return;
            }
            onGathering(*room);
        });
        return app::openNightWindow(std::get<files::Night>(std::move(opened)), {}, host, true);
    }

    static QWidget* gatherScreen()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("phonesGather") && widget->isVisible())
                return widget;
        return nullptr;
    }

    static std::vector<int> pointsOf(const app::NightWindow& window)
    {
        std::vector<int> points;
        for (const rules::TurnResult& result : window.play().results())
            points.push_back(result.points);
        return points;
    }

    QTemporaryDir folder;
    Host* hostOf = nullptr;
};

const QStringList threeRounds { QStringLiteral("ribar/ribar.tavirna"), QStringLiteral("baka/baka.tavirna"),
    QStringLiteral("ribar/ribar.tavirna") };

// Plavi: a wrong answer, question 1 and the guess under the second cover (5 + 80); Crveni: the
// guess at once (100); Plavi: two questions, a wrong guess, which costs nothing here, and the
// guess under the last cover (10 + 60). Every answer typed on a phone, the board following each.
void PhonesTest::aNightPlayedFromPhonesToItsResults()
{
    const auto window = night(false, threeRounds);
    const auto standings = playOnPhones(*window, QStringLiteral("night"), threeRounds);
    QVERIFY(window->play().over());
    QCOMPARE(pointsOf(*window), (std::vector<int> { 85, 100, 70 }));
    const QString expected = QStringLiteral("[\"Plavi: 155 poena (1. mesto)\",\"Crveni: 100 poena (2. mesto)\"]");
    QCOMPARE(standings.at(QStringLiteral("Plavi")), expected);
    QCOMPARE(standings.at(QStringLiteral("Crveni")), expected);
}

// A night whose file names no teams, played with phones: the room opens where the teams are asked
// for, each phone names its team, the host starts the night, and the first team plays its round
// from its phone to the reveal, which both phones are shown.
void PhonesTest::phonesNameTheTeamsAndTheNightPlays()
{
    const QStringList rounds { QStringLiteral("ribar/ribar.tavirna"), QStringLiteral("baka/baka.tavirna") };
    QProcess phones;
    QString partial;
    std::map<QString, QString> standings;
    QString code;
    const auto window = namedOnPhones(rounds, [&](phonesport::Room& room) {
        code = room.code();
        QVERIFY(gatherScreen());
        QCOMPARE(gatherScreen()->findChild<QLabel*>(QStringLiteral("phonesCode"))->text(), QStringLiteral("Kod sobe: ") + code);
        const auto start = gatherScreen()->findChild<QPushButton*>(QStringLiteral("phonesStart"));
        QVERIFY(!start->isEnabled());
        launch(phones, partial, QStringLiteral("http://127.0.0.1:%1/?kod=%2").arg(room.pagePort()).arg(code), QStringLiteral("named"),
            rounds, standings, [start](const QString& event) {
                if (event == QStringLiteral("host-starts")) {
                    QTRY_VERIFY(start->isEnabled());
                    QTest::mouseClick(start, Qt::LeftButton);
                }
            });
    });
    QVERIFY(window);
    QVERIFY(!gatherScreen());
    window->start();
    QVERIFY(window->startPhones());
    QVERIFY(window->phones()->teamsNamed());
    // The room that the teams joined is the night's, its phones already in their teams.
    QCOMPARE(window->phones()->room().code(), code);
    QCOMPARE(window->phones()->room().teams(), (std::vector<QString> { QStringLiteral("Plavi"), QStringLiteral("Crveni") }));
    QCOMPARE(window->play().state().teams, 2);
    QVERIFY(!child<QWidget>(*window, "phonesJoin")->isVisible());
    Host host(*window);
    host.goOn = false;
    QVERIFY(waitFor(phones));
    QCOMPARE(pointsOf(*window), (std::vector<int> { 100 }));
    QVERIFY(child<QPushButton>(*window, "further")->isVisible());
    QCOMPARE(host.faults, QStringList());
}

// Names that are no team's, each refused on the phone in Serbian with the teams as they were and
// the phone still free to name another; a name once taken is that phone's team.
void PhonesTest::aBadTeamNameIsRefused()
{
    // Two rounds taken in turn: room for two teams.
    const QStringList rounds { QStringLiteral("ribar/ribar.tavirna"), QStringLiteral("baka/baka.tavirna") };
    const auto window = namedOnPhones(rounds, [&](phonesport::Room& room) {
        const QString code = room.code();
        const QUrl url(QStringLiteral("ws://127.0.0.1:%1/?kod=%2").arg(room.socketPort()).arg(code));
        Client blue(url), other(url), watcher(url);
        for (Client* client : { &blue, &other, &watcher })
            QVERIFY(client->waitOpen());
        QTRY_VERIFY(blue.last(QStringLiteral("teams")).value(QStringLiteral("naming")).toBool());
        blue.send(QStringLiteral("name %1  Plavi ").arg(code));
        QTRY_VERIFY(blue.last(QStringLiteral("joined")).value(QStringLiteral("lead")).toBool());
        QCOMPARE(room.teams(), std::vector<QString> { QStringLiteral("Plavi") });
        const struct {
            Client* from;
            QString name;
            QString why;
        } refused[] {
            { &other, QString(), QStringLiteral("Ime tima ne sme da bude prazno.") },
            { &other, QStringLiteral("   "), QStringLiteral("Ime tima ne sme da bude prazno.") },
            { &other, QString(41, u'z'), QStringLiteral("Ime tima \"%1\" je duze od 40 znakova.").arg(QString(41, u'z')) },
            { &other, QStringLiteral("PLAVI"), QStringLiteral("Tim \"PLAVI\" je zadat dva puta.") },
            { &other, QStringLiteral("a\tb"), QStringLiteral("Ime tima \"a\\x09b\" sadrzi kontrolni znak.") },
            { &other, QStringLiteral("a\u202eb"), QStringLiteral("Ime tima \"a\\u202eb\" sadrzi kontrolni znak.") },
            { &blue, QStringLiteral("Zeleni"), QStringLiteral("Ovaj telefon je vec u timu Plavi.") },
        };
        for (const auto& attempt : refused) {
            attempt.from->received.clear();
            attempt.from->send(QStringLiteral("name %1 %2").arg(code, attempt.name));
            QTRY_VERIFY2(!attempt.from->last(QStringLiteral("refused")).isEmpty(), qPrintable(attempt.name));
            QCOMPARE(attempt.from->last(QStringLiteral("refused")).value(QStringLiteral("why")).toString(), attempt.why);
            QVERIFY(attempt.from->last(QStringLiteral("joined")).isEmpty());
            QVERIFY(!attempt.from->closed);
            QCOMPARE(room.teams(), std::vector<QString> { QStringLiteral("Plavi") });
            QCOMPARE(room.led(), std::vector<bool> { true });
            // A few a second, as the room's bound on a phone's messages takes them.
            QTest::qWait(550);
        }
        other.send(QStringLiteral("name %1 Crveni").arg(code));
        QTRY_VERIFY(other.last(QStringLiteral("joined")).value(QStringLiteral("lead")).toBool());
        // The other phones are shown the team named, and may join it to watch.
        QTRY_COMPARE(watcher.last(QStringLiteral("teams")).value(QStringLiteral("teams")).toArray().size(), 2);
        watcher.send(QStringLiteral("join %1 2").arg(code));
        QTRY_VERIFY(!watcher.last(QStringLiteral("joined")).isEmpty());
        QVERIFY(!watcher.last(QStringLiteral("joined")).value(QStringLiteral("lead")).toBool());
        // A third team would have no round of its own.
        Client third(url);
        QVERIFY(third.waitOpen());
        third.send(QStringLiteral("name %1 Zeleni").arg(code));
        QTRY_VERIFY(third.last(QStringLiteral("refused")).value(QStringLiteral("why")).toString().startsWith(QStringLiteral("Nema mesta za jos jedan tim: ")));
        QCOMPARE(room.teams(), (std::vector<QString> { QStringLiteral("Plavi"), QStringLiteral("Crveni") }));
        QTest::mouseClick(gatherScreen()->findChild<QPushButton*>(QStringLiteral("phonesStart")), Qt::LeftButton);
    });
    QVERIFY(window);
    QVERIFY(window->startPhones());
    QCOMPARE(window->play().state().teams, 2);
    // Once the night starts, no phone names another team.
    const auto& room = window->phones()->room();
    Client late(QUrl(QStringLiteral("ws://127.0.0.1:%1/?kod=%2").arg(room.socketPort()).arg(room.code())));
    QVERIFY(late.waitOpen());
    QTRY_VERIFY(!late.last(QStringLiteral("teams")).isEmpty());
    QVERIFY(!late.last(QStringLiteral("teams")).value(QStringLiteral("naming")).toBool());
    late.send(QStringLiteral("name %1 Zeleni").arg(room.code()));
    QTRY_COMPARE(late.last(QStringLiteral("refused")).value(QStringLiteral("why")).toString(),
        QStringLiteral("Timovi su vec prijavljeni: izaberite svoj tim."));
    QCOMPARE(room.teams(), (std::vector<QString> { QStringLiteral("Plavi"), QStringLiteral("Crveni") }));
}

// The lead of Plavi closes its page at its turn: the phone that watched leads, is told so, and
// plays the night out with Crveni.
void PhonesTest::aLeadDropsAndItsWatcherLeads()
{
    const auto window = night(false, threeRounds);
    playOnPhones(*window, QStringLiteral("takes_lead"), threeRounds);
    QVERIFY(window->play().over());
    QCOMPARE(pointsOf(*window), (std::vector<int> { 85, 100, 100 }));
}

void PhonesTest::everyTeamAnswersUnseenByTheOthers()
{
    const QStringList rounds { QStringLiteral("ribar/ribar.tavirna") };
    const auto window = night(true, rounds);
    playOnPhones(*window, QStringLiteral("every_team"), rounds);
    QVERIFY(window->play().over());
    QCOMPARE(pointsOf(*window), (std::vector<int> { 85, 100 }));
}

void PhonesTest::aPhoneDropsAndTheHostTakesOver()
{
    const auto window = night(false, threeRounds);
    playOnPhones(*window, QStringLiteral("drop"), threeRounds, [&](const QString& event) {
        if (event == QStringLiteral("host-answers")) {
            // Question 2, in the prompt on the projector, as the keyboard always may.
            hostOf->typing = true;
            const ModalAnswer<QInputDialog> prompt([](QInputDialog& dialog) {
                typeText(dialog.focusWidget(), QStringLiteral("Dunav"));
                QTest::keyClick(&dialog, Qt::Key_Return);
            });
            QTest::mouseClick(window->board()->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
            hostOf->typing = false;
            QCOMPARE(window->board()->scoreText(), std::u16string(u"10"));
        }
        else if (event == QStringLiteral("host-passes"))
            QTest::mouseClick(child<QPushButton>(*window, "pass"), Qt::LeftButton);
        else if (event == QStringLiteral("host-takes-back"))
            QTest::mouseClick(child<QPushButton>(*window, "undo"), Qt::LeftButton);
    });
    QVERIFY(window->play().over());
    // The pass taken back and the turn played again from its start.
    QCOMPARE(pointsOf(*window), (std::vector<int> { 100, 100, 100 }));
}

void PhonesTest::hostileClientsChangeNothing()
{
    const auto window = night(false, threeRounds);
    QVERIFY(window->startPhones());
    Host host(*window);
    QTRY_VERIFY(!child<QWidget>(*window, "phonesJoin")->isVisible());
    const auto& room = window->phones()->room();
    const QString code = room.code();
    const QString at = QStringLiteral("ws://127.0.0.1:%1/").arg(room.socketPort());
    const QUrl url(at + QStringLiteral("?kod=") + code);
    const rules::NightState before = window->play().state();
    const auto unchanged = [&] {
        QCOMPARE(window->play().state(), before);
        QVERIFY(window->board());
        QCOMPARE(window->board()->scoreText(), std::u16string());
        for (const rules::Layer layer : rules::covers)
            QVERIFY(window->board()->isLayerVisible(layer));
    };

    // Strangers, each let go.
    const struct {
        const char* what;
        QString url;
        std::function<void(Client&)> send;
    } strangers[] {
        { "no code", at, {} },
        { "a wrong code", at + QStringLiteral("?kod=ABCDEF"), {} },
        { "a wrong code in the join", url.toString(), [](Client& c) { c.send(QStringLiteral("join ABCDEF 1")); } },
        { "an oversized message", url.toString(), [](Client& c) { c.send(QStringLiteral("guess ") + QString(4000, u'a')); } },
        { "a message of no kind", url.toString(), [](Client& c) { c.send(QStringLiteral("score 1 100")); } },
        { "a control character", url.toString(), [](Client& c) { c.send(QStringLiteral("join %1 1\n").arg(c.socket.requestUrl().query().mid(4))); } },
        { "a binary message", url.toString(), [](Client& c) { c.socket.sendBinaryMessage("join"); } },
        { "a flood", url.toString(), [](Client& c) {
             for (int i = 0; i < 50; ++i)
                 c.send(QStringLiteral("join %1 8").arg(c.socket.requestUrl().query().mid(4)));
         } },
    };
    for (const auto& stranger : strangers) {
        Client client { QUrl(stranger.url) };
        if (client.waitOpen() && stranger.send)
            stranger.send(client);
        QTRY_VERIFY2_WITH_TIMEOUT(client.closed, stranger.what, 5000);
        QVERIFY2(client.last(QStringLiteral("state")).isEmpty(), stranger.what);
        unchanged();
    }
    QTRY_COMPARE(room.phones(), 0);

    // Phones of the night that answer for what is not theirs to answer.
    Client blue(url), watcher(url), red(url);
    for (Client* client : { &blue, &watcher, &red })
        QVERIFY(client->waitOpen());
    blue.send(QStringLiteral("join %1 1").arg(code));
    QTRY_VERIFY(!blue.last(QStringLiteral("joined")).isEmpty());
    QVERIFY(blue.last(QStringLiteral("joined")).value(QStringLiteral("lead")).toBool());
    watcher.send(QStringLiteral("join %1 1").arg(code));
    red.send(QStringLiteral("join %1 2").arg(code));
    QTRY_VERIFY(!watcher.last(QStringLiteral("joined")).isEmpty() && !red.last(QStringLiteral("joined")).isEmpty());
    QVERIFY(!watcher.last(QStringLiteral("joined")).value(QStringLiteral("lead")).toBool());
    const QString token = blue.last(QStringLiteral("joined")).value(QStringLiteral("token")).toString();
    const struct {
        Client* from;
        QString line;
        QString why;
    } refused[] {
        { &red, QStringLiteral("guess \u010cika \u0110ura"), QStringLiteral("Vas tim nije na potezu.") },
        { &red, QStringLiteral("ask 1 \u0161tap"), QStringLiteral("Vas tim nije na potezu.") },
        { &watcher, QStringLiteral("ask 1 \u0161tap"), QStringLiteral("Odgovara telefon koji vodi tim.") },
        { &blue, QStringLiteral("ask 2 Dunav"), QStringLiteral("To pitanje sada ne moze da se postavi.") },
        { &blue, QStringLiteral("join %1 2").arg(code), {} },
    };
    for (const auto& attempt : refused) {
        attempt.from->received.clear();
        attempt.from->send(attempt.line);
        if (attempt.why.isEmpty()) {
            // A phone that has joined joins no other team: it is let go.
            QTRY_VERIFY(attempt.from->closed);
            continue;
        }
        QTRY_VERIFY2(!attempt.from->last(QStringLiteral("refused")).isEmpty(), qPrintable(attempt.line));
        QCOMPARE(attempt.from->last(QStringLiteral("refused")).value(QStringLiteral("why")).toString(), attempt.why);
        QTest::qWait(50);
        unchanged();
    }
    // A made-up token leads nothing.
    Client impostor(url);
    QVERIFY(impostor.waitOpen());
    impostor.send(QStringLiteral("rejoin %1 %2").arg(code, QString(32, u'0')));
    QTRY_VERIFY(!impostor.last(QStringLiteral("refused")).isEmpty());
    QVERIFY(impostor.last(QStringLiteral("joined")).isEmpty());
    unchanged();

    // The room still takes its own team's answer: question 1 asked from the lead's phone.
    Client lead(url);
    QVERIFY(lead.waitOpen());
    lead.send(QStringLiteral("rejoin %1 %2").arg(code, token));
    QTRY_VERIFY(lead.last(QStringLiteral("joined")).value(QStringLiteral("lead")).toBool());
    lead.send(QStringLiteral("ask 1 \u0161tap"));
    QTRY_COMPARE(window->board()->scoreText(), std::u16string(u"5"));
    QVERIFY(!window->board()->isLayerVisible(rules::Layer::Picture4));
    QTRY_COMPARE(lead.last(QStringLiteral("state")).value(QStringLiteral("question")).toInt(), 1);
    QCOMPARE(host.faults, QStringList());
}

void PhonesTest::theRoomListensOnTheLocalNetworkWhileTheNightRuns()
{
    quint16 port = 0;
    quint16 socketPort = 0;
    {
        const auto window = night(false, threeRounds);
        QVERIFY(window->startPhones());
        port = window->phones()->room().pagePort();
        socketPort = window->phones()->room().socketPort();
        const QList<QHostAddress> addresses = listening(port);
        QCOMPARE(listening(socketPort), addresses);
        QVERIFY(addresses.contains(QHostAddress::LocalHost));
        for (const QHostAddress& address : addresses) {
            const bool local = address.isLoopback() || address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8)
                || address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12)
                || address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16)
                || address.isInSubnet(QHostAddress(QStringLiteral("169.254.0.0")), 16)
                || address.isInSubnet(QHostAddress(QStringLiteral("fc00::")), 7);
            QVERIFY2(local, qPrintable(address.toString()));
        }
        // The address shown names the room's code, and the QR code is there to scan.
        QVERIFY(window->phones()->room().address().endsWith(QStringLiteral("/?kod=") + window->phones()->room().code()));
        QVERIFY(rules::isRoomCode(window->phones()->room().code().toStdString()));
        QVERIFY(!window->phones()->room().qrCode().isNull());
        QVERIFY(child<QLabel>(*window, "phonesCode")->text().endsWith(window->phones()->room().code()));
    }
    QVERIFY(listening(port).isEmpty());
    QVERIFY(listening(socketPort).isEmpty());
    // Every night its own code.
    const auto first = night(false, threeRounds);
    const auto second = night(false, threeRounds);
    QVERIFY(first->startPhones() && second->startPhones());
    QVERIFY(first->phones()->room().code() != second->phones()->room().code());
}

} // namespace

QTEST_MAIN(PhonesTest)
#include "phones_test.moc"
