// A quiz night's turns, totals, winners and the results' spreadsheet.
#include "rules/night.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using rules::Layer;
using rules::Turn;
using rules::TurnOrder;
using rules::TurnResult;

TEST(Night, TurnsFollowTheNightsOrder)
{
    const struct {
        int rounds, teams;
        TurnOrder order;
        std::vector<Turn> turns;
    } cases[] {
        // Teams take the rounds in turn, round 1 team 1, round 2 team 2, and round again.
        { 3, 2, TurnOrder::RoundPerTeam, { { 0, 0 }, { 1, 1 }, { 2, 0 } } },
        { 2, 3, TurnOrder::RoundPerTeam, { { 0, 0 }, { 1, 1 } } },
        { 3, 1, TurnOrder::RoundPerTeam, { { 0, 0 }, { 1, 0 }, { 2, 0 } } },
        // Every team plays every round, round by round.
        { 2, 3, TurnOrder::EveryTeamEveryRound, { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 }, { 1, 2 } } },
        // A night of nothing has no turns.
        { 0, 2, TurnOrder::RoundPerTeam, {} },
        { 3, 0, TurnOrder::EveryTeamEveryRound, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::turnsOf(c.rounds, c.teams, c.order), c.turns) << c.rounds << " rounds, " << c.teams << " teams";
}

TEST(Night, TotalsAndWinnersCountEveryTurnOfATeam)
{
    const std::vector<TurnResult> results {
        { { 0, 0 }, 100, Layer::Picture4 },
        { { 1, 1 }, 85, Layer::Picture3 },
        { { 2, 0 }, 0, std::nullopt }, // passed
        { { 3, 1 }, 15, Layer::Picture1 },
    };
    EXPECT_EQ(rules::totalsOf(2, results), (std::vector<int> { 100, 100 }));
    EXPECT_EQ(rules::winnersOf(rules::totalsOf(2, results)), (std::vector<int> { 0, 1 })); // a tie
    EXPECT_EQ(rules::winnersOf({ 50, 100, 60 }), (std::vector<int> { 1 }));
    EXPECT_EQ(rules::winnersOf({}), std::vector<int> {});
    EXPECT_EQ(rules::totalsOf(3, results), (std::vector<int> { 100, 100, 0 })); // a team that never played
}

TEST(Night, ResultsAreASpreadsheetsUtf8WithItsMarkTeamByTeam)
{
    const std::vector<std::u16string> teams { u"Čačak", u"Tim \"A\", drugi" };
    const std::vector<TurnResult> results {
        { { 0, 0 }, 100, Layer::Picture4 },
        { { 1, 1 }, 85, Layer::Picture3 },
        { { 2, 0 }, 0, std::nullopt },
        { { 3, 1 }, 15, Layer::Picture1 },
    };
    const std::string expected = "\xEF\xBB\xBF"
                                 "Tim,Runda,Poeni,Pokrivaca pri pogotku\r\n"
                                 "\xC4\x8C" "a\xC4\x8D" "ak,1,100,3\r\n"
                                 "\xC4\x8C" "a\xC4\x8D" "ak,3,0,odustao\r\n"
                                 "\"Tim \"\"A\"\", drugi\",2,85,2\r\n"
                                 "\"Tim \"\"A\"\", drugi\",4,15,0\r\n"
                                 "\xC4\x8C" "a\xC4\x8D" "ak,ukupno,100,\r\n"
                                 "\"Tim \"\"A\"\", drugi\",ukupno,100,\r\n";
    EXPECT_EQ(rules::resultsCsv(teams, results), expected);
}

} // namespace
