// The game in a page: the desktop's start-up, with what a browser lacks or does otherwise. The page
// has no system fonts, only Qt's own; there is no command line but the page's address; and the
// program cannot end, since the tab stays open.
#include "web/page.h"
#include "window/round.h"
#include "window/start.h"

#include <QApplication>
#include <QFont>
#include <QWidget>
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
    QByteArray read(bytes["length"].as<qsizetype>(), Qt::Uninitialized);
    emscripten::val(emscripten::typed_memory_view(std::size_t(read.size()), reinterpret_cast<unsigned char*>(read.data())))
        .call<void>("set", bytes);
    const emscripten::val name = page["tavirnaRoundFile"];
    return window::openBundleBytes(
        name.isString() ? QString::fromStdString(name.as<std::string>()) : QStringLiteral("runda"), read);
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
    return window::runGame(argc, argv, std::move(round), page);
}
