#include "window/start.h"

#include "platform/qttext.h"
#include "rules/quiz.h"
#include "window/accessibility.h"

#include <QApplication>
#include <QFont>
#include <cstdlib>

namespace window {

void setUpApplication()
{
    // The name that a screen reader gives the program; X11 also tells it to the window manager.
    QCoreApplication::setApplicationName(platform::toQString(rules::dialogTitle));
    // The desktop entry that a dock or task bar shows for the window, on X11 and on Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVIRNA_APP_ID));
    // The labels' font in the layout data, which few systems still have: where it is missing, the
    // platform's sans serif stands in.
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans.defaultFamily());
    installAccessibility();
}

std::unique_ptr<Form1> openForm1(const ImageFiles& files)
{
    auto form = std::make_unique<Form1>();
    if (!showWithImages(*form, files))
        return nullptr;
    return form;
}

int runGame(int& argc, char** argv)
{
    // Where the desktop gives no session bus (xvfb-run, ssh -X, an X session without a desktop),
    // libdbus would start one for Qt's platform integration: a dbus-daemon left running and a
    // file written under ~/.dbus. The game needs no bus of its own; a desktop's bus is still used.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    setUpApplication();
    const auto form = openForm1();
    if (!form)
        return EXIT_FAILURE;
    return QApplication::exec();
}

} // namespace window
