#pragma once

#include <QString>
#include <QStringList>

namespace window {

// What the game is asked to do by its command line:
//   tavirna-melskost [RUNDA.tavirna]     plays the built-in round, or that one
//   tavirna-melskost --check RUNDA.tavirna
//   tavirna-melskost --help | --version
struct Command {
    enum Action { Play, Check, Help, Version, Refuse };
    Action action = Play;
    QString round; // for Play (empty: the built-in round) and Check
    QString text; // for Help, Version and Refuse: what to print
};

// Reads the arguments, the program's name first. Needs the application's name and version.
Command readCommandLine(const QStringList& arguments);

// Checks a round without opening a window, prints what it found on standard output or the error
// on standard error, and returns the exit status: 0 for a round that can be played, else 1.
int checkRound(const QString& path);

} // namespace window
