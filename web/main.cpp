// The game in a page: the desktop's start-up, with what a browser lacks or does otherwise. The page
// has no system fonts, only Qt's own; there is no command line but the page's address; and the
// program cannot end, since the tab stays open.
#include "web/page.h"
#include "window/night.h"
#include "window/nightwindow.h"
#include "window/round.h"
#include "window/start.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWidget>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>
#include <optional>
#include <string>
#include <utility>

namespace {

// The Linux build draws with DejaVu Sans, which fontconfig gives for "Sans Serif", at 9 points,
// the size of Qt's generic Unix theme. Qt for WebAssembly embeds DejaVu Sans itself, the same
// version as Debian's, whose glyphs for every letter the game shows are the same, but makes
// Bitstream Vera Sans the default; the page uses the embedded face rather than carry a second
// copy. Qt draws bold text, which the game has none of, from the same face.
void useLinuxFonts()
{
    const QString family = QStringLiteral("DejaVu Sans");
    QApplication::setFont(QFont(family, 9));
    // Before the stand-in that setUpApplication() adds, which would be Vera here.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), family);
}

void tellPageWhatIsShown()
{
    web::announceFirstFrame();
    web::publishShownTexts();
    web::keepKeyboardInWindow();
}

// Where the desktop program ends, the page's window takes no more input and the page says that
// the game is over; the program goes on, idle, until the page is left or reloaded.
void endInPage(QWidget& window)
{
    window.setEnabled(false);
    web::tellPage("tavirna-game-over");
}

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
std::optional<window::RoundToPlay> bundleFromPage()
{
    const emscripten::val page = emscripten::val::global("window");
    const emscripten::val bytes = page["tavirnaRoundBytes"];
    if (!bytes.instanceof(emscripten::val::global("Uint8Array")))
        return std::nullopt;
    const emscripten::val name = page["tavirnaRoundFile"];
    return window::openBundleBytes(name.isString() ? textOf(name) : QStringLiteral("runda"), bytesOf(bytes));
}

// The page reads a night's rounds before the game starts, each a round in one file, from its own
// site (?night=URL) or among the files chosen with the night, into window.tavirnaNightFiles: by
// the path as the night writes it, the bytes, or the line that says why there are none. They stay
// with the page; the game copies one round's at a time as its turn comes.
EM_ASYNC_JS(void, readNightRounds, (const char* paths), {
    const files = window.tavirnaNightFiles = {};
    for (const path of JSON.parse(UTF8ToString(paths))) {
        try {
            files[path] = await window.tavirnaNightRound(path);
        }
        catch (error) {
            files[path] = String(error.message || error);
        }
    }
});

// The night that the page has read (?night=URL, or a night's file chosen with its rounds, or
// several rounds chosen), as the page tells it in window.tavirnaNight; none where it has read none.
std::optional<window::NightToPlay> nightFromPage()
{
    const emscripten::val page = emscripten::val::global("window");
    const emscripten::val asked = page["tavirnaNight"];
    if (asked.isUndefined() || asked.isNull())
        return std::nullopt;
    window::NightToPlay night;
    const QString name = textOf(asked["name"]);
    if (asked["bytes"].instanceof(emscripten::val::global("Uint8Array"))) {
        auto read = window::nightOfText(name, bytesOf(asked["bytes"]));
        if (auto* refused = std::get_if<QString>(&read)) {
            night.refused = *refused;
            return night;
        }
        night.night = std::get<window::Night>(std::move(read));
    }
    else {
        QStringList rounds;
        for (int i = 0; i < asked["rounds"]["length"].as<int>(); ++i)
            rounds << textOf(asked["rounds"][i]);
        night.night = window::nightOf(rounds);
        night.night.name = name;
    }
    // Read once the game's loop runs, as the first round opens, before any window is shown.
    QStringList paths = night.night.rounds;
    paths.removeDuplicates();
    night.night.open = [paths](const QString& path) -> std::variant<window::OpenedRound, QString> {
        static const bool read = [&] {
            readNightRounds(QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact).constData());
            return true;
        }();
        Q_UNUSED(read);
        const emscripten::val files = emscripten::val::global("window")["tavirnaNightFiles"];
        const emscripten::val bytes = files[path.toStdString()];
        if (!bytes.instanceof(emscripten::val::global("Uint8Array")))
            return window::located(path, {}, bytes.isString() ? textOf(bytes) : QStringLiteral("runda nije procitana"));
        return window::openBundleBytes(path, bytesOf(bytes));
    };
    return night;
}

} // namespace

int main(int argc, char* argv[])
{
    window::RoundToPlay round;
    if (auto read = bundleFromPage())
        round = std::move(*read);
    else if (const QString name = roundName(); !name.isEmpty())
        round = window::openRound(QStringLiteral(":/rounds/%1/%1.tavirna").arg(name));
    window::Host page;
    page.setFonts = useLinuxFonts;
    page.started = tellPageWhatIsShown;
    page.opening = web::fitWindowToCanvas;
    page.endGame = endInPage;
    if (auto night = nightFromPage())
        return window::runNight(argc, argv, std::move(*night), page);
    return window::runGame(argc, argv, std::move(round), page);
}
