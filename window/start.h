#pragma once

#include "window/form1.h"
#include "window/images.h"

#include <memory>

namespace window {

// What the process needs before its first Form1, once, after the application is made: its names,
// the stand-in for the labels' font, and what a screen reader is told of Form1.
void setUpApplication();

// Builds Form1 and shows it with its images (see showWithImages); null when its uppermost image
// cannot be decoded, which the player has been told of.
std::unique_ptr<Form1> openForm1(const ImageFiles& files = builtInImage);

// The whole program: makes the application, opens Form1 and runs the event loop until the game
// ends, returning the program's exit status.
int runGame(int& argc, char** argv);

} // namespace window
