#pragma once

#include "rules/quiz.h"
#include "window/form1.h"
#include "window/images.h"

#include <memory>

namespace window {

// What the process needs before its first Form1, once, after the application is made: its names
// and version, the stand-in for the labels' font, and what a screen reader is told of Form1.
void setUpApplication();

// Builds Form1 for the round and shows it with its images (see showWithImages); null when its
// uppermost image cannot be had, which the player has been told of. round must outlive the window.
std::unique_ptr<Form1> openForm1(
    const rules::Round& round = rules::builtInRound, const LayerImages& images = builtInImages());

// The whole program: reads the command line, makes the application, opens Form1 for the built-in
// round or the one named, and runs the event loop until the game ends, returning the program's
// exit status.
int runGame(int& argc, char** argv);

} // namespace window
