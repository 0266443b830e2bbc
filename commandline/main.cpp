#include "app/editor.h"
#include "app/host.h"
#include "app/nighteditor.h"
#include "app/nightwindow.h"
#include "app/start.h"
#include "commandline/commandline.h"

#include <utility>
#include <variant>

int main(int argc, char* argv[])
{
    const app::Host& host = app::platformHost();
    auto asked = commandline::obeyCommandLine(argc, argv, host);
    if (const int* status = std::get_if<int>(&asked))
        return *status;
    if (const auto* edit = std::get_if<commandline::EditRound>(&asked))
        return edit->night ? app::runNightEditor(argc, argv, edit->file, host) : app::runEditor(argc, argv, edit->file, host);
    if (auto* night = std::get_if<files::NightToPlay>(&asked))
        return app::runNight(argc, argv, std::move(*night), host);
    return app::runGame(argc, argv, std::get<files::RoundToPlay>(std::move(asked)), host);
}
