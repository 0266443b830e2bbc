#pragma once

#include "qtservices/qtservices.h"
#include "rules/quiz.h"
#include "window/form1.h"
#include "window/images.h"
#include "window/round.h"

#include <QApplication>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

// The game's one start-up, the same wherever it runs; each place gives it what differs there.
namespace window {

// The round to play, opened before the application is made, or the one line that tells why it
// cannot be played. None for the built-in round, of which nothing is read.
using RoundToPlay = std::optional<std::variant<OpenedRound, QString>>;

// What differs from one place that the game runs to another.
struct Host {
    // Sets the application's font where the system's is not the one the game is drawn with.
    // Called once the application exists, before it is set up.
    void (*setFonts)() = nullptr;
    // Called once the application is set up, before Form1 is made.
    void (*started)() = nullptr;
    // Called with Form1 once it is made, before it is first shown.
    void (*opening)(QWidget& form) = nullptr;
    // What the guess that ends the game does last; empty, the event loop ends with status 0.
    qtservices::ProgramEnd endGame;
};

// The application's names and version, as a screen reader and --version tell them.
void nameApplication();

// What the process needs before its first Form1, once, after the application is made: its names
// and version, the stand-in for the labels' font, and what a screen reader is told of Form1.
void setUpApplication();

// Builds Form1 for the round and shows it with its images (see showWithImages), with opening
// called before; null when its uppermost image cannot be had, which the player has been told
// of. round must outlive the window.
std::unique_ptr<Form1> openForm1(const rules::Round& round = rules::builtInRound,
    const LayerImages& images = builtInImages(), qtservices::ProgramEnd end = {},
    void (*opening)(QWidget&) = nullptr);

// The whole program once the host knows which round: makes the application, tells the player of a
// round refused, or opens Form1 for the round, and runs the event loop until the game ends.
// Returns the program's exit status.
int runGame(int& argc, char** argv, RoundToPlay round = {}, const Host& host = {});

// The application made (see makeApplication) and set up as the host asks, before any window; or,
// where what was asked cannot be played, none, once the player has been told refused (which says
// what it is and why) in a message box.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv, const Host& host, const QString& refused = {});

// The application, made where there is a display; where there is none, one line says so (unless
// quiet) and the program ends with status 1.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv, bool quiet);

} // namespace window
