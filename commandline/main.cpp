#include "app/host.h"
#include "app/otherwindows.h"
#include "app/start.h"
#include "commandline/commandline.h"
#include "commandline/console.h"

#include <cstdlib>
#include <utility>
#include <variant>

int main(int argc, char* argv[])
{
    const app::Host& host = app::platformHost();
    auto asked = commandline::obeyCommandLine(argc, argv, host);
    if (const int* status = std::get_if<int>(&asked))
        return *status;
    if (auto* round = std::get_if<files::RoundToPlay>(&asked))
        return app::runGame(argc, argv, std::move(*round), host);

    // The editors and a night are opened only now; a game installed without them says so, on the
    // console and in a message box.
    QString error;
    const app::OtherWindows* windows = app::otherWindows(error);
    if (!windows) {
        commandline::Console(host).write(app::Stream::Error, QStringLiteral("tavirna-melskost: ") + error + u'\n');
        app::startApplication(argc, argv, host, error);
        return EXIT_FAILURE;
    }
    if (const auto* edit = std::get_if<commandline::EditRound>(&asked))
        return edit->night ? windows->runNightEditor(argc, argv, edit->file, host)
                           : windows->runEditor(argc, argv, edit->file, host);
    return windows->runNight(argc, argv, std::get<files::NightToPlay>(std::move(asked)), host);
}
