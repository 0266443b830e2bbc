// A quiz night's turns, totals, winners and the results' spreadsheet.
#include "rules/night.h"

#include "rules/quiz.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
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
        { { 3, 1 }, 50, Layer::Picture1 },
    };
    EXPECT_EQ(rules::totalsOf(2, results), (std::vector<int> { 100, 135 }));
    EXPECT_EQ(rules::winnersOf(rules::totalsOf(2, results)), (std::vector<int> { 1 }));
    EXPECT_EQ(rules::winnersOf({ 100, 60, 100 }), (std::vector<int> { 0, 2 })); // a tie
    EXPECT_EQ(rules::winnersOf({ 50, 100, 60 }), (std::vector<int> { 1 }));
    EXPECT_EQ(rules::winnersOf({}), std::vector<int> {});
    EXPECT_EQ(rules::totalsOf(3, results), (std::vector<int> { 100, 135, 0 })); // a team that never played
}

TEST(Night, ResultsAreASpreadsheetsUtf8WithItsMarkTeamByTeam)
{
    const std::vector<std::u16string> teams { u"Čačak", u"Tim \"A\", drugi" };
    const std::vector<TurnResult> results {
        { { 0, 0 }, 100, Layer::Picture4 },
        { { 1, 1 }, 85, Layer::Picture3 },
        { { 2, 0 }, 0, std::nullopt },
        { { 3, 1 }, 50, Layer::Picture1 },
    };
    const std::string expected = "\xEF\xBB\xBF"
                                 "Tim,Runda,Poeni,Pokrivaca pri pogotku\r\n"
                                 "\xC4\x8C" "a\xC4\x8D" "ak,1,100,3\r\n"
                                 "\xC4\x8C" "a\xC4\x8D" "ak,3,0,odustao\r\n"
                                 "\"Tim \"\"A\"\", drugi\",2,85,2\r\n"
                                 "\"Tim \"\"A\"\", drugi\",4,50,0\r\n"
                                 "\xC4\x8C" "a\xC4\x8D" "ak,ukupno,100,\r\n"
                                 "\"Tim \"\"A\"\", drugi\",ukupno,135,\r\n";
    EXPECT_EQ(rules::resultsCsv(teams, results), expected);
}

// A board whose layers and score a test sets.
struct Board final : rules::Board {
    std::u16string score;
    bool isLayerVisible(Layer) const override { return false; }
    void hideLayer(Layer) override { }
    void hideQuestionButton(rules::QuestionButton) override { }
    std::u16string scoreText() const override { return score; }
    void setScoreText(std::u16string_view text) override { score = text; }
};

TEST(Night, AGuessCountsWhatItsMessageNamed)
{
    const struct {
        Layer under;
        std::u16string scoreAfter;
        int points;
    } cases[] {
        { Layer::Picture4, u"100", 100 },
        { Layer::Picture3, u"85", 85 },
        { Layer::Picture2, u"70", 70 },
        // The fixed message names 50 whatever the score says.
        { Layer::Picture1, u"15", 50 },
    };
    for (const auto& c : cases) {
        Board board;
        board.score = c.scoreAfter;
        EXPECT_EQ(rules::pointsOfGuess(c.under, board), c.points) << int(c.under);
    }
}

TEST(Night, AFileNamesRoundsTeamsAndHowTheyPlay)
{
    const auto parsed = rules::parseNight(R"(# Petak
rounds = ["ribar/ribar.tavirna", "baka.tavirna-paket"]
teams = ["Plavi", "Čačak"]
every_team_every_round = true
wrong_guess_costs_a_cover = true
)");
    ASSERT_TRUE(std::holds_alternative<rules::NightFile>(parsed)) << std::get<rules::RoundError>(parsed).message;
    const auto& night = std::get<rules::NightFile>(parsed);
    EXPECT_EQ(night.rounds, (std::vector<std::string> { "ribar/ribar.tavirna", "baka.tavirna-paket" }));
    EXPECT_EQ(night.roundsAt[1].line, 2);
    EXPECT_EQ(night.roundsAt[1].column, 34);
    EXPECT_EQ(night.teams, (std::vector<std::u16string> { u"Plavi", u"Čačak" }));
    EXPECT_EQ(night.order, TurnOrder::EveryTeamEveryRound);
    EXPECT_EQ(night.wrongGuess, rules::WrongGuess::CostsACover);

    // Rounds alone: teams are typed at the start, and a wrong guess is free.
    const auto plain = std::get<rules::NightFile>(rules::parseNight("rounds = [\"a.tavirna\"]\n"));
    EXPECT_TRUE(plain.teams.empty());
    EXPECT_EQ(plain.order, TurnOrder::RoundPerTeam);
    EXPECT_EQ(plain.wrongGuess, rules::WrongGuess::Free);
}

TEST(Night, ABadFileIsRefusedWithItsPlace)
{
    std::string tooMany = "rounds = [";
    for (int i = 0; i <= rules::maxNightRounds; ++i)
        tooMany += "\"r.tavirna\",";
    tooMany += "]\n";
    const struct {
        std::string text;
        int line, column;
        std::string message;
    } cases[] {
        { "teams = [\"A\"]\n", 1, 1, "nedostaje kljuc \"rounds\"" },
        { "rounds = []\n", 1, 10, "\"rounds\" ne sme da bude prazna lista" },
        { "rounds = \"a.tavirna\"\n", 1, 10, "\"rounds\" mora da bude lista putanja do rundi" },
        { "rounds = [\"a.tavirna\", 3]\n", 1, 24, "\"rounds[]\" mora da bude tekst" },
        { "rounds = [\"  \"]\n", 1, 11, "\"rounds[]\" ne sme da bude samo od razmaka" },
        { "rounds = [\"runde\\ribar.tavirna\"]\n", 1, 11, "" }, // \r: written with one backslash
        { tooMany, 1, 10, "kviz moze da ima najvise 100 rundi, a ima ih 101" },
        { "rounds = [\"a\"]\nround = [\"b\"]\n", 2, 1, "nepoznat kljuc \"round\"" },
        { "rounds = [\"a\"]\nteams = \"A\"\n", 2, 9, "\"teams\" mora da bude lista imena timova" },
        { "rounds = [\"a\"]\nteams = []\n", 2, 9, "nije zadat nijedan tim" },
        { "rounds = [\"a\"]\nteams = [\"A\", \"B\", \"A\"]\n", 2, 20, "tim \"A\" je zadat dva puta" },
        { "rounds = [\"a\"]\nteams = [\"A\", \" \"]\n", 2, 15, "ime tima ne sme da bude prazno" },
        { "rounds = [\"a\"]\nteams = [\"A\\tB\"]\n", 2, 10, "ime tima \"A\\x09B\" sadrzi kontrolni znak" },
        { "rounds = [\"a\"]\nteams = [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\"]\n", 2, 9,
            "timova moze da bude najvise 8, a ima ih 9" },
        { "rounds = [\"a\"]\nteams = [\"" + std::string(41, 'x') + "\"]\n", 2, 10,
            "ime tima \"" + std::string(41, 'x') + "\" je duze od 40 znakova" },
        { "rounds = [\"a\"]\nevery_team_every_round = 1\n", 2, 26,
            "\"every_team_every_round\" mora da bude true ili false" },
        // What a round's file refuses, a night's does too.
        { "\xFF\xFErounds", 1, 1, "datoteka je sacuvana kao UTF-16 (\"Unicode\"): sacuvajte je kao UTF-8" },
        { "rounds = [\"a\"\n", 1, 15, "" },
        { std::string(rules::maxNightFileSize + 1, '#'), 0, 0, "datoteka je veca od 64 KiB" },
    };
    for (const auto& c : cases) {
        const auto parsed = rules::parseNight(c.text);
        ASSERT_TRUE(std::holds_alternative<rules::RoundError>(parsed)) << c.text;
        const auto& error = std::get<rules::RoundError>(parsed);
        EXPECT_EQ(error.at.line, c.line) << c.text << ": " << error.message;
        EXPECT_EQ(error.at.column, c.column) << c.text << ": " << error.message;
        if (!c.message.empty()) {
            EXPECT_EQ(error.message, c.message) << c.text;
        }
    }
}

TEST(Night, TypedTeamsAreCheckedAsReadOnes)
{
    EXPECT_EQ(rules::teamsProblem({ u"Plavi", u"Crveni" }), std::nullopt);
    EXPECT_EQ(rules::teamsProblem({ std::u16string(40, u'š') }), std::nullopt);
    // A letter outside the first plane is one character, two UTF-16 units.
    std::u16string faces;
    for (int i = 0; i < 40; ++i)
        faces += u"\U0001F600";
    EXPECT_EQ(rules::teamsProblem({ faces }), std::nullopt);
    EXPECT_EQ(rules::teamsProblem({}), "nije zadat nijedan tim");
}

} // namespace
