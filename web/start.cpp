// The game's start-up in a page. The rules, the window and its images are the desktop's; what
// differs is what a browser lacks or does otherwise: the page has no fonts for Qt, and the program
// cannot end, since main() returns to the browser at once and the tab stays open.
#include "web/page.h"
#include "window/start.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <cstdlib>

namespace {

// The Linux build draws with DejaVu Sans, which fontconfig gives for "Sans Serif", at 9 points,
// the size of Qt's generic Unix theme. Qt for WebAssembly brings an older DejaVu Sans of its own
// and makes Bitstream Vera Sans the default; the game's copy is Debian's, registered once Qt's are
// in, so that it takes their place under the same name.
void useLinuxFonts()
{
    QFontDatabase::families();
    for (const auto& file : { QStringLiteral(":/fonts/web/DejaVuSans.ttf"),
                              QStringLiteral(":/fonts/web/DejaVuSans-Bold.ttf") }) {
        if (QFontDatabase::addApplicationFont(file) < 0)
            qWarning("Cannot load the font %ls", qUtf16Printable(file));
    }
    const QString family = QStringLiteral("DejaVu Sans");
    QApplication::setFont(QFont(family, 9));
    // Before the stand-in that setUpApplication() adds, which would be Vera here.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), family);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    useLinuxFonts();
    window::setUpApplication();
    web::announceFirstFrame();
    const auto form = window::openForm1();
    if (!form)
        return EXIT_FAILURE;

    // Where the desktop program ends, with QCoreApplication::exit(), the loop below is told to
    // stop; in a page it never returns (Qt hands control back to the browser and keeps this
    // frame), so the dispatcher's next turn is where the end is seen. The window takes no more
    // input, and the page says that the game is over.
    QEventLoop game;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, form.get(), [&game, &form] {
        if (game.isRunning() || !form->isEnabled())
            return;
        form->setEnabled(false);
        web::tellPage("tavirna-game-over");
    });
    return game.exec(QEventLoop::ApplicationExec);
}
