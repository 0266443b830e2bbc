// The game's start-up in a page. The rules, the window, its images and the reading of a round are
// the desktop's; what differs is what a browser lacks or does otherwise: the page has no system
// fonts, only Qt's own, there is no command line but the page's address, and the program cannot
// end, since the tab stays open.
#include "platform/qtservices.h"
#include "platform/qttext.h"
#include "web/page.h"
#include "window/round.h"
#include "window/start.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <cstdlib>
#include <emscripten/val.h>
#include <memory>
#include <optional>
#include <string>

namespace {

// The Linux build draws with DejaVu Sans, which fontconfig gives for "Sans Serif", at 9 points,
// the size of Qt's generic Unix theme. Qt for WebAssembly embeds DejaVu Sans itself, the same
// version 2.37 as Debian's, whose glyphs for every letter the game shows are the same, but makes
// Bitstream Vera Sans the default; a second copy of the face would add 0.76 MB to the page. Qt
// draws bold text, which the game has none of, from the same face.
void useLinuxFonts()
{
    const QString family = QStringLiteral("DejaVu Sans");
    QApplication::setFont(QFont(family, 9));
    // Before the stand-in that setUpApplication() adds, which would be Vera here.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), family);
}

// The window that the game is played in, for the end of the game to reach.
QPointer<QWidget> gameWindow;

// Where the desktop program ends, the page's window takes no more input and the page says that
// the game is over; the program goes on, idle, until the page is left or reloaded.
void endInPage()
{
    if (gameWindow)
        gameWindow->setEnabled(false);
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

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    useLinuxFonts();
    window::setUpApplication();
    platform::setProgramEnd(endInPage);
    web::announceFirstFrame();
    web::publishShownTexts();

    std::optional<window::OpenedRound> round;
    const QString name = roundName();
    if (!name.isEmpty()) {
        auto opened = window::openRound(QStringLiteral(":/rounds/%1/%1.tavirna").arg(name));
        if (const QString* refused = std::get_if<QString>(&opened)) {
            QMessageBox::critical(nullptr, platform::toQString(rules::dialogTitle),
                QStringLiteral("Ova runda ne moze da se igra.\n\n") + *refused);
            return EXIT_FAILURE;
        }
        round.emplace(std::get<window::OpenedRound>(std::move(opened)));
    }

    const auto form = round
        ? window::openForm1(round->file->round(),
              window::photographImages(round->photo, std::move(round->fittingRatio1)))
        : window::openForm1();
    if (!form)
        return EXIT_FAILURE;
    gameWindow = form.get();
    return QApplication::exec();
}
