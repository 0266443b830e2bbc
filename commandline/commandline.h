#pragma once

#include "app/host.h"
#include "commandline/console.h"
#include "files/night.h"
#include "files/round.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace commandline {

// What the game is asked to do by its command line:
//   tavirna-melskost [RUNDA.tavirna]     plays the built-in round, or that one
//   tavirna-melskost [--projector] [--phones] KVIZ.tavirna-kviz | FOLDER | RUNDA.tavirna RUNDA.tavirna ...
//   tavirna-melskost --check RUNDA.tavirna [--check DRUGA.tavirna ...]
//   tavirna-melskost --pack RUNDA.tavirna PAKET.tavirna-paket
//   tavirna-melskost --unpack PAKET.tavirna-paket FOLDER
//   tavirna-melskost --import TABELA.csv FOLDER
//   tavirna-melskost --edit [PAKET.tavirna-paket | RUNDA.tavirna]
//   tavirna-melskost --edit-night [KVIZ.tavirna-kviz-paket | KVIZ.tavirna-kviz | FOLDER]
//   tavirna-melskost --help | --version
struct Command {
    enum Action { Play, PlayNight, Check, Pack, Unpack, Import, Edit, EditNight, Help, Version, Refuse };
    Action action = Play;
    QString round; // for Play: empty for the built-in round; for Edit and EditNight: empty for a new one
    QString text; // for Help, Version and Refuse: what to print
    // For PlayNight, a night's file or folder, or the rounds; for Check, each round or night; for
    // Pack, Unpack and Import, what is read and where to.
    QStringList rounds;
    bool projector = false; // for PlayNight
    bool phones = false; // for PlayNight: the teams answer from their phones
};

// Makes the one file of a round and its photograph, at out, which must not exist yet: the round
// checked as --check checks it, and written anew with the photograph's name inside the bundle.
// Prints what it made or the error; the exit status is 0 or 1.
int packRound(const QString& round, const QString& out, const Console& console = Console());

// Gives a bundle's round and photograph back, into folder (made where missing), as NAME.tavirna
// and NAME.jpg or NAME.png after the bundle's name, neither of which may exist yet.
int unpackBundle(const QString& bundle, const QString& folder, const Console& console = Console());

// Makes rounds in one file and a night's file that names them, NAME.tavirna-kviz after the
// table's name, in folder (made where missing), from a spreadsheet's table of rounds
// (files::importTable), none of which may exist yet. Prints the night made, or each fault of the
// table and then that nothing was written; the exit status is 0 or 1.
int importTable(const QString& table, const QString& folder, const Console& console = Console());

// Reads the arguments, the program's name first. Needs the application's name and version.
Command readCommandLine(const QStringList& arguments);

// Checks a round without opening a window, prints what it found on standard output or the error
// on standard error (and before it, on standard error, what the round may mean otherwise), and
// returns the exit status: 0 for a round that can be played, else 1.
int checkRound(const QString& path, const Console& console = Console());

// Checks a night and each of its rounds without opening a window, prints what it found, and
// returns 0 when all of them can be played, else 1.
int checkNight(const QString& path, const Console& console = Console());

// Checks each round or night in turn: 1 if any of them cannot be played.
int checkRounds(const QStringList& paths, const Console& console = Console());

// The editor asked for, of rounds or of nights, with what it opens (empty for a new one).
struct EditRound {
    QString file;
    bool night = false;
};

// The desktop's command line, obeyed before any window: the exit status when it asks for nothing
// to be played or edited (--help, --version, --check, a wrong option), the editor for --edit
// and --edit-night,
// a night for a night's file, a folder or several rounds, else the round to play. A round that
// cannot be played is told on standard error here, on the host's console; runGame() shows it to
// the player too. Without arguments nothing is made or read.
std::variant<int, files::RoundToPlay, EditRound, files::NightToPlay> obeyCommandLine(
    int& argc, char** argv, const app::Host& host = {});

} // namespace commandline
