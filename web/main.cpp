// The game in a page: the desktop's start-up with the page's host (host.cpp), and the round or
// night that the page has read, since there is no command line but the page's address.
#include "app/host.h"
#include "app/nightwindow.h"
#include "app/start.h"
#include "files/bundle.h"
#include "files/night.h"
#include "files/round.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QWidget>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>
#include <optional>
#include <string>
#include <utility>

namespace {

// A Uint8Array's bytes, copied into the program's memory.
QByteArray bytesOf(const emscripten::val& array)
{
    QByteArray read(array["length"].as<qsizetype>(), Qt::Uninitialized);
    emscripten::val(emscripten::typed_memory_view(std::size_t(read.size()), reinterpret_cast<unsigned char*>(read.data())))
        .call<void>("set", array);
    return read;
}

QString textOf(const emscripten::val& value) { return QString::fromStdString(value.as<std::string>()); }

// The example round that the page's address asks for, ?round=NAME, as the page tells it; the
// examples are among the program's resources, each in a folder of its name. Empty for the
// built-in round.
QString roundName()
{
    const emscripten::val name = emscripten::val::global("window")["tavirnaRound"];
    return name.isString() ? QString::fromStdString(name.as<std::string>()) : QString();
}

// A round in one file that the page has read (a file chosen or dropped, or one of its own site's,
// ?round=URL), as the page tells it: its bytes and its name; none where the page has read none.
std::optional<files::RoundToPlay> bundleFromPage()
{
    const emscripten::val page = emscripten::val::global("window");
    const emscripten::val bytes = page["tavirnaRoundBytes"];
    if (!bytes.instanceof(emscripten::val::global("Uint8Array")))
        return std::nullopt;
    const emscripten::val name = page["tavirnaRoundFile"];
    return files::openBundleBytes(name.isString() ? textOf(name) : QStringLiteral("runda"), bytesOf(bytes));
}

// The address of a night's round, relative to the night's own, from its path inside the night's
// folder (files::nightOfText): each part encoded, so that the browser reads none of them as a
// scheme, a query or a "..", which it also takes "%2e%2e" and "..\" for.
QString addressOf(const QString& round)
{
    QStringList parts = round.split(u'/');
    for (QString& part : parts)
        part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    return parts.join(u'/');
}

// The page reads a night's rounds before the game starts, each a round in one file, from its own
// site (?night=URL) or among the files chosen with the night, into window.tavirnaNightFiles: by
// the round's address (addressOf), the bytes, or the line that says why there are none. They stay
// with the page; the game copies one round's at a time as its turn comes.
EM_ASYNC_JS(void, readNightRounds, (const char* addresses), {
    const files = window.tavirnaNightFiles = {};
    for (const address of JSON.parse(UTF8ToString(addresses))) {
        try {
            files[address] = await window.tavirnaNightRound(address);
        }
        catch (error) {
            files[address] = String(error.message || error);
        }
    }
});

// The night that the page has read (?night=URL, or a night's file chosen with its rounds, a night
// in one file, or several rounds chosen), as the page tells it in window.tavirnaNight; none where it has read none.
std::optional<files::NightToPlay> nightFromPage()
{
    const emscripten::val page = emscripten::val::global("window");
    const emscripten::val asked = page["tavirnaNight"];
    if (asked.isUndefined() || asked.isNull())
        return std::nullopt;
    files::NightToPlay night;
    const QString name = textOf(asked["name"]);
    if (asked["bytes"].instanceof(emscripten::val::global("Uint8Array"))) {
        const QByteArray bytes = bytesOf(asked["bytes"]);
        auto read = files::looksLikeBundle(bytes) ? files::nightOfBundle(name, bytes) : files::nightOfText(name, bytes);
        if (auto* refused = std::get_if<QString>(&read)) {
            night.refused = *refused;
            return night;
        }
        night.night = std::get<files::Night>(std::move(read));
    }
    else {
        QStringList rounds;
        for (int i = 0; i < asked["rounds"]["length"].as<int>(); ++i)
            rounds << textOf(asked["rounds"][i]);
        night.night = files::nightOf(rounds);
        night.night.name = name;
    }
    // A night of the site is known by its address; one chosen, by its name and its rounds.
    const emscripten::val location = page["location"];
    const emscripten::val search = emscripten::val::global("URLSearchParams").new_(location["search"]);
    // (A night in one file may be sent as ?round= too.)
    emscripten::val address = search.call<emscripten::val>("get", std::string("night"));
    if (!address.isString() && night.night.open)
        address = search.call<emscripten::val>("get", std::string("round"));
    if (address.isString())
        night.key = QStringLiteral("adresa:") + textOf(emscripten::val::global("URL").new_(address, location["href"])["href"]);
    else
        night.key = QStringLiteral("izabran:") + name + u'\n' + night.night.rounds.join(u'\n');
    // A night in one file holds its rounds already.
    if (night.night.open)
        return night;
    // Read once the game's loop runs, as the first round opens, before any window is shown.
    QStringList addresses;
    for (const QString& round : night.night.rounds)
        addresses << addressOf(round);
    addresses.removeDuplicates();
    night.night.open = [addresses](const QString& path) -> std::variant<files::OpenedRound, QString> {
        static const bool read = [&] {
            readNightRounds(QJsonDocument(QJsonArray::fromStringList(addresses)).toJson(QJsonDocument::Compact).constData());
            return true;
        }();
        Q_UNUSED(read);
        const emscripten::val files = emscripten::val::global("window")["tavirnaNightFiles"];
        const emscripten::val bytes = files[addressOf(path).toStdString()];
        if (!bytes.instanceof(emscripten::val::global("Uint8Array")))
            return files::located(path, {}, bytes.isString() ? textOf(bytes) : QStringLiteral("runda nije procitana"));
        return files::openBundleBytes(path, bytesOf(bytes));
    };
    return night;
}

} // namespace

int main(int argc, char* argv[])
{
    files::RoundToPlay round;
    if (auto read = bundleFromPage())
        round = std::move(*read);
    else if (const QString name = roundName(); !name.isEmpty())
        round = files::openRound(QStringLiteral(":/rounds/%1/%1.tavirna").arg(name));
    const app::Host& page = app::platformHost();
    if (auto night = nightFromPage())
        return app::runNight(argc, argv, std::move(*night), page);
    return app::runGame(argc, argv, std::move(round), page);
}
