#include "rules/night.h"

#include "rules/text.h"
#include "rules/tomlfile.h"

#include <algorithm>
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

int pointsOfGuess(Layer guessedUnder, const Board& after)
{
    const auto row = std::find_if(rewards.begin(), rewards.end(),
        [&](const Reward& reward) { return reward.topmost == guessedUnder; });
    if (row == rewards.end() || !row->points)
        return fixedRewardPoints;
    return int(numberFromText(after.scoreText()));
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

namespace {

std::string field(std::string text)
{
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

std::string resultsCsv(const std::vector<std::u16string>& teams, const std::vector<TurnResult>& results)
{
    const std::string end = "\r\n";
    std::string csv = "\xEF\xBB\xBF" "Tim,Runda,Poeni,Pokrivaca pri pogotku" + end;
    const auto name = [&](int team) {
        return team >= 0 && std::size_t(team) < teams.size() ? field(utf8Of(teams[std::size_t(team)])) : std::string();
    };
    for (int team = 0; std::size_t(team) < teams.size(); ++team) {
        for (const TurnResult& result : results) {
            if (result.turn.team != team)
                continue;
            csv += name(team) + ',' + std::to_string(result.turn.round + 1) + ',' + std::to_string(result.points)
                + ',' + (result.guessedUnder ? std::to_string(coversOn(*result.guessedUnder)) : "odustao") + end;
        }
    }
    const std::vector<int> totals = totalsOf(int(teams.size()), results);
    for (int team = 0; std::size_t(team) < teams.size(); ++team)
        csv += name(team) + ",ukupno," + std::to_string(totals[std::size_t(team)]) + ',' + end;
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
        if (std::any_of(team.begin(), team.end(), [](char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }))
            return "ime tima " + quoted + " sadrzi kontrolni znak";
        // Characters as a screen shows them: a pair of surrogates is one.
        const auto length = std::count_if(team.begin(), team.end(), [](char16_t c) { return c < 0xDC00 || c > 0xDFFF; });
        if (length > maxTeamNameLength)
            return "ime tima " + quoted + " je duze od " + std::to_string(maxTeamNameLength) + " znakova";
        if (std::find(teams.begin(), teams.begin() + std::ptrdiff_t(i), team) != teams.begin() + std::ptrdiff_t(i))
            return "tim " + quoted + " je zadat dva puta";
    }
    return std::nullopt;
}

namespace {

using namespace tomlfile;

NightFile read(const toml::table& root)
{
    onlyKnownKeys(root, { "rounds", "teams", "every_team_every_round", "wrong_guess_costs_a_cover" }, "");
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
    if (const toml::node* names = root.get("teams")) {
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
    return night;
}

} // namespace

std::string nightFileTooLarge()
{
    return "datoteka je veca od " + std::to_string(maxNightFileSize / 1024) + " KiB";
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
