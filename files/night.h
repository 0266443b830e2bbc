#pragma once

#include "files/round.h"
#include "rules/night.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <variant>
#include <vector>

// A quiz night as the game is given it: a night's file, a folder of rounds, or rounds named one
// after another. Its rounds are opened one at a time, as they come to be played.
namespace files {

struct Night {
    QString name; // for the window's title
    QStringList rounds; // the files of the rounds, in the order they are played
    std::vector<std::u16string> teams; // none: typed at the start
    rules::TurnOrder order = rules::TurnOrder::RoundPerTeam;
    rules::WrongGuess wrongGuess = rules::WrongGuess::Free;
    int turnSeconds = 0; // the time a turn has; none where 0
    // Opens a round as its turn comes; empty, openRound() of its file. A page reads its rounds
    // otherwise.
    std::function<std::variant<OpenedRound, QString>(const QString& round)> open;
};

// The suffix of a night's file, by which it is told from a round (and nightBundleSuffix, of a
// night in one file).
inline constexpr char16_t nightSuffix[] = u"tavirna-kviz";

// Whether path is a night, a night's file (by its suffix) or a folder of rounds, rather than a round.
bool isNight(const QString& path);

// Reads a night's file (see rules::parseNight), whose rounds must be files inside its folder, a
// night in one file (nightOfBundle, by its first bytes whatever its name), or
// takes a folder's rounds (its *.tavirna and *.tavirna-paket files, by name, numbers in a name
// counted as numbers), at most rules::maxNightRounds of them. A round that is a symbolic link
// leading out of the folder refuses the night, in either; the rounds are given by their canonical
// paths, and are not read. The error is one line, placed as a round's are.
std::variant<Night, QString> openNight(const QString& path);

// The night that a night file's text gives, named name in its errors, its rounds as paths inside
// its folder ("a/b"), held to openNight's rule as far as their text shows it (partsInFolder): a
// page reads them from its own site.
std::variant<Night, QString> nightOfText(const QString& name, const QByteArray& text);

// The night in one file whose bytes are read already (by openNight, or by a page from a chosen
// file or its own site), named path in its errors: refused as readNightBundle refuses it, or as a
// night's file is where its own file is at fault (placed at "path/kviz.tavirna-kviz"), or where it
// names a round that it does not hold or holds one that it does not name. Its rounds are
// "path/ENTRY", opened from memory by its open as their turns come.
std::variant<Night, QString> nightOfBundle(const QString& path, const QByteArray& bytes);

// The night of the rounds named, each a round's file, played in that order.
Night nightOf(const QStringList& rounds);

// A night to play, and whether it starts on a projector's full screen.
struct NightToPlay {
    Night night;
    bool projector = false;
    QString refused; // the line that tells why it cannot be played, if it cannot
    // What tells this night from any other, by which its state is kept between the program's
    // starts (the canonical path of its file or folder, or of each round named); empty, none is.
    QString key;
    bool phones = false; // whether the teams answer from their phones from the start
};

} // namespace files
