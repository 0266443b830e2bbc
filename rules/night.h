#pragma once

#include "rules/board.h"
#include "rules/quiz.h"
#include "rules/round.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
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

// The turns of a night of that many rounds and teams, in the order they are played where every
// round can be.
std::vector<Turn> turnsOf(int rounds, int teams, TurnOrder order);

// What a turn came to: the round's points, and where the guess came, the topmost layer still on
// when it was right (Picture1 when every cover was off); none for a team that passed.
struct TurnResult {
    Turn turn;
    int points = 0;
    std::optional<Layer> guessedUnder;
};

// How a turn of a night ended: a right guess, for the points its message named, with the topmost
// layer still on when it came; a pass, for nothing; or its round passed over, where it could not be
// played when the turn came: for every team still to play it, and as if never played, so that the
// team on turn takes the next round instead and no team loses a turn to it.
struct Played {
    enum Kind { Guessed, Passed, PassedOver };
    Kind kind = Passed;
    int points = 0; // Guessed only
    Layer guessedUnder = Layer::Picture4; // Guessed only
    bool operator==(const Played&) const = default;
};

// A night as it stands, whole: how many rounds and teams, who plays when, and how each turn played
// so far ended, in the order played. Plain values, so that it can be written down after every
// turn and a night resumed from it.
struct NightState {
    int rounds = 0;
    int teams = 0;
    TurnOrder order = TurnOrder::RoundPerTeam;
    std::vector<Played> played;
    bool operator==(const NightState&) const = default;
};

// A night's state written down as a few lines of ASCII, each ended by a line feed: the format's
// name and version, the rounds, the teams, who plays when, how many turns were played, and a line
// for each of them ("guessed", the layer's number and the points; "passed"; "passed-over").
// Anything may be written; only a text as written of a state that a night can be in (as
// NightPlay::resume takes it) is read back, else none; so is a state of the format's first version
// that passed no round over, which it counted otherwise. Neither throws.
std::string nightStateText(const NightState& state);
std::optional<NightState> parseNightState(std::string_view text);
// The largest night's state is under 12 KiB; a larger text is no state and is not read.
inline constexpr std::size_t maxNightStateSize = 16 * 1024;

// A night as it is kept between the program's starts: which night it is, its rounds' names and
// its teams, so that a night changed since does not take up a state that is not its own, and its
// state.
struct KeptNight {
    std::vector<std::string> rounds; // UTF-8, one for each round of the state
    std::vector<std::u16string> teams; // one for each team of the state
    NightState state;
    bool operator==(const KeptNight&) const = default;
};

// A kept night written down: the format's name and version, a line for each round ("round" and
// its name, a control byte and "%" written as %XX), one for each team ("team" and its name), and
// the state's text. Anything may be written; only what the writer writes of a night's rounds,
// teams that teamsProblem passes, and a state that parseNightState reads, with as many rounds and
// teams, is read back, else none. Neither throws.
std::string keptNightText(const KeptNight& kept);
std::optional<KeptNight> parseKeptNight(std::string_view text);
// A hundred names of 255 bytes, each byte escaped, and the largest state, are under 100 KiB.
inline constexpr std::size_t maxKeptNightSize = 128 * 1024;

// A night's play: whose turn it is, what each turn came to, the totals, the winners and the end.
// The window shows it and plays each turn's round; this decides nothing of a round's own rules.
class NightPlay {
public:
    // A night from its start. Rounds are taken into 1 to maxNightRounds and teams into 1 to
    // maxTeams, so that the state is always one that resume() takes.
    NightPlay(int rounds, int teams, TurnOrder order);

    // A night resumed from what state() gave, or none where the state is not one that a night can
    // be in (counts out of bounds, more turns played than the night has, a guess of points no
    // round gives or under no layer, a pass with points).
    static std::optional<NightPlay> resume(NightState state);

    const NightState& state() const { return state_; }

    // Whether every round has been played (or passed over).
    bool over() const;
    // Whether the night is over with every round passed over: one in which no round could be
    // played, which is refused rather than won, and has no winner.
    bool refused() const;
    // The turn being played; the night must not be over.
    Turn current() const;
    // Whether the turn being played is the last to play its round, so that the room may see its
    // answer once it ends; the night must not be over.
    bool lastOfItsRound() const;
    // The round after the current one, so that it can be opened ahead; none after the last.
    std::optional<int> nextOtherRound() const;

    // The turn being played ends: a right guess, for points, under that layer; a pass; or its round
    // cannot be played, and is passed over for the teams still to play it. Each does nothing once
    // the night is over. The points must be ones that a guess under that layer can come to, as
    // pointsOfGuess gives them (asserted).
    void guessed(Layer under, int points);
    void passed();
    void passOver();

    // Takes back the last turn that was guessed or passed, and any passed over after it, so that it
    // is played again; false, with nothing changed, where there is none.
    bool undo();
    // Whether undo() has a turn to take back.
    bool undoable() const;

    // The turns guessed or passed, in the order played: what the results show and save.
    std::vector<TurnResult> results() const;
    // The rounds passed over, in order.
    std::vector<int> passedOver() const;
    std::vector<int> totals() const;
    // None for a night refused.
    std::vector<int> winners() const;

private:
    explicit NightPlay(NightState state);
    void end(const std::optional<Played>& played);

    NightState state_;
    // The turn of each turn played, and the one to play; none once the night is over.
    std::vector<Turn> turns_;
    std::optional<Turn> current_;
};

// The line that refuses a night of that many rounds in which none can be played, as the first
// of them could not be for the reason given (its file's one line).
std::string noRoundPlayable(int rounds, std::string_view firstReason);

// The points that a turn ended by a right guess came to, as its message named them: the score for
// a reward with points, else the fixed message's. guessedUnder is the topmost layer when the guess
// was asked; after is the board once the reward is given.
int pointsOfGuess(Layer guessedUnder, const Board& after);
// The points that a guess under that layer would have come to, had it been right, on a board as
// a wrong guess left it: what the questions added, and the reward of that layer.
int pointsOfGuessAllowed(Layer guessedUnder, const Board& board);

// The totals of each team, in the teams' order, and the teams that have the highest (more than
// one where they share it).
std::vector<int> totalsOf(int teams, const std::vector<TurnResult>& results);
std::vector<int> winnersOf(const std::vector<int>& totals);

// A team's place in the standings: teams of the same total share a place, and the next place
// counts them all (1., 1., 3.).
struct Standing {
    int team = 0; // from 0
    int place = 0; // from 1
    int total = 0;
    bool operator==(const Standing&) const = default;
};

// The standings of these totals, the highest first, teams of the same total in the teams' order.
std::vector<Standing> standingsOf(const std::vector<int>& totals);

// A cell of the results' table: empty, a number, or a text (UTF-8), which is never read as a
// number, a date or a formula, whatever it holds.
using ResultsCell = std::variant<std::monostate, int, std::string>;

// The results as a spreadsheet reads them, team by team and round by round: a header, a row for
// each turn (team, round, points, the covers still on at the guess, or "odustao"), a row for each
// round passed over (no team, its round, no points, "preskocena"), and a row of each team's total
// ("ukupno", its points, nothing). Every saved form of the results is written from it.
std::vector<std::vector<ResultsCell>> resultsTable(const std::vector<std::u16string>& teams,
    const std::vector<TurnResult>& results, const std::vector<int>& passedOver);
// The number of the table's header rows, which come first.
inline constexpr int resultsHeaderRows = 1;
// A round passed over, as the results mark it.
inline constexpr std::string_view passedOverMark = "preskocena";

// The results' table as CSV: UTF-8 with a byte-order mark, so that a spreadsheet on Windows shows
// č and ć, fields quoted where they hold a separator, a quote or a line break, one that a
// spreadsheet would take for a formula after an apostrophe, lines ended with CR LF.
std::string resultsCsv(const std::vector<std::u16string>& teams, const std::vector<TurnResult>& results,
    const std::vector<int>& passedOver);

// A night as its file gives it: a small TOML text (*.tavirna-kviz) naming its rounds in order, and
// optionally its teams, who plays when, whether a wrong guess costs a cover and the time a turn
// has.
struct NightFile {
    std::vector<std::string> rounds; // UTF-8, as written: paths relative to the night's folder
    std::vector<Position> roundsAt;
    std::vector<std::u16string> teams; // none: typed at the start
    TurnOrder order = TurnOrder::RoundPerTeam;
    WrongGuess wrongGuess = WrongGuess::Free;
    int turnSeconds = 0; // none: a turn takes as long as it takes
};

// A turn's time is an hour at most.
inline constexpr int maxTurnSeconds = 3600;

// A night is a few lines; a larger file is no night.
inline constexpr std::size_t maxNightFileSize = 64 * 1024;
inline constexpr int maxNightRounds = 100;
// The line that refuses a larger one.
std::string nightFileTooLarge();
inline constexpr int maxTeamNameLength = 40; // characters, as a screen shows them

// Reads a night from the text of its file: UTF-8 TOML with the key rounds, a list of one to
// maxNightRounds paths, and optionally teams (one to maxTeams names, see teamsProblem, each of
// them with a turn, see turnsProblem), every_team_every_round and wrong_guess_costs_a_cover, true
// or false, and turn_seconds, a whole number of seconds to maxTurnSeconds (0: none). Never throws; an error
// names the first fault and where it is, in Serbian, as a round's do.
std::variant<NightFile, RoundError> parseNight(std::string_view text);

// The text of a night's file that parseNight reads back as night (its rounds' places aside):
// what a night made in the editor is saved as.
std::string nightText(const NightFile& night);

// What is wrong with these team names, typed or read, or nothing: one to maxTeams of them, each
// with more than blanks, no control character (bidirectional ones included), at most
// maxTeamNameLength characters, no two the same whatever their case. Blanks at a name's ends are
// the caller's to drop.
std::optional<std::string> teamsProblem(const std::vector<std::u16string>& teams);

// Where the teams come from, which says how a night that leaves a team without a turn is mended.
enum class TeamsFrom { File, Typed };

// What keeps a team of a night of that many rounds and teams from ever playing, or nothing: where
// the teams take the rounds in turn, a night of fewer rounds than teams leaves the last ones with
// none. The line names the counts and the remedy: in a night's file its rounds or its key
// every_team_every_round, for teams typed at the start fewer teams.
std::optional<std::string> turnsProblem(int rounds, int teams, TurnOrder order, TeamsFrom from);

} // namespace rules
