#include "rules/night.h"

#include "rules/text.h"
#include "rules/tomlfile.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <system_error>
#include <utility>

namespace rules {

std::vector<Turn> turnsOf(int rounds, int teams, TurnOrder order)
{
    std::vector<Turn> turns;
    if (rounds <= 0 || teams <= 0)
        return turns;
    for (int round = 0; round < rounds; ++round) {
        if (order == TurnOrder::RoundPerTeam) {
            turns.push_back({ round, round % teams });
            continue;
        }
        for (int team = 0; team < teams; ++team)
            turns.push_back({ round, team });
    }
    return turns;
}

namespace {

// The reward of a guess under that layer; none for a value that is no layer.
const Reward* rewardOf(Layer guessedUnder)
{
    const auto row = std::find_if(rewards.begin(), rewards.end(),
        [&](const Reward& reward) { return reward.topmost == guessedUnder; });
    return row == rewards.end() ? nullptr : &*row;
}

// Whether a guess under that layer can come to these points: the fixed message's, or the reward's
// and whatever the questions answered before it added. The keyboard reaches a question under the
// stack, so a guess under Picture4 can follow two questions answered.
bool possibleGuess(Layer under, int points)
{
    const Reward* reward = rewardOf(under);
    if (!reward)
        return false;
    if (!reward->points)
        return points == fixedRewardPoints;
    const int fromQuestions = points - *reward->points;
    return fromQuestions >= 0 && fromQuestions % pointsPerQuestion == 0
        && fromQuestions / pointsPerQuestion <= int(questions.size());
}

// A pass or a turn passed over: no points and the default layer, so that a state written down,
// which names neither, reads back the same.
Played carryingNothing(Played::Kind kind)
{
    Played played;
    played.kind = kind;
    return played;
}

// Whether a turn can have ended so.
bool possible(const Played& played)
{
    if (played.kind == Played::Guessed)
        return possibleGuess(played.guessedUnder, played.points);
    return (played.kind == Played::Passed || played.kind == Played::PassedOver)
        && played == carryingNothing(played.kind);
}

// The turn of each turn played, in the order played, and the turn to play next, none once every
// round is played or passed over: a round passed over takes one turn, which its team takes at
// the next round where the teams take the rounds in turn. None where more turns were played than
// the night has.
struct Course {
    std::vector<Turn> turns;
    std::optional<Turn> next;
};

std::optional<Course> courseOf(const NightState& state)
{
    Course course;
    int round = 0;
    int team = 0;
    for (const Played& played : state.played) {
        if (round >= state.rounds)
            return std::nullopt;
        course.turns.push_back({ round, team });
        if (state.order == TurnOrder::RoundPerTeam) {
            if (played.kind != Played::PassedOver)
                team = (team + 1) % state.teams;
            ++round;
        }
        else if (played.kind == Played::PassedOver || ++team == state.teams) {
            team = 0;
            ++round;
        }
    }
    if (round < state.rounds)
        course.next = Turn { round, team };
    return course;
}

bool possible(const NightState& state)
{
    if (state.rounds < 1 || state.rounds > maxNightRounds || state.teams < 1 || state.teams > maxTeams)
        return false;
    if (state.order != TurnOrder::RoundPerTeam && state.order != TurnOrder::EveryTeamEveryRound)
        return false;
    if (!courseOf(state))
        return false;
    return std::all_of(state.played.begin(), state.played.end(), [](const Played& played) { return possible(played); });
}

} // namespace

int pointsOfGuess(Layer guessedUnder, const Board& after)
{
    const Reward* reward = rewardOf(guessedUnder);
    if (!reward || !reward->points)
        return fixedRewardPoints;
    return int(numberFromText(after.scoreText()));
}

int pointsOfGuessAllowed(Layer guessedUnder, const Board& board)
{
    const Reward* reward = rewardOf(guessedUnder);
    if (!reward || !reward->points)
        return fixedRewardPoints;
    return int(numberFromText(board.scoreText())) + *reward->points;
}

NightPlay::NightPlay(int rounds, int teams, TurnOrder order)
    : NightPlay(NightState { std::clamp(rounds, 1, maxNightRounds), std::clamp(teams, 1, maxTeams), order, {} })
{
}

NightPlay::NightPlay(NightState state)
    : state_(std::move(state))
{
    end(std::nullopt);
}

std::optional<NightPlay> NightPlay::resume(NightState state)
{
    if (!possible(state))
        return std::nullopt;
    return NightPlay(std::move(state));
}

bool NightPlay::over() const { return !current_; }

bool NightPlay::refused() const
{
    return over() && std::all_of(state_.played.begin(), state_.played.end(),
        [](const Played& turn) { return turn.kind == Played::PassedOver; });
}

Turn NightPlay::current() const
{
    assert(!over());
    return *current_;
}

bool NightPlay::lastOfItsRound() const
{
    assert(!over());
    return state_.order == TurnOrder::RoundPerTeam || current_->team == state_.teams - 1;
}

std::optional<int> NightPlay::nextOtherRound() const
{
    if (over() || current_->round + 1 >= state_.rounds)
        return std::nullopt;
    return current_->round + 1;
}

void NightPlay::guessed(Layer under, int points)
{
    assert(possibleGuess(under, points));
    end(Played { Played::Guessed, points, under });
}

void NightPlay::passed() { end(carryingNothing(Played::Passed)); }

void NightPlay::passOver() { end(carryingNothing(Played::PassedOver)); }

// Adds the turn that ended, if any, and finds the next.
void NightPlay::end(const std::optional<Played>& played)
{
    if (played && !over())
        state_.played.push_back(*played);
    // Every state that a night is in is possible: its course is one.
    const std::optional<Course> course = courseOf(state_);
    turns_ = course->turns;
    current_ = course->next;
}

bool NightPlay::undo()
{
    std::vector<Played>& played = state_.played;
    // Rounds passed over after it were never played: they go with it.
    const auto last = std::find_if(played.rbegin(), played.rend(),
        [](const Played& turn) { return turn.kind != Played::PassedOver; });
    if (last == played.rend())
        return false;
    played.erase(std::next(last).base(), played.end());
    end(std::nullopt);
    return true;
}

bool NightPlay::undoable() const
{
    return std::any_of(state_.played.begin(), state_.played.end(),
        [](const Played& turn) { return turn.kind != Played::PassedOver; });
}

std::vector<TurnResult> NightPlay::results() const
{
    std::vector<TurnResult> results;
    for (std::size_t i = 0; i < state_.played.size(); ++i) {
        const Played& played = state_.played[i];
        if (played.kind == Played::PassedOver)
            continue;
        results.push_back({ turns_[i], played.points,
            played.kind == Played::Guessed ? std::optional(played.guessedUnder) : std::nullopt });
    }
    return results;
}

std::vector<int> NightPlay::passedOver() const
{
    std::vector<int> rounds;
    for (std::size_t i = 0; i < state_.played.size(); ++i) {
        if (state_.played[i].kind == Played::PassedOver)
            rounds.push_back(turns_[i].round);
    }
    return rounds;
}

std::vector<int> NightPlay::totals() const { return totalsOf(state_.teams, results()); }

std::vector<int> NightPlay::winners() const { return refused() ? std::vector<int> {} : winnersOf(totals()); }

std::string noRoundPlayable(int rounds, std::string_view firstReason)
{
    const std::string none = rounds == 1 ? std::string("jedina runda kviza ne moze da se igra")
                                         : "nijedna od " + counted(rounds, "runde", "runde", "rundi") + " kviza ne moze da se igra";
    return none + " (" + (rounds == 1 ? "" : "prva: ") + oneLine(firstReason) + ')';
}

namespace {

// The first line: a later format names another version, which this one does not read. The first
// version passed over a turn, not a round: its states that passed none over read the same.
constexpr std::string_view stateFormat = "tavirna-night-state 2";
constexpr std::string_view firstStateFormat = "tavirna-night-state 1";

template <typename T>
struct Named {
    T value;
    std::string_view name;
};

constexpr Named<TurnOrder> orderNames[] {
    { TurnOrder::RoundPerTeam, "round-per-team" },
    { TurnOrder::EveryTeamEveryRound, "every-team-every-round" },
};

constexpr Named<Played::Kind> kindNames[] {
    { Played::Guessed, "guessed" },
    { Played::Passed, "passed" },
    { Played::PassedOver, "passed-over" },
};

// A value that has no name is written as one that no reader takes.
template <typename T, std::size_t n>
std::string_view nameOf(const Named<T> (&names)[n], T value)
{
    for (const Named<T>& named : names) {
        if (named.value == value)
            return named.name;
    }
    return "?";
}

template <typename T, std::size_t n>
std::optional<T> valueOf(const Named<T> (&names)[n], std::string_view name)
{
    for (const Named<T>& named : names) {
        if (named.name == name)
            return named.value;
    }
    return std::nullopt;
}

// The text up to the first space, and what follows that space; none after where there is none.
std::pair<std::string_view, std::optional<std::string_view>> firstWord(std::string_view line)
{
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return { line, std::nullopt };
    return { line.substr(0, space), line.substr(space + 1) };
}

// A whole number as the writer writes it: decimal digits, no sign, no leading zero, within an int.
std::optional<int> numberOf(std::string_view text)
{
    if (text.empty() || text.front() < '0' || text.front() > '9' || (text.front() == '0' && text.size() > 1))
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// The lines of a text, each ended by a line feed; what follows the last line feed is no line.
class Lines {
public:
    explicit Lines(std::string_view text)
        : rest_(text)
    {
    }

    std::optional<std::string_view> next()
    {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return line;
    }

    // The value of the next line, "key value", where it is that key's.
    std::optional<std::string_view> value(std::string_view key)
    {
        const auto line = next();
        if (!line)
            return std::nullopt;
        const auto [word, value] = firstWord(*line);
        return word == key ? value : std::nullopt;
    }

    std::optional<int> number(std::string_view key)
    {
        const auto text = value(key);
        return text ? numberOf(*text) : std::nullopt;
    }

    bool done() const { return rest_.empty(); }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

std::optional<Played> playedOf(std::string_view line)
{
    const auto [word, rest] = firstWord(line);
    const auto kind = valueOf(kindNames, word);
    if (!kind)
        return std::nullopt;
    Played played;
    played.kind = *kind;
    if (played.kind != Played::Guessed)
        return rest ? std::nullopt : std::optional(played);
    if (!rest)
        return std::nullopt;
    const auto [layer, points] = firstWord(*rest);
    const auto under = numberOf(layer);
    const auto count = points ? numberOf(*points) : std::nullopt;
    if (!under || !count)
        return std::nullopt;
    played.guessedUnder = Layer(*under);
    played.points = *count;
    return played;
}

} // namespace

std::string nightStateText(const NightState& state)
{
    std::string text = std::string(stateFormat) + '\n';
    text += "rounds " + std::to_string(state.rounds) + '\n';
    text += "teams " + std::to_string(state.teams) + '\n';
    text += "order " + std::string(nameOf(orderNames, state.order)) + '\n';
    text += "played " + std::to_string(state.played.size()) + '\n';
    for (const Played& played : state.played) {
        text += nameOf(kindNames, played.kind);
        if (played.kind == Played::Guessed)
            text += ' ' + std::to_string(int(played.guessedUnder)) + ' ' + std::to_string(played.points);
        text += '\n';
    }
    return text;
}

std::optional<NightState> parseNightState(std::string_view text)
{
    if (text.size() > maxNightStateSize)
        return std::nullopt;
    Lines lines(text);
    const auto format = lines.next();
    if (format != stateFormat && format != firstStateFormat)
        return std::nullopt;
    const auto rounds = lines.number("rounds");
    const auto teams = lines.number("teams");
    const auto orderName = lines.value("order");
    const auto order = orderName ? valueOf(orderNames, *orderName) : std::nullopt;
    // The count, so that a text cut short at the end of a line is refused too.
    const auto played = lines.number("played");
    if (!rounds || !teams || !order || !played)
        return std::nullopt;
    NightState state { *rounds, *teams, *order, {} };
    for (int turn = 0; turn < *played; ++turn) {
        const auto line = lines.next();
        const auto ended = line ? playedOf(*line) : std::nullopt;
        if (!ended || (format == firstStateFormat && ended->kind == Played::PassedOver))
            return std::nullopt;
        state.played.push_back(*ended);
    }
    if (!lines.done() || !possible(state))
        return std::nullopt;
    return state;
}

namespace {

constexpr std::string_view keptFormat = "tavirna-kept-night 1";

// A round's name on its line: a byte that would end or bend the line, and the escape's own "%",
// as %XX.
bool escaped(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%'; }

std::string escapedName(std::string_view name)
{
    constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (escaped(byte))
            text.append(1, '%').append(1, hex[byte >> 4]).append(1, hex[byte & 0xF]);
        else
            text.push_back(c);
    }
    return text;
}

// Only as the writer writes it: an escape in capitals, of a byte that has one, and no such byte
// bare.
std::optional<std::string> nameOfEscaped(std::string_view text)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte != '%') {
            if (escaped(byte))
                return std::nullopt;
            name.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = digit(text[i + 1]), low = digit(text[i + 2]);
        if (high < 0 || low < 0 || !escaped(static_cast<unsigned char>(high * 16 + low)))
            return std::nullopt;
        name.push_back(char(high * 16 + low));
        i += 2;
    }
    return name;
}

} // namespace

std::string keptNightText(const KeptNight& kept)
{
    std::string text = std::string(keptFormat) + '\n';
    for (const std::string& round : kept.rounds)
        text += "round " + escapedName(round) + '\n';
    for (const std::u16string& team : kept.teams)
        text += "team " + utf8Of(team) + '\n';
    return text + nightStateText(kept.state);
}

std::optional<KeptNight> parseKeptNight(std::string_view text)
{
    if (text.size() > maxKeptNightSize)
        return std::nullopt;
    Lines lines(text);
    if (lines.next() != keptFormat)
        return std::nullopt;
    KeptNight kept;
    for (;;) {
        const std::string_view rest = lines.rest();
        const auto line = lines.next();
        if (!line)
            return std::nullopt;
        const auto [word, value] = firstWord(*line);
        if (word == "round" && value && kept.teams.empty()) {
            auto name = nameOfEscaped(*value);
            if (!name || name->empty())
                return std::nullopt;
            kept.rounds.push_back(std::move(*name));
        }
        else if (word == "team" && value) {
            auto team = utf16Of(*value);
            if (!team)
                return std::nullopt;
            kept.teams.push_back(std::move(*team));
        }
        else {
            auto state = parseNightState(rest);
            if (!state)
                return std::nullopt;
            kept.state = std::move(*state);
            break;
        }
    }
    if (kept.rounds.size() != std::size_t(kept.state.rounds) || kept.teams.size() != std::size_t(kept.state.teams)
        || teamsProblem(kept.teams))
        return std::nullopt;
    return kept;
}

std::vector<int> totalsOf(int teams, const std::vector<TurnResult>& results)
{
    std::vector<int> totals(std::size_t(std::max(teams, 0)), 0);
    for (const TurnResult& result : results) {
        if (result.turn.team >= 0 && result.turn.team < teams)
            totals[std::size_t(result.turn.team)] += result.points;
    }
    return totals;
}

std::vector<int> winnersOf(const std::vector<int>& totals)
{
    std::vector<int> winners;
    if (totals.empty())
        return winners;
    const int best = *std::max_element(totals.begin(), totals.end());
    for (std::size_t team = 0; team < totals.size(); ++team) {
        if (totals[team] == best)
            winners.push_back(int(team));
    }
    return winners;
}

std::vector<Standing> standingsOf(const std::vector<int>& totals)
{
    std::vector<Standing> standings;
    for (std::size_t team = 0; team < totals.size(); ++team)
        standings.push_back({ int(team), 0, totals[team] });
    std::stable_sort(standings.begin(), standings.end(),
        [](const Standing& a, const Standing& b) { return a.total > b.total; });
    for (std::size_t i = 0; i < standings.size(); ++i)
        standings[i].place = i > 0 && standings[i].total == standings[i - 1].total ? standings[i - 1].place : int(i) + 1;
    return standings;
}

namespace {

std::string field(std::string text)
{
    // A cell that a spreadsheet would take for a formula (=, +, -, @, a tab or a carriage return
    // first) is written to be read as the text it is, after an apostrophe, as OWASP advises for a
    // CSV that others open: a team's name is anyone's to type.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        text.insert(text.begin(), '\'');
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The covers still on when the guess came right.
int coversOn(Layer topmost) { return int(topmost) - 1; }

} // namespace

std::vector<std::vector<ResultsCell>> resultsTable(const std::vector<std::u16string>& teams,
    const std::vector<TurnResult>& results, const std::vector<int>& passedOver)
{
    std::vector<std::vector<ResultsCell>> table { { "Tim", "Runda", "Poeni", "Pokrivaca pri pogotku" } };
    for (int team = 0; std::size_t(team) < teams.size(); ++team) {
        const std::string name = utf8Of(teams[std::size_t(team)]);
        for (const TurnResult& result : results) {
            if (result.turn.team != team)
                continue;
            table.push_back({ name, result.turn.round + 1, result.points,
                result.guessedUnder ? ResultsCell(coversOn(*result.guessedUnder)) : ResultsCell("odustao") });
        }
    }
    for (const int round : passedOver)
        table.push_back({ {}, round + 1, {}, std::string(passedOverMark) });
    const std::vector<int> totals = totalsOf(int(teams.size()), results);
    for (std::size_t team = 0; team < teams.size(); ++team)
        table.push_back({ utf8Of(teams[team]), "ukupno", totals[team], {} });
    return table;
}

std::string resultsCsv(const std::vector<std::u16string>& teams, const std::vector<TurnResult>& results,
    const std::vector<int>& passedOver)
{
    const std::string end = "\r\n";
    std::string csv = "\xEF\xBB\xBF";
    for (const std::vector<ResultsCell>& row : resultsTable(teams, results, passedOver)) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0)
                csv += ',';
            if (const int* number = std::get_if<int>(&row[column]))
                csv += std::to_string(*number);
            else if (const std::string* text = std::get_if<std::string>(&row[column]))
                csv += field(*text);
        }
        csv += end;
    }
    return csv;
}

std::optional<std::string> teamsProblem(const std::vector<std::u16string>& teams)
{
    if (teams.empty())
        return "nije zadat nijedan tim";
    if (teams.size() > std::size_t(maxTeams))
        return "timova moze da bude najvise " + std::to_string(maxTeams) + ", a ima ih "
            + std::to_string(teams.size());
    for (std::size_t i = 0; i < teams.size(); ++i) {
        const std::u16string& team = teams[i];
        std::string quoted = oneLine(utf8Of(team));
        quoted.insert(quoted.begin(), '"');
        quoted.push_back('"');
        if (std::all_of(team.begin(), team.end(), isBlank))
            return "ime tima ne sme da bude prazno";
        // A bidirectional control would turn the winners' line around it.
        if (std::any_of(team.begin(), team.end(), [](char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || isBidiControl(c); }))
            return "ime tima " + quoted + " sadrzi kontrolni znak";
        // Characters as a screen shows them: a pair of surrogates is one.
        const auto length = std::count_if(team.begin(), team.end(), [](char16_t c) { return c < 0xDC00 || c > 0xDFFF; });
        if (length > maxTeamNameLength)
            return "ime tima " + quoted + " je duze od " + std::to_string(maxTeamNameLength) + " znakova";
        // "Orlovi" and "orlovi" are one team to a room.
        if (std::any_of(teams.begin(), teams.begin() + std::ptrdiff_t(i),
                [small = smallLetters(team)](const std::u16string& before) { return smallLetters(before) == small; }))
            return "tim " + quoted + " je zadat dva puta";
    }
    return std::nullopt;
}

std::optional<std::string> turnsProblem(int rounds, int teams, TurnOrder order, TeamsFrom from)
{
    if (order == TurnOrder::EveryTeamEveryRound || rounds >= teams)
        return std::nullopt;
    const std::string remedy = from == TeamsFrom::File
        ? "dodajte runde ili ukljucite every_team_every_round = true"
        : "upisite najvise " + counted(rounds, "tim", "tima", "timova");
    return "kviz ima " + counted(rounds, "rundu", "runde", "rundi") + " za " + counted(teams, "tim", "tima", "timova")
        + ", a svaki tim mora da igra bar jednom: " + remedy;
}

namespace {

using namespace tomlfile;

NightFile read(const toml::table& root)
{
    onlyKnownKeys(root, { "rounds", "teams", "every_team_every_round", "wrong_guess_costs_a_cover", "turn_seconds" }, "");
    NightFile night;
    const toml::node& list = required(root, "rounds", "rounds");
    const toml::array* rounds = list.as_array();
    if (!rounds)
        fault(list.source(), "\"rounds\" mora da bude lista putanja do rundi");
    if (rounds->empty())
        fault(list.source(), "\"rounds\" ne sme da bude prazna lista");
    if (rounds->size() > std::size_t(maxNightRounds))
        fault(list.source(), "kviz moze da ima najvise " + std::to_string(maxNightRounds) + " rundi, a ima ih "
            + std::to_string(rounds->size()));
    for (const toml::node& round : *rounds) {
        std::string path = text(round, "rounds[]");
        // A Windows path written with single backslashes: "runde\\ribar.tavirna" has a form feed.
        if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
            fault(round.source(),
                "put do runde \"" + oneLine(path)
                    + "\" sadrzi kontrolni znak: putanju pisite sa / (runde/ribar.tavirna) ili sa "
                      "dvostrukom obrnutom kosom crtom (runde\\\\ribar.tavirna)");
        night.rounds.push_back(std::move(path));
        night.roundsAt.push_back(positionOf(round.source()));
    }
    const toml::node* names = root.get("teams");
    if (names) {
        const toml::array* teams = names->as_array();
        if (!teams)
            fault(names->source(), "\"teams\" mora da bude lista imena timova");
        for (const toml::node& team : *teams) {
            if (!team.is_string())
                fault(team.source(), "\"teams[]\" mora da bude tekst");
            night.teams.push_back(utf16(team.as_string()->get()));
            // Placed at the name at fault, as long as there are not too many of them.
            if (night.teams.size() <= std::size_t(maxTeams))
                if (auto problem = teamsProblem(night.teams))
                    fault(team.source(), *problem);
        }
        // None, or too many.
        if (auto problem = teamsProblem(night.teams))
            fault(names->source(), *problem);
    }
    if (flag(root, "every_team_every_round").value_or(false))
        night.order = TurnOrder::EveryTeamEveryRound;
    if (flag(root, "wrong_guess_costs_a_cover").value_or(false))
        night.wrongGuess = WrongGuess::CostsACover;
    if (const toml::node* seconds = root.get("turn_seconds")) {
        const std::optional<std::int64_t> count = seconds->value_exact<std::int64_t>();
        if (!count || *count < 0 || *count > maxTurnSeconds)
            fault(seconds->source(),
                "\"turn_seconds\" mora da bude ceo broj sekundi od 0 (bez vremena) do " + std::to_string(maxTurnSeconds));
        night.turnSeconds = int(*count);
    }
    // Placed at the teams: a night without them in its file has its teams checked as they are typed.
    if (names)
        if (auto problem = turnsProblem(int(night.rounds.size()), int(night.teams.size()), night.order, TeamsFrom::File))
            fault(names->source(), *problem);
    return night;
}

} // namespace

std::string nightText(const NightFile& night)
{
    const auto list = [](const auto& items, const auto& utf8) {
        std::string text = "[";
        for (std::size_t i = 0; i < items.size(); ++i)
            text.append(i ? ",\n    " : "\n    ").append(tomlfile::tomlString(utf8(items[i])));
        return text + (items.empty() ? "]" : ",\n]");
    };
    std::string text = "# Tavirna melskost: kviz\nrounds = "
        + list(night.rounds, [](const std::string& round) { return round; }) + "\n";
    if (!night.teams.empty())
        text += "teams = " + list(night.teams, [](const std::u16string& team) { return utf8Of(team); }) + "\n";
    if (night.order == TurnOrder::EveryTeamEveryRound)
        text += "every_team_every_round = true\n";
    if (night.wrongGuess == WrongGuess::CostsACover)
        text += "wrong_guess_costs_a_cover = true\n";
    if (night.turnSeconds > 0)
        text += "turn_seconds = " + std::to_string(night.turnSeconds) + "\n";
    return text;
}

std::string nightFileTooLarge()
{
    return "datoteka je veca od " + std::to_string(maxNightFileSize / 1024) + " kB";
}

std::variant<NightFile, RoundError> parseNight(std::string_view text)
{
    NightFile night;
    if (auto error = tomlfile::readFile(text, maxNightFileSize, nightFileTooLarge(),
            [&](const toml::table& root) { night = read(root); }))
        return *error;
    return night;
}

} // namespace rules
