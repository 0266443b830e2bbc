// The room of a night played with phones: the phones' page and their connections, served on the
// local network's addresses while the night runs. Everything a phone sends is a stranger's: each
// connection gives the room's code, each message is one bounded line read by the rules' reader
// (rules/phones.h), a phone that sends too much or anything else is let go, and a phone answers
// only for the team that it leads. Nothing a phone sends is kept beyond the night's memory.
#include "app/phonesport.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/phones.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QElapsedTimer>
#include <qrencode.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace phones {

namespace {

using phonesport::RoomState;
using phonesport::Stage;

// Eight teams and forty watching phones, and room to spare for phones that reload.
constexpr int maxPhones = 64;
// A phone's messages: a few at once, and two a second after; a player taps far slower.
constexpr double burst = 8;
constexpr double perSecond = 2;

// The addresses of the room's own network: the private and link-local ones of each interface
// that is up, IPv4 and IPv6, never a public one; and loopback.
QList<QHostAddress> localAddresses()
{
    QList<QHostAddress> found { QHostAddress::LocalHost };
    const auto isPrivate = [](const QHostAddress& address) {
        for (const auto& [net, bits] : std::initializer_list<std::pair<const char*, int>> {
                 { "10.0.0.0", 8 }, { "172.16.0.0", 12 }, { "192.168.0.0", 16 }, { "169.254.0.0", 16 }, { "fc00::", 7 } })
            if (address.isInSubnet(QHostAddress(QString::fromLatin1(net)), bits))
                return true;
        return false;
    };
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (isPrivate(entry.ip()) && !found.contains(entry.ip()))
                found << entry.ip();
    }
    // IPv4 first after loopback: the address shown is the first, and a school's Wi-Fi gives
    // phones IPv4 where it gives them anything.
    std::stable_partition(found.begin() + 1, found.end(),
        [](const QHostAddress& address) { return address.protocol() == QAbstractSocket::IPv4Protocol; });
    return found;
}

QString stageName(Stage stage)
{
    switch (stage) {
    case Stage::Joining:
        return QStringLiteral("joining");
    case Stage::Turn:
        return QStringLiteral("turn");
    case Stage::BetweenTurns:
        return QStringLiteral("between");
    case Stage::Reveal:
        return QStringLiteral("reveal");
    case Stage::Results:
        return QStringLiteral("results");
    }
    return {};
}

QImage qrOf(const QByteArray& text)
{
    QRcode* code = QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    constexpr int quiet = 4;
    const int size = code->width + 2 * quiet;
    QImage image(size, size, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + quiet, y + quiet, qRgb(0, 0, 0));
    QRcode_free(code);
    return image;
}

class PhonesRoom final : public QObject, public phonesport::Room {
public:
    PhonesRoom(std::vector<QString> teams, phonesport::Night night)
        : teams_(std::move(teams))
        , night_(std::move(night))
        , code_(QString::fromStdString(rules::roomCodeOf(QRandomGenerator::system()->generate64())))
        , naming_(teams_.empty())
    {
        state_.teams.resize(teams_.size());
        for (std::size_t team = 0; team < teams_.size(); ++team)
            state_.teams[team].name = teams_[team];
        QFile page(QStringLiteral(":/phones/page.html"));
        if (page.open(QIODevice::ReadOnly))
            page_ = page.readAll();
        http_.route(QStringLiteral("/"), [this] {
            // The page connects to the port of the phones' connections on the address it came from.
            QByteArray page = page_;
            page.replace("@SOCKET_PORT@", QByteArray::number(socketPort_));
            QHttpServerResponse response(QByteArrayLiteral("text/html; charset=utf-8"), std::move(page));
            response.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
            response.setHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
            response.setHeader(QByteArrayLiteral("Content-Security-Policy"),
                QByteArrayLiteral("default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                                  "connect-src ws:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"));
            return response;
        });
    }

    ~PhonesRoom() override
    {
        for (auto& phone : phones_)
            phone->socket->disconnect(this);
    }

    // One port for the page and one for the connections on every address: the first that
    // loopback gives, then the same on the others.
    QString listen()
    {
        const QList<QHostAddress> addresses = localAddresses();
        for (int attempt = 0; attempt < 8; ++attempt) {
            quint16 port = 0;
            quint16 socketPort = 0;
            bool all = true;
            for (const QHostAddress& address : addresses) {
                auto server = std::make_unique<QTcpServer>();
                auto sockets = std::make_unique<QWebSocketServer>(QStringLiteral("Tavirna melskost"), QWebSocketServer::NonSecureMode);
                if (!server->listen(address, port) || !sockets->listen(address, socketPort)) {
                    all = false;
                    break;
                }
                port = server->serverPort();
                socketPort = sockets->serverPort();
                http_.bind(server.release());
                sockets->setMaxPendingConnections(maxPhones);
                sockets->setHandshakeTimeout(std::chrono::seconds(5));
                connect(sockets.get(), &QWebSocketServer::newConnection, this, [this, server = sockets.get()] { takeConnections(*server); });
                socketServers_.push_back(std::move(sockets));
            }
            if (all) {
                port_ = port;
                socketPort_ = socketPort;
                // The room's network's address where there is one, for the phones; loopback else.
                const QHostAddress shown = addresses.size() > 1 ? addresses[1] : addresses[0];
                QString host = shown.toString();
                if (shown.protocol() == QAbstractSocket::IPv6Protocol)
                    host = u'[' + host + u']';
                address_ = QStringLiteral("http://%1:%2/?kod=%3").arg(host).arg(port).arg(code_);
                qr_ = qrOf(address_.toUtf8());
                return {};
            }
            for (QTcpServer* server : http_.servers())
                server->close();
            socketServers_.clear();
        }
        return QStringLiteral("Telefoni ne mogu da se povezu: nema slobodnog porta na lokalnoj mrezi.");
    }

    QString address() const override { return address_; }
    QString code() const override { return code_; }
    QImage qrCode() const override { return qr_; }
    quint16 pagePort() const override { return port_; }
    quint16 socketPort() const override { return socketPort_; }
    int phones() const override { return int(phones_.size()); }
    std::vector<bool> led() const override
    {
        std::vector<bool> led(teams_.size(), false);
        for (const auto& phone : phones_)
            if (phone->lead)
                led[std::size_t(phone->team)] = true;
        return led;
    }

    std::vector<QString> teams() const override { return teams_; }
    void closeNaming() override
    {
        naming_ = false;
        for (auto& phone : phones_)
            if (phone->team < 0)
                send(*phone, teamsMessage());
    }

    void show(const RoomState& state) override
    {
        state_ = state;
        for (auto& phone : phones_)
            tell(*phone);
    }

private:
    struct Phone {
        std::unique_ptr<QWebSocket> socket;
        int team = -1;
        bool lead = false;
        double allowance = burst;
        QElapsedTimer since;
        QByteArray lastTold;
    };

    void takeConnections(QWebSocketServer& server)
    {
        while (server.hasPendingConnections()) {
            std::unique_ptr<QWebSocket> socket(server.nextPendingConnection());
            if (!socket)
                continue;
            const QString given = QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("kod"));
            if (given != code_ || int(phones_.size()) >= maxPhones) {
                socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                    given != code_ ? QStringLiteral("pogresan kod sobe") : QStringLiteral("soba je puna"));
                socket.release()->deleteLater();
                continue;
            }
            socket->setMaxAllowedIncomingMessageSize(rules::maxPhoneLine);
            socket->setMaxAllowedIncomingFrameSize(rules::maxPhoneLine);
            auto phone = std::make_unique<Phone>();
            phone->socket = std::move(socket);
            phone->since.start();
            QWebSocket* raw = phone->socket.get();
            connect(raw, &QWebSocket::textMessageReceived, this, [this, raw](const QString& text) { read(raw, text); });
            connect(raw, &QWebSocket::binaryMessageReceived, this, [this, raw] { letGo(raw, QStringLiteral("nepoznata poruka")); });
            connect(raw, &QWebSocket::disconnected, this, [this, raw] { forget(raw); });
            phones_.push_back(std::move(phone));
            send(*phones_.back(), teamsMessage());
        }
    }

    Phone* phoneOf(QWebSocket* socket)
    {
        const auto found = std::find_if(phones_.begin(), phones_.end(), [socket](const auto& phone) {
            return phone->socket.get() == socket;
        });
        return found == phones_.end() ? nullptr : found->get();
    }

    // A lead that drops may not come back: the room keeps no time open for it, so a phone
    // watching the same team leads it at once, and is told so. Should the lead come back with its
    // token, it leads again (rejoin).
    void forget(QWebSocket* socket)
    {
        const auto found = std::find_if(phones_.begin(), phones_.end(), [socket](const auto& phone) {
            return phone->socket.get() == socket;
        });
        if (found == phones_.end())
            return;
        const int team = (*found)->team;
        const bool led = (*found)->lead;
        (*found)->socket->disconnect(this);
        (*found)->socket.release()->deleteLater();
        phones_.erase(found);
        if (!led)
            return;
        const auto watcher = std::find_if(phones_.begin(), phones_.end(), [team](const auto& phone) {
            return phone->team == team && !phone->lead;
        });
        if (watcher == phones_.end())
            return;
        QString& token = tokens_[std::size_t(team)];
        if (formerTokens_.size() < std::size_t(maxPhones) * 4)
            formerTokens_.emplace(token, team);
        token = newToken();
        (*watcher)->lead = true;
        joined(**watcher, true);
    }

    // Closed, and forgotten at once: nothing it sent after counts.
    void letGo(QWebSocket* socket, const QString& why)
    {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, why);
        forget(socket);
    }

    void read(QWebSocket* socket, const QString& text)
    {
        Phone* phone = phoneOf(socket);
        if (!phone)
            return;
        phone->allowance = std::min(burst, phone->allowance + perSecond * double(phone->since.restart()) / 1000.0);
        if (phone->allowance < 1) {
            letGo(socket, QStringLiteral("previse poruka"));
            return;
        }
        phone->allowance -= 1;
        const QByteArray line = text.toUtf8();
        const auto message = rules::parsePhoneMessage(std::string_view(line.constData(), std::size_t(line.size())));
        if (!message) {
            letGo(socket, QStringLiteral("poruka ne moze da se procita"));
            return;
        }
        if (const auto* join = std::get_if<rules::PhoneJoin>(&*message))
            this->join(*phone, join->code, join->team);
        else if (const auto* rejoin = std::get_if<rules::PhoneRejoin>(&*message))
            this->rejoin(*phone, rejoin->code, rejoin->token);
        else if (const auto* name = std::get_if<rules::PhoneName>(&*message))
            this->name(*phone, name->code, qtservices::toQString(name->name));
        else if (const auto* ask = std::get_if<rules::PhoneAsk>(&*message))
            answer(*phone, [&] { return night_.ask(phone->team, ask->question, qtservices::toQString(ask->answer)); });
        else if (const auto* guess = std::get_if<rules::PhoneGuess>(&*message))
            answer(*phone, [&] { return night_.guess(phone->team, qtservices::toQString(guess->answer)); });
    }

    void join(Phone& phone, const std::string& code, int team)
    {
        if (QString::fromStdString(code) != code_ || phone.team >= 0) {
            letGo(phone.socket.get(), QStringLiteral("pogresan kod sobe"));
            return;
        }
        if (team >= int(teams_.size())) {
            refuse(phone, QStringLiteral("Taj tim ne igra ovaj kviz."));
            return;
        }
        phone.team = team;
        // The team's lead, where no phone leads it now; a token that dropped is replaced.
        const std::vector<bool> led = this->led();
        if (!led[std::size_t(team)]) {
            phone.lead = true;
            tokens_[std::size_t(team)] = newToken();
        }
        joined(phone);
    }

    // A new team, named by the phone that leads it from now on; the other phones that choose a
    // team are shown it.
    void name(Phone& phone, const std::string& code, const QString& typed)
    {
        if (QString::fromStdString(code) != code_) {
            letGo(phone.socket.get(), QStringLiteral("pogresan kod sobe"));
            return;
        }
        if (phone.team >= 0) {
            refuse(phone, QStringLiteral("Ovaj telefon je vec u timu %1.").arg(teams_[std::size_t(phone.team)]));
            return;
        }
        if (!naming_) {
            refuse(phone, QStringLiteral("Timovi su vec prijavljeni: izaberite svoj tim."));
            send(phone, teamsMessage());
            return;
        }
        const QString name = typed.trimmed();
        if (const QString why = night_.name ? night_.name(teams_, name) : QStringLiteral("Ovde se timovi ne prijavljuju.");
            !why.isEmpty()) {
            refuse(phone, why);
            return;
        }
        teams_.push_back(name);
        phonesport::TeamShown shown;
        shown.name = name;
        shown.place = 1;
        state_.teams.push_back(shown);
        phone.team = int(teams_.size()) - 1;
        phone.lead = true;
        tokens_[std::size_t(phone.team)] = newToken();
        joined(phone);
        for (auto& other : phones_)
            if (other->team < 0)
                send(*other, teamsMessage());
    }

    static QString newToken()
    {
        return QString::fromStdString(
            rules::phoneTokenOf(QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()));
    }

    void rejoin(Phone& phone, const std::string& code, const std::string& token)
    {
        if (QString::fromStdString(code) != code_ || phone.team >= 0) {
            letGo(phone.socket.get(), QStringLiteral("pogresan kod sobe"));
            return;
        }
        const QString given = QString::fromStdString(token);
        const auto team = std::find(tokens_.begin(), tokens_.end(), given);
        // A lead that dropped, whose watcher has led since, leads again where it was: the watcher
        // watches again, and is told so.
        if (const auto former = formerTokens_.find(given); team == tokens_.end() && former != formerTokens_.end()) {
            phone.team = former->second;
            phone.lead = true;
            tokens_[std::size_t(phone.team)] = given;
            formerTokens_.erase(former);
            for (auto& other : phones_)
                if (other.get() != &phone && other->team == phone.team && other->lead) {
                    other->lead = false;
                    sendJoined(*other, QStringLiteral("Telefon koji je vodio tim se vratio: ovaj telefon opet gleda."));
                }
            joined(phone);
            return;
        }
        if (team == tokens_.end() || given.isEmpty()) {
            refuse(phone, QStringLiteral("Ovaj telefon vise ne vodi tim: izaberite tim ponovo."));
            send(phone, teamsMessage());
            return;
        }
        // The phone that leads with this token now, if it is still connected, gives the lead back.
        for (auto& other : phones_)
            if (other.get() != &phone && other->team == int(team - tokens_.begin()) && other->lead)
                other->lead = false;
        phone.team = int(team - tokens_.begin());
        phone.lead = true;
        joined(phone);
    }

    // What the phone is in its team now, and why where it changed without the phone asking.
    void sendJoined(Phone& phone, const QString& why = {})
    {
        QJsonObject message { { QStringLiteral("t"), QStringLiteral("joined") }, { QStringLiteral("team"), phone.team },
            { QStringLiteral("lead"), phone.lead } };
        if (!why.isEmpty())
            message.insert(QStringLiteral("why"), why);
        if (phone.lead)
            message.insert(QStringLiteral("token"), tokens_[std::size_t(phone.team)]);
        send(phone, message);
    }

    // tookLead: the phone watched, and leads now that the team's lead dropped.
    void joined(Phone& phone, bool tookLead = false)
    {
        sendJoined(phone, tookLead ? QStringLiteral("Telefon koji je vodio tim se iskljucio: sada ovaj telefon vodi tim i odgovara.")
                                   : QString());
        for (auto& other : phones_)
            tell(*other);
    }

    template <typename Answer> void answer(Phone& phone, Answer&& answer)
    {
        if (phone.team < 0 || !phone.lead) {
            refuse(phone, phone.team < 0 ? QStringLiteral("Prvo izaberite tim.") : QStringLiteral("Odgovara telefon koji vodi tim."));
            return;
        }
        const QString why = answer();
        if (!why.isEmpty())
            refuse(phone, why);
    }

    void refuse(Phone& phone, const QString& why)
    {
        send(phone, QJsonObject { { QStringLiteral("t"), QStringLiteral("refused") }, { QStringLiteral("why"), why } });
    }

    QJsonObject teamsMessage() const
    {
        QJsonArray names;
        for (const QString& name : teams_)
            names.append(name);
        QJsonArray led;
        for (const bool lead : this->led())
            led.append(lead);
        return { { QStringLiteral("t"), QStringLiteral("teams") }, { QStringLiteral("teams"), names }, { QStringLiteral("led"), led },
            { QStringLiteral("naming"), naming_ } };
    }

    // The night as this phone's team sees it: every team's total and place, as the projector
    // shows them, and only its own answers' outcome and prompts.
    void tell(Phone& phone)
    {
        if (phone.team < 0)
            return;
        QJsonArray teams;
        for (const auto& team : state_.teams)
            teams.append(QJsonObject { { QStringLiteral("name"), team.name }, { QStringLiteral("total"), team.total },
                { QStringLiteral("place"), team.place } });
        const bool onTurn = state_.onTurn == phone.team;
        QJsonObject message { { QStringLiteral("t"), QStringLiteral("state") }, { QStringLiteral("stage"), stageName(state_.stage) },
            { QStringLiteral("team"), phone.team }, { QStringLiteral("lead"), phone.lead }, { QStringLiteral("teams"), teams },
            { QStringLiteral("round"), state_.round }, { QStringLiteral("rounds"), state_.rounds },
            { QStringLiteral("onTurn"), state_.onTurn }, { QStringLiteral("busy"), state_.hostBusy },
            { QStringLiteral("secondsLeft"), state_.secondsLeft },
            { QStringLiteral("told"), state_.teams[std::size_t(phone.team)].told },
            { QStringLiteral("toldCount"), state_.teams[std::size_t(phone.team)].toldCount } };
        if (onTurn && state_.stage == Stage::Turn) {
            message.insert(QStringLiteral("question"), state_.question);
            message.insert(QStringLiteral("questionPrompt"), state_.questionPrompt);
            message.insert(QStringLiteral("guessPrompt"), state_.guessPrompt);
        }
        if (state_.stage == Stage::Reveal || state_.stage == Stage::Results)
            message.insert(QStringLiteral("answer"), state_.answer);
        send(phone, message);
    }

    void send(Phone& phone, const QJsonObject& message)
    {
        const QByteArray text = QJsonDocument(message).toJson(QJsonDocument::Compact);
        if (message.value(QStringLiteral("t")) == QStringLiteral("state")) {
            if (text == phone.lastTold)
                return;
            phone.lastTold = text;
        }
        phone.socket->sendTextMessage(QString::fromUtf8(text));
    }

    std::vector<QString> teams_;
    phonesport::Night night_;
    QString code_;
    QByteArray page_;
    QHttpServer http_;
    std::vector<std::unique_ptr<QWebSocketServer>> socketServers_;
    quint16 port_ = 0;
    quint16 socketPort_ = 0;
    QString address_;
    QImage qr_;
    RoomState state_;
    std::vector<std::unique_ptr<Phone>> phones_;
    std::array<QString, rules::maxTeams> tokens_;
    // The tokens of leads that dropped and were followed by a watcher, by their team; bounded, as
    // each is made only when a lead drops.
    std::map<QString, int> formerTokens_;
    bool naming_ = false; // whether phones name the teams, until the host starts the night
};

} // namespace

} // namespace phones

extern "C" Q_DECL_EXPORT void tavirna_open_phones_room(const std::vector<QString>& teams, phonesport::Night night,
    std::unique_ptr<phonesport::Room>& room, QString& error)
{
    auto opened = std::make_unique<phones::PhonesRoom>(teams, std::move(night));
    error = opened->listen();
    if (error.isEmpty())
        room = std::move(opened);
}
