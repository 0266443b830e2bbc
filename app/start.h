#pragma once

#include "app/host.h"
#include "files/round.h"

#include <QApplication>
#include <QString>
#include <memory>

// The game's one start-up, the same wherever it runs; each platform's host gives what differs
// there.
namespace app {

// The application's names and version, as a screen reader and --version tell them.
void nameApplication();

// What the process needs before its first window, once, after the application is made: the
// host's fonts, its names and version, the stand-in for the labels' font, what a screen reader is
// told of Form1, Qt's own texts in Serbian, and the host's prompt.
void setUpApplication(const Host& host = {});

// The whole program once the host knows which round: makes the application, tells the player of a
// round refused, or opens Form1 for the round, and runs the event loop until the game ends.
// Returns the program's exit status.
int runGame(int& argc, char** argv, files::RoundToPlay round = {}, const Host& host = {});

// The application made (see makeApplication) and set up as the host asks, before any window; or,
// where what was asked cannot be played, none, once the player has been told refused (which says
// what it is and why) in a message box.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv, const Host& host, const QString& refused = {});

// The application, made where there is a display; where there is none, one line says so (unless
// quiet) and the program ends with status 1.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv, bool quiet);

} // namespace app
