#pragma once

#include "rules/board.h"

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

// The totals of each team, in the teams' order, and the teams that have the highest (more than
// one where they share it).
std::vector<int> totalsOf(int teams, const std::vector<TurnResult>& results);
std::vector<int> winnersOf(const std::vector<int>& totals);

// The results as a spreadsheet reads them, team by team and round by round: a header, a row for
// each turn (team, round, points, the covers still on at the guess, or "odustao"), and a row of
// each team's total; UTF-8 with a byte-order mark, so that a spreadsheet on Windows shows č and ć,
// fields quoted where they hold a separator, a quote or a line break, lines ended with CR LF.
std::string resultsCsv(const std::vector<std::u16string>& teams, const std::vector<TurnResult>& results);

} // namespace rules
