#include "app/start.h"

#include "board/accessibility.h"
#include "board/form1.h"
#include "board/images.h"
#include "qtservices/qttext.h"
#include "rules/quiz.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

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

// The labels' face in the layout data, which few systems still have: where it is missing and the
// host names no face to draw it with, the platform's sans serif stands in (or the stand-in that
// the host gave, as the page's). The labels ask for it by its own name: asked for by the missing
// one, Qt would look that up in fontconfig twice before it came to the stand-in, two sorts of
// every font on the system. Fontconfig's sans serif is the one that Qt names "Sans Serif", whose
// lookup the buttons' font (the generic Unix theme's) makes anyway; elsewhere, the platform's
// first choice for a sans serif.
void standInForLayoutFace()
{
    const QString face = QStringLiteral("MS Sans Serif");
    if (!board::layoutFaceDrawnWith().isEmpty())
        return;
    const QStringList families = QFontDatabase::families();
    if (families.contains(face, Qt::CaseInsensitive))
        return;
    QString standIn = QFont::substitute(face);
    if (standIn == face) {
        if (const QString generic = QStringLiteral("Sans Serif"); families.contains(generic)) {
            standIn = generic;
        }
        else {
            QFont sans;
            sans.setStyleHint(QFont::SansSerif);
            standIn = sans.defaultFamily();
        }
    }
    if (!standIn.isEmpty())
        board::drawLayoutFaceWith(standIn);
}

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

void setUpApplication(const Host& host)
{
    if (host.setFonts)
        host.setFonts();
    nameApplication();
    // The desktop entry that a dock or task bar shows for the window, on X11 and on Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVIRNA_APP_ID));
    standInForLayoutFace();
    board::installAccessibility();
    qtservices::translateQt();
    qtservices::installPrompt(host.prompt);
    qtservices::installMessageBox(host.messageBox);
}

std::unique_ptr<QApplication> startApplication(int& argc, char** argv, const Host& host, const QString& refused)
{
    // What is refused has been told on standard error already.
    auto app = makeApplication(argc, argv, !refused.isEmpty());
    setUpApplication(host);
    if (host.started)
        host.started();
    if (refused.isEmpty())
        return app;
    if (host.refused)
        host.refused(refused);
    else
        qtservices::showMessageBox(nullptr, { qtservices::Message::Critical, qtservices::toQString(rules::dialogTitle), refused, {} });
    return nullptr;
}

int runGame(int& argc, char** argv, files::RoundToPlay round, const Host& host)
{
    const QString* refused = round ? std::get_if<QString>(&*round) : nullptr;
    const auto app = startApplication(argc, argv, host,
        refused ? QStringLiteral("Ova runda ne moze da se igra.\n\n") + *refused : QString());
    if (!app)
        return EXIT_FAILURE;

    std::unique_ptr<board::Form1> form;
    if (round) {
        auto& opened = std::get<files::OpenedRound>(*round);
        form = board::openForm1(opened.file->round(),
            board::photographImages(opened.photo, std::move(opened.fittingRatio1)), host.endGame,
            host.opening);
    }
    else {
        form = board::openForm1(rules::builtInRound, board::builtInImages(), host.endGame, host.opening);
    }
    if (!form)
        return EXIT_FAILURE;
    return QApplication::exec();
}

} // namespace app
