#include "window/start.h"

#include "qtservices/qttext.h"
#include "window/accessibility.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace window {

namespace {

// Qt ends a program that it cannot give a window system with a fatal error, an abort and a hint
// to reinstall. While the application is made, its messages are held back: should it fail, the
// player is told in one line that there is no display, and the program ends with status 1; else
// they go on as they came.
class DisplayGuard {
public:
    explicit DisplayGuard(bool quiet)
    {
        quiet_ = quiet;
        previous_ = qInstallMessageHandler(hold);
    }
    ~DisplayGuard()
    {
        qInstallMessageHandler(previous_);
        for (const Held& message : held_)
            previous_(message.type,
                QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()), message.text);
        held_.clear();
    }
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

private:
    struct Held {
        QtMsgType type;
        std::string category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtFatalMsg) {
            if (!quiet_)
                std::fputs("tavirna-melskost: nema ekrana na kome bi se otvorio prozor\n", stderr);
            std::fflush(nullptr);
            std::_Exit(EXIT_FAILURE);
        }
        held_.push_back({ type, context.category ? context.category : "default", text });
    }

    static inline bool quiet_ = false;
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Held> held_;
};

} // namespace

// Where the desktop gives no session bus (xvfb-run, ssh -X, an X session without a desktop),
// libdbus would start one for Qt's platform integration: a dbus-daemon left running and a file
// written under ~/.dbus. The game needs no bus of its own; a desktop's bus is still used.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv, bool quiet)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    std::optional<DisplayGuard> guard(std::in_place, quiet);
    return std::make_unique<QApplication>(argc, argv);
}

void nameApplication()
{
    // The name that a screen reader gives the program; X11 also tells it to the window manager.
    QCoreApplication::setApplicationName(qtservices::toQString(rules::dialogTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVIRNA_VERSION));
}

void setUpApplication()
{
    nameApplication();
    // The desktop entry that a dock or task bar shows for the window, on X11 and on Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVIRNA_APP_ID));
    // The labels' font in the layout data, which few systems still have: where it is missing, the
    // platform's sans serif stands in.
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans.defaultFamily());
#ifdef Q_OS_WIN
    // The TrueType face that stands for it on Windows (Form1), missing from a few installs and
    // from Wine: Tahoma, Windows' dialog face of the same design, stands in.
    QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"));
#endif
    installAccessibility();
}

std::unique_ptr<Form1> openForm1(const rules::Round& round, const LayerImages& images,
    qtservices::ProgramEnd end, void (*opening)(QWidget&))
{
    auto form = std::make_unique<Form1>(round, std::move(end));
    if (opening)
        opening(*form);
    if (!showWithImages(*form, images))
        return nullptr;
    return form;
}

std::unique_ptr<QApplication> startApplication(int& argc, char** argv, const Host& host, const QString& refused)
{
    // What is refused has been told on standard error already.
    auto app = makeApplication(argc, argv, !refused.isEmpty());
    if (host.setFonts)
        host.setFonts();
    setUpApplication();
    if (host.started)
        host.started();
    if (refused.isEmpty())
        return app;
    QMessageBox::critical(nullptr, qtservices::toQString(rules::dialogTitle), refused);
    return nullptr;
}

int runGame(int& argc, char** argv, RoundToPlay round, const Host& host)
{
    const QString* refused = round ? std::get_if<QString>(&*round) : nullptr;
    const auto app = startApplication(argc, argv, host,
        refused ? QStringLiteral("Ova runda ne moze da se igra.\n\n") + *refused : QString());
    if (!app)
        return EXIT_FAILURE;

    std::unique_ptr<Form1> form;
    if (round) {
        auto& opened = std::get<OpenedRound>(*round);
        form = openForm1(opened.file->round(),
            photographImages(opened.photo, std::move(opened.fittingRatio1)), host.endGame,
            host.opening);
    }
    else {
        form = openForm1(rules::builtInRound, builtInImages(), host.endGame, host.opening);
    }
    if (!form)
        return EXIT_FAILURE;
    return QApplication::exec();
}

} // namespace window
