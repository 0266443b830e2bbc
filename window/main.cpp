/*
 * Lets obeyCommandLine sort the arguments into a finished exit status, a round to edit, a night or
 * a single round, and returns that status or the result of running the matching mode.
 */
#include "window/commandline.h"
#include "window/editor.h"
#include "window/nightwindow.h"
#include "window/start.h"

#include <utility>
#include <variant>

int main(int argc, char* argv[])
{
    auto asked = window::obeyCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&asked))
        return *status;
    if (const auto* edit = std::get_if<window::EditRound>(&asked))
        return window::runEditor(argc, argv, edit->file);
    if (auto* night = std::get_if<window::NightToPlay>(&asked))
        return window::runNight(argc, argv, std::move(*night));
    return window::runGame(argc, argv, std::get<window::RoundToPlay>(std::move(asked)));
}
