// What a night played with phones takes from the Windows build's libraries, run under Wine: a page
// served on loopback and fetched as a phone's browser asks for it, a WebSocket message there and
// back, and the QR code of the night's address from libqrencode. With Qt's HTTP server and
// WebSockets where the build has them; without, Qt Network's own server and socket, which they
// stand on.
//   phones_libraries network     serves, fetches and exchanges; prints what it got, and fails on
//                                anything else
//   phones_libraries qr TEXT     TEXT's QR code, as `qrencode -t ASCII -m 0 -l M TEXT` prints it
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <qrencode.h>

#if TAVIRNA_PHONES_QT_MODULES
#include <QHttpServer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>
#endif

namespace {

// The page a phone loads; its letters beyond ASCII show that the bytes arrive as they were sent.
const QByteArray page = QByteArrayLiteral(
    "<!doctype html><html lang=\"sr\"><meta charset=\"utf-8\"><title>Tavirna melskost</title>"
    "<p>Tim: \xc5\xa1" "aran</p></html>");

// Runs the event loop until done() holds or the deadline passes (Wine starts its sockets slowly).
bool waitFor(const std::function<bool()> &done)
{
    const char *factor = std::getenv("TAVIRNA_TEST_TIME_FACTOR");
    const qint64 deadline = 30000 * (factor ? std::max(1, std::atoi(factor)) : 1);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

int failed(const QByteArray &what)
{
    std::fprintf(stderr, "phones_libraries: %s\n", what.constData());
    return 1;
}

// A GET of / as a browser sends it, and the whole answer: its head and Content-Length's body.
QByteArray fetchPage(quint16 port)
{
    QTcpSocket socket;
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return {};
    socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
                 + "\r\nAccept: text/html\r\n\r\n");
    const auto complete = [&] {
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        const QByteArray head = answer.left(headEnd).toLower();
        const qsizetype length = head.indexOf("content-length:");
        if (length < 0)
            return socket.state() == QAbstractSocket::UnconnectedState;
        const qsizetype lineEnd = head.indexOf("\r\n", length);
        const qsizetype size
            = head.mid(length + 15, lineEnd < 0 ? -1 : lineEnd - length - 15).trimmed().toLongLong();
        return answer.size() >= headEnd + 4 + size;
    };
    if (!waitFor(complete))
        return {};
    return answer;
}

// The page's answer as a phone needs it: 200, HTML, and the page's bytes.
bool isThePage(const QByteArray &answer)
{
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    const QByteArray head = answer.left(headEnd).toLower();
    return answer.startsWith("HTTP/1.1 200 ") && head.contains("\r\ncontent-type: text/html")
           && answer.mid(headEnd + 4) == page;
}

#if TAVIRNA_PHONES_QT_MODULES
int servePage()
{
    QHttpServer server;
    server.route(QStringLiteral("/"), [] {
        return QHttpServerResponse("text/html; charset=utf-8", page);
    });
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (port == 0)
        return failed("QHttpServer does not listen on loopback");
    const QByteArray answer = fetchPage(port);
    if (!isThePage(answer))
        return failed("QHttpServer answered: " + answer);
    std::printf("QHttpServer served the page: %d bytes\n", int(page.size()));
    return 0;
}

int exchangeMessages()
{
    QWebSocketServer server(QStringLiteral("Tavirna melskost"), QWebSocketServer::NonSecureMode);
    if (!server.listen(QHostAddress::LocalHost, 0))
        return failed("QWebSocketServer does not listen on loopback");
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        QWebSocket *phone = server.nextPendingConnection();
        QObject::connect(phone, &QWebSocket::textMessageReceived, phone,
                         [phone](const QString &message) {
                             phone->sendTextMessage(QStringLiteral("primljeno: ") + message);
                         });
    });
    QWebSocket client;
    const QString sent = QString::fromUtf8("tim 1: \xc5\xa1" "aran");
    QString received;
    QObject::connect(&client, &QWebSocket::connected, [&] { client.sendTextMessage(sent); });
    QObject::connect(&client, &QWebSocket::textMessageReceived,
                     [&](const QString &message) { received = message; });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(server.serverPort())));
    if (!waitFor([&] { return !received.isEmpty(); }))
        return failed("no WebSocket answer");
    if (received != QStringLiteral("primljeno: ") + sent)
        return failed("the WebSocket answer was " + received.toUtf8());
    std::printf("QWebSocketServer answered: %s\n", received.toUtf8().constData());
    client.close();
    return 0;
}
#else
// What the HTTP server and WebSockets stand on: Qt Network's server and socket, with Winsock.
int servePage()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return failed("QTcpServer does not listen on loopback");
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *phone = server.nextPendingConnection();
        QObject::connect(phone, &QTcpSocket::readyRead, phone, [phone] {
            if (!phone->peek(4096).contains("\r\n\r\n"))
                return;
            phone->readAll();
            phone->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                         + QByteArray::number(page.size()) + "\r\n\r\n" + page);
        });
    });
    const QByteArray answer = fetchPage(server.serverPort());
    if (!isThePage(answer))
        return failed("QTcpServer answered: " + answer);
    std::printf("QTcpServer served the page: %d bytes\n", int(page.size()));
    return 0;
}

int exchangeMessages()
{
    std::printf("no Qt WebSockets in this build\n");
    return 0;
}
#endif

// The QR code of text with the settings that qrencode's own command has by default but the level
// (M, as a projector's code is read from across a room), without a margin: "##" for a dark module.
int printQrCode(const char *text)
{
    QRcode *code = QRcode_encodeString(text, 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return failed("libqrencode made no code");
    std::string rows;
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x)
            rows += (code->data[y * code->width + x] & 1) ? "##" : "  ";
        rows += '\n';
    }
    QRcode_free(code);
    std::fwrite(rows.data(), 1, rows.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "qr")
        return printQrCode(argv[2]);
    if (argc != 2 || std::string(argv[1]) != "network")
        return failed("usage: phones_libraries network | qr TEXT");
    QCoreApplication application(argc, argv);
    if (const int status = servePage())
        return status;
    return exchangeMessages();
}
