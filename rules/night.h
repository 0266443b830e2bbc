#pragma once

#include "rules/board.h"
#include "rules/quiz.h"
#include "rules/round.h"

#include <optional>
#include <string>
#include <vector>

// A quiz night: several rounds in a row, played by one to eight teams, and what each team scored.
// The rules of each round are a round's own (quiz.h); a night only orders the turns, keeps the
// results and tells the totals and the winner.
namespace rules {

inline constexpr int maxTeams = 8;

// Who plays when: the teams take the rounds in turn (round 1 team 1, round 2 team 2, ...), or every
// team plays every round in turn, on the same photograph.
enum class TurnOrder { RoundPerTeam, EveryTeamEveryRound };

struct Turn {
    int round = 0; // from 0
    int team = 0; // from 0
    bool operator==(const Turn&) const = default;
};

// The turns of a night of that many rounds and teams, in the order they are played.
std::vector<Turn> turnsOf(int rounds, int teams, TurnOrder order);

// What a turn came to: the round's points, and where the guess came, the topmost layer still on
// when it was right (Picture1 when every cover was off); none for a team that passed.
struct TurnResult {
    Turn turn;
    int points = 0;
    std::optional<Layer> guessedUnder;
};

// The points that a turn ended by a right guess came to, as its message named them: the score for
// a reward with points, else the fixed message's. guessedUnder is the topmost layer when the guess
// was asked; after is the board once the reward is given.
int pointsOfGuess(Layer guessedUnder, const Board& after);

// The totals of each team, in the teams' order, and the teams that have the highest (more than
// one where they share it).
std::vector<int> totalsOf(int teams, const std::vector<TurnResult>& results);
std::vector<int> winnersOf(const std::vector<int>& totals);

// The results as a spreadsheet reads them, team by team and round by round: a header, a row for
// each turn (team, round, points, the covers still on at the guess, or "odustao"), and a row of
// each team's total; UTF-8 with a byte-order mark, so that a spreadsheet on Windows shows č and ć,
// fields quoted where they hold a separator, a quote or a line break, lines ended with CR LF.
std::string resultsCsv(const std::vector<std::u16string>& teams, const std::vector<TurnResult>& results);

// A night as its file gives it: a small TOML text (*.tavirna-kviz) naming its rounds in order, and
// optionally its teams, who plays when and whether a wrong guess costs a cover.
struct NightFile {
    std::vector<std::string> rounds; // UTF-8, as written: paths relative to the night's folder
    std::vector<Position> roundsAt;
    std::vector<std::u16string> teams; // none: typed at the start
    TurnOrder order = TurnOrder::RoundPerTeam;
    WrongGuess wrongGuess = WrongGuess::Free;
};

// A night is a few lines; a larger file is no night.
inline constexpr std::size_t maxNightFileSize = 64 * 1024;
inline constexpr int maxNightRounds = 100;
// The line that refuses a larger one.
std::string nightFileTooLarge();
inline constexpr int maxTeamNameLength = 40; // characters, as a screen shows them

// Reads a night from the text of its file: UTF-8 TOML with the key rounds, a list of one to
// maxNightRounds paths, and optionally teams (one to maxTeams names, see teamsProblem),
// every_team_every_round and wrong_guess_costs_a_cover, true or false. Never throws; an error
// names the first fault and where it is, in Serbian, as a round's do.
std::variant<NightFile, RoundError> parseNight(std::string_view text);

// What is wrong with these team names, typed or read, or nothing: one to maxTeams of them, each
// with more than blanks, no control character, at most maxTeamNameLength characters, no two the
// same. Blanks at a name's ends are the caller's to drop.
std::optional<std::string> teamsProblem(const std::vector<std::u16string>& teams);

} // namespace rules
