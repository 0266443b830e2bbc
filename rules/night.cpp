#include "rules/night.h"

#include "rules/text.h"

#include <algorithm>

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

} // namespace rules
