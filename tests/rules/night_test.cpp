// A quiz night's turns, totals, winners and the results' spreadsheet; its play, a turn taken back,
// and its state written down.
#include "rules/night.h"

#include "rules/quiz.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using rules::Layer;
using rules::NightPlay;
using rules::NightState;
using rules::Played;
using rules::Turn;
using rules::TurnOrder;
using rules::TurnResult;

// Turn holds a zero-based round and a zero-based team. With RoundPerTeam the team is the round's
// number modulo the count of teams, so round 2 of two teams goes back to team 0. With two rounds
// for three teams the third team gets no turn, which turnsOf allows: refusing such a night is left
// to turnsProblem.
TEST(Night, TurnsFollowTheNightsOrder)
{
    const struct {
        int rounds, teams;
        TurnOrder order;
        // Compared with the order they stand in, so a right set of turns in another order fails.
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
    // The counts are streamed into the message because a mismatch in a loop would otherwise not
    // tell which row it came from.
    for (const auto& c : cases)
        EXPECT_EQ(rules::turnsOf(c.rounds, c.teams, c.order), c.turns) << c.rounds << " rounds, " << c.teams << " teams";
}

// Totals add up points by the team of each turn, and the winners are then found from the totals
// alone, as zero-based team numbers.
TEST(Night, TotalsAndWinnersCountEveryTurnOfATeam)
{
    // Each result is its turn, its points and the layer the guess was made under. A pass has no
    // layer at all, which keeps it apart from a guess when the results are written out.
    const std::vector<TurnResult> results {
        { { 0, 0 }, 100, Layer::Picture4 },
        { { 1, 1 }, 85, Layer::Picture3 },
        { { 2, 0 }, 0, std::nullopt }, // passed
        { { 3, 1 }, 50, Layer::Picture1 },
    };
    // Team 0 has 100 + 0 for its pass, team 1 has 85 + 50 = 135.
    EXPECT_EQ(rules::totalsOf(2, results), (std::vector<int> { 100, 135 }));
    EXPECT_EQ(rules::winnersOf(rules::totalsOf(2, results)), (std::vector<int> { 1 }));
    // A tie names all who share the highest total, in the teams' order.
    EXPECT_EQ(rules::winnersOf({ 100, 60, 100 }), (std::vector<int> { 0, 2 })); // a tie
    EXPECT_EQ(rules::winnersOf({ 50, 100, 60 }), (std::vector<int> { 1 }));
    // With no teams there is no highest total to look for, so the answer must be an empty list and
    // not a failure.
    EXPECT_EQ(rules::winnersOf({}), std::vector<int> {});
    // The list is as long as the count of teams passed in, not as the results suggest, so a team
    // without a result still has its 0 and team numbers can index the totals.
    EXPECT_EQ(rules::totalsOf(3, results), (std::vector<int> { 100, 135, 0 })); // a team that never played
}

TEST(Night, StandingsShareAPlaceForATie)
{
    using rules::Standing;
    // A Standing is the team, its place counted from 1, and its total. Teams with the same total
    // share the place and stay in the teams' order. For totals 0, 185, 85, 0, 85 team 1 is first,
    // teams 2 and 4 are both second, and teams 0 and 3 are fourth, as three teams stand before
    // them.
    const struct {
        const char* what;
        std::vector<int> totals;
        std::vector<Standing> standings;
    } cases[] {
        { "the highest first", { 60, 185, 100 }, { { 1, 1, 185 }, { 2, 2, 100 }, { 0, 3, 60 } } },
        // The next place counts every team before it.
        { "a tie at the top", { 100, 60, 100 }, { { 0, 1, 100 }, { 2, 1, 100 }, { 1, 3, 60 } } },
        { "a tie below", { 0, 185, 85, 0, 85 },
            { { 1, 1, 185 }, { 2, 2, 85 }, { 4, 2, 85 }, { 0, 4, 0 }, { 3, 4, 0 } } },
        { "all alike", { 0, 0, 0 }, { { 0, 1, 0 }, { 1, 1, 0 }, { 2, 1, 0 } } },
        { "one team", { 50 }, { { 0, 1, 50 } } },
        { "none", {}, {} },
    };
    // The vectors are compared whole, so the order of teams within a tie is checked as well as
    // their places.
    for (const auto& c : cases)
        EXPECT_EQ(rules::standingsOf(c.totals), c.standings) << c.what;
}

// The rows are grouped by team and keep the turns' order inside each group, unlike the results
// passed in, where the teams alternate. Rounds passed over follow, then a row with the total of
// each team.
TEST(Night, ResultsAreASpreadsheetsUtf8WithItsMarkTeamByTeam)
{
    // The first name needs bytes beyond ASCII in UTF-8. The second holds both a quote and a comma,
    // so its cell must be quoted and each quote inside it doubled.
    const std::vector<std::u16string> teams { u"Čačak", u"Tim \"A\", drugi" };
    const std::vector<TurnResult> results {
        { { 0, 0 }, 100, Layer::Picture4 },
        { { 1, 1 }, 85, Layer::Picture3 },
        { { 2, 0 }, 0, std::nullopt },
        { { 3, 1 }, 50, Layer::Picture1 },
    };
    // The three leading bytes are the UTF-8 byte order mark. The literals are broken after some
    // hex escapes because an escape takes all the hex digits that follow: \x8C followed by a would
    // be read as one longer number. Rounds are written from 1. The last column is the layer's
    // number less one, so Picture4 gives 3 and Picture1 gives 0, while a pass has a word there
    // instead.
    const std::string expected = "\xEF\xBB\xBF"
                                 "Tim,Runda,Poeni,Pokrivaca pri pogotku\r\n"
                                 "\xC4\x8C" "a\xC4\x8D" "ak,1,100,3\r\n"
                                 "\xC4\x8C" "a\xC4\x8D" "ak,3,0,odustao\r\n"
                                 "\"Tim \"\"A\"\", drugi\",2,85,2\r\n"
                                 "\"Tim \"\"A\"\", drugi\",4,50,0\r\n"
                                 ",5,,preskocena\r\n"
                                 "\xC4\x8C" "a\xC4\x8D" "ak,ukupno,100,\r\n"
                                 "\"Tim \"\"A\"\", drugi\",ukupno,135,\r\n";
    // The last argument lists the rounds passed over, counted from zero: 4 comes out as round 5,
    // with no team and no points.
    EXPECT_EQ(rules::resultsCsv(teams, results, { 4 }), expected);
}

// A team's name is anyone's to type: one that a spreadsheet would take for a formula is written to
// be read as the text it is, quoted as well where it holds a separator.
TEST(Night, ResultsHoldNoFormula)
{
    const struct {
        std::u16string team;
        // The cell as it stands in the file, after both steps: the apostrophe goes before the name
        // first, then the quoting wraps it, so in the HYPERLINK row the apostrophe is inside the
        // outer quotes.
        std::string cell;
    } cases[] {
        { u"=1+1", "'=1+1" },
        { u"+381", "'+381" },
        { u"-2", "'-2" },
        { u"@SUM(1)", "'@SUM(1)" },
        { u"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"" },
        // Only the first character counts.
        { u"Tim =1", "Tim =1" },
        { u"Plavi-Beli", "Plavi-Beli" },
    };
    for (const auto& c : cases) {
        // One team with one pass is the least that puts the name into both kinds of row, a turn's
        // and a total's.
        const std::string csv = rules::resultsCsv({ c.team }, { { { 0, 0 }, 0, std::nullopt } }, {});
        // The line break before the cell ties the match to the start of a row. Without it a name
        // written with something extra before it, such as a needless apostrophe or quote, would
        // still be found.
        EXPECT_NE(csv.find("\r\n" + c.cell + ",1,0,odustao\r\n"), std::string::npos) << csv;
        // The total's row writes the name again, so it needs the same treatment as the turn's row.
        EXPECT_NE(csv.find("\r\n" + c.cell + ",ukupno,0,\r\n"), std::string::npos) << csv;
    }
}

// A board whose layers and score a test sets.
struct Board final : rules::Board {
    // The one thing a test can set here. Layers always read as not visible, and hiding a layer or
    // a question's button does nothing.
    std::u16string score;
    bool isLayerVisible(Layer) const override { return false; }
    void hideLayer(Layer) override { }
    void hideQuestionButton(rules::QuestionButton) override { }
    std::u16string scoreText() const override { return score; }
    // The text is copied into the string, since the view may point at characters that do not
    // outlive the call.
    void setScoreText(std::u16string_view text) override { score = text; }
};

// The points come from the score's text on the board after the guess, except under Picture1, where
// the score is not what counts: 15 on the board still gives 50.
TEST(Night, AGuessCountsWhatItsMessageNamed)
{
    const struct {
        Layer under;
        // What the score reads once the guess has been made. pointsOfGuess must therefore be
        // called after the score is updated and before it is reset for another turn.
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
        // A new board for each row, so no score is carried over from the row before.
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
turn_seconds = 45
)");
    // The streamed message is evaluated only when the assertion fails, so std::get for the error
    // is not reached while the variant holds a night, where it would throw.
    ASSERT_TRUE(std::holds_alternative<rules::NightFile>(parsed)) << std::get<rules::RoundError>(parsed).message;
    const auto& night = std::get<rules::NightFile>(parsed);
    EXPECT_EQ(night.rounds, (std::vector<std::string> { "ribar/ribar.tavirna", "baka.tavirna-paket" }));
    // roundsAt runs parallel to rounds and keeps where each path was written, so that a later
    // problem with a round can name its place. Lines and columns count from 1.
    EXPECT_EQ(night.roundsAt[1].line, 2);
    // The column is that of the opening quote: the text up to the bracket takes 10 columns, the
    // first path with its quotes 11 to 31, the comma and the space 32 and 33.
    EXPECT_EQ(night.roundsAt[1].column, 34);
    EXPECT_EQ(night.teams, (std::vector<std::u16string> { u"Plavi", u"Čačak" }));
    EXPECT_EQ(night.order, TurnOrder::EveryTeamEveryRound);
    EXPECT_EQ(night.wrongGuess, rules::WrongGuess::CostsACover);
    EXPECT_EQ(night.turnSeconds, 45);

    // Rounds alone: teams are typed at the start, and a wrong guess is free.
    const auto plain = std::get<rules::NightFile>(rules::parseNight("rounds = [\"a.tavirna\"]\n"));
    // A missing list of teams is allowed and leaves teams empty, while a list written as empty is
    // refused, as the table of bad files shows.
    EXPECT_TRUE(plain.teams.empty());
    EXPECT_EQ(plain.order, TurnOrder::RoundPerTeam);
    EXPECT_EQ(plain.wrongGuess, rules::WrongGuess::Free);
    // 0 stands for no time limit and is also what a file gets that does not mention turn_seconds.
    EXPECT_EQ(plain.turnSeconds, 0);
    // Both ends of the range are accepted: 0 written out reads the same as the key left out, and
    // the largest value is itself still allowed.
    for (const int seconds : { 0, 1, rules::maxTurnSeconds }) {
        const auto timed = rules::parseNight("rounds = [\"a.tavirna\"]\nturn_seconds = " + std::to_string(seconds) + '\n');
        EXPECT_EQ(std::get<rules::NightFile>(timed).turnSeconds, seconds);
    }
}

// nightText and parseNight must undo each other. A change to how one of them quotes or names a key
// has to be matched in the other, or saved nights stop opening.
TEST(Night, AWrittenNightReadsBackAsItWas)
{
    // Names that TOML must escape, a team's quote and backslash, and each option on and off.
    const std::vector<rules::NightFile> nights {
        { { "01 Tesla.tavirna-paket", "a \"b\"\\c.tavirna-paket" }, {}, { u"Plavi", u"Čačak \"B\" \\ 2" },
            TurnOrder::EveryTeamEveryRound, rules::WrongGuess::CostsACover, rules::maxTurnSeconds },
        { { "x.tavirna-paket" }, {}, {}, TurnOrder::RoundPerTeam, rules::WrongGuess::Free, 0 },
    };
    for (const rules::NightFile& night : nights) {
        // The text is streamed into the failures below, so a mismatch shows what was written as
        // well as what was read.
        const std::string text = rules::nightText(night);
        const auto parsed = rules::parseNight(text);
        ASSERT_TRUE(std::holds_alternative<rules::NightFile>(parsed)) << text << std::get<rules::RoundError>(parsed).message;
        const auto& read = std::get<rules::NightFile>(parsed);
        // The fields are compared one by one and roundsAt is left out: these nights are built by
        // hand with no places, while parsing fills in where each path stands in the text.
        EXPECT_EQ(read.rounds, night.rounds) << text;
        EXPECT_EQ(read.teams, night.teams) << text;
        EXPECT_EQ(read.order, night.order) << text;
        EXPECT_EQ(read.wrongGuess, night.wrongGuess) << text;
        EXPECT_EQ(read.turnSeconds, night.turnSeconds) << text;
    }
}

// A refusal is a message with the place it speaks of. For a bad value that is the start of the
// value, for an unknown key the key itself, and for a missing key the start of the file.
TEST(Night, ABadFileIsRefusedWithItsPlace)
{
    // The loop runs to the limit inclusive, so the list has one path too many, 101 where 100 are
    // allowed. The comma after the last path is no error in itself, as TOML allows one at the end
    // of an array.
    std::string tooMany = "rounds = [";
    for (int i = 0; i <= rules::maxNightRounds; ++i)
        tooMany += "\"r.tavirna\",";
    tooMany += "]\n";
    const struct {
        std::string text;
        // Counted from 1, with 0, 0 for a refusal that has no place, as for a file over the size
        // limit. The integer too large for TOML is refused just past its last digit: its 20 digits
        // take columns 16 to 35, so the place is 36.
        int line, column;
        // Left empty where only the refusal and its place are pinned, as for most of the bad
        // turn_seconds values.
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
        { "rounds = [\"a\"]\nteams = [\"Orlovi\", \"orlovi\"]\n", 2, 20, "tim \"orlovi\" je zadat dva puta" },
        { "rounds = [\"a\"]\nteams = [\"A\", \" \"]\n", 2, 15, "ime tima ne sme da bude prazno" },
        { "rounds = [\"a\"]\nteams = [\"A\\tB\"]\n", 2, 10, "ime tima \"A\\x09B\" sadrzi kontrolni znak" },
        { "rounds = [\"a\"]\nteams = [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\"]\n", 2, 9,
            "timova moze da bude najvise 8, a ima ih 9" },
        { "rounds = [\"a\"]\nteams = [\"" + std::string(41, 'x') + "\"]\n", 2, 10,
            "ime tima \"" + std::string(41, 'x') + "\" je duze od 40 znakova" },
        // Teams taking the rounds in turn, some of them would never play.
        { "rounds = [\"a\", \"b\"]\nteams = [\"1\", \"2\", \"3\", \"4\", \"5\"]\n", 2, 9,
            "kviz ima 2 runde za 5 timova, a svaki tim mora da igra bar jednom: dodajte runde ili ukljucite "
            "every_team_every_round = true" },
        { "teams = [\"A\", \"B\"]\nevery_team_every_round = false\nrounds = [\"a\"]\n", 1, 9,
            "kviz ima 1 rundu za 2 tima, a svaki tim mora da igra bar jednom: dodajte runde ili ukljucite "
            "every_team_every_round = true" },
        { "rounds = [\"a\"]\nevery_team_every_round = 1\n", 2, 26,
            "\"every_team_every_round\" mora da bude true ili false" },
        { "rounds = [\"a\"]\nturn_seconds = -1\n", 2, 16,
            "\"turn_seconds\" mora da bude ceo broj sekundi od 0 (bez vremena) do 3600" },
        { "rounds = [\"a\"]\nturn_seconds = 3601\n", 2, 16, "" },
        { "rounds = [\"a\"]\nturn_seconds = 1.5\n", 2, 16, "" },
        { "rounds = [\"a\"]\nturn_seconds = 60.0\n", 2, 16, "" },
        { "rounds = [\"a\"]\nturn_seconds = \"60\"\n", 2, 16, "" },
        { "rounds = [\"a\"]\nturn_seconds = true\n", 2, 16, "" },
        { "rounds = [\"a\"]\nturn_seconds = 99999999999999999999\n", 2, 36, "" }, // beyond any integer TOML has
        // What a round's file refuses, a night's does too.
        { "\xFF\xFErounds", 1, 1, "datoteka je sacuvana kao UTF-16 (\"Unicode\"): sacuvajte je kao UTF-8" },
        { "rounds = [\"a\"\n", 1, 15, "" },
        { std::string(rules::maxNightFileSize + 1, '#'), 0, 0, "datoteka je veca od 64 kB" },
    };
    for (const auto& c : cases) {
        const auto parsed = rules::parseNight(c.text);
        // ASSERT ends the whole test at the first text wrongly accepted, because reading the error
        // from a variant that holds a night would throw.
        ASSERT_TRUE(std::holds_alternative<rules::RoundError>(parsed)) << c.text;
        const auto& error = std::get<rules::RoundError>(parsed);
        EXPECT_EQ(error.at.line, c.line) << c.text << ": " << error.message;
        EXPECT_EQ(error.at.column, c.column) << c.text << ": " << error.message;
        // Skipped for the rows without a message, since an empty string would otherwise be
        // compared with the real one and fail.
        if (!c.message.empty()) {
            EXPECT_EQ(error.message, c.message) << c.text;
        }
    }
}

// teamsProblem gives no value when the names are fine, otherwise the message to show. The wording
// matches what parseNight reports for the same fault in a file, here without a place.
TEST(Night, TypedTeamsAreCheckedAsReadOnes)
{
    EXPECT_EQ(rules::teamsProblem({ u"Plavi", u"Crveni" }), std::nullopt);
    // Exactly 40 characters is still allowed. Each š takes two bytes in UTF-8, so a limit counted
    // in bytes would refuse this name.
    EXPECT_EQ(rules::teamsProblem({ std::u16string(40, u'š') }), std::nullopt);
    // A letter outside the first plane is one character, two UTF-16 units.
    std::u16string faces;
    // 40 of these make 80 UTF-16 units, so the length has to be counted in characters and not
    // taken from the string's size().
    for (int i = 0; i < 40; ++i)
        faces += u"\U0001F600";
    EXPECT_EQ(rules::teamsProblem({ faces }), std::nullopt);
    // An empty list is a problem even though a night's file may leave its teams out: by the time
    // teams are typed there must be at least one.
    EXPECT_EQ(rules::teamsProblem({}), "nije zadat nijedan tim");
    // One team to a room whatever its case, in either script.
    EXPECT_EQ(rules::teamsProblem({ u"ČAČAK", u"Lj", u"čačak" }), "tim \"\xC4\x8D" "a\xC4\x8D" "ak\" je zadat dva puta");
    // The name quoted is the later one, in the case it was typed, which is the one to change. The
    // bytes are the UTF-8 of the small letters.
    EXPECT_EQ(rules::teamsProblem({ u"ОРЛОВИ", u"орлови" }), "tim \"\xD0\xBE\xD1\x80\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB8\" je zadat dva puta");
    // A bidirectional control would turn the winners' line around: refused, and quoted as an escape.
    EXPECT_EQ(rules::teamsProblem({ u"Plavi\u202E" u"ivalP" }), "ime tima \"Plavi\\u202eivalP\" sadrzi kontrolni znak");
    // The letter after the four hex digits is the name's own B, not part of the escape.
    EXPECT_EQ(rules::teamsProblem({ u"A\u2066B" }), "ime tima \"A\\u2066B\" sadrzi kontrolni znak");
}

// A night refuses only what would leave a team without a turn, in the counts' own Serbian.
TEST(Night, EveryTeamHasATurn)
{
    using rules::TeamsFrom;
    const struct {
        int rounds, teams;
        TurnOrder order;
        // Decides the advice at the end of the message: typed teams are told how many they may be
        // at most, while a file's author is told to add rounds or to turn on
        // every_team_every_round.
        TeamsFrom from;
        // No value where every team gets a turn. The words for rounds and teams change with their
        // number, 1 tim, 2 tima, 5 timova, so the rows cover each of those forms.
        std::optional<std::string> problem;
    } cases[] {
        { 2, 5, TurnOrder::RoundPerTeam, TeamsFrom::Typed,
            "kviz ima 2 runde za 5 timova, a svaki tim mora da igra bar jednom: upisite najvise 2 tima" },
        { 1, 8, TurnOrder::RoundPerTeam, TeamsFrom::Typed,
            "kviz ima 1 rundu za 8 timova, a svaki tim mora da igra bar jednom: upisite najvise 1 tim" },
        { 5, 7, TurnOrder::RoundPerTeam, TeamsFrom::Typed,
            "kviz ima 5 rundi za 7 timova, a svaki tim mora da igra bar jednom: upisite najvise 5 timova" },
        { 3, 4, TurnOrder::RoundPerTeam, TeamsFrom::File,
            "kviz ima 3 runde za 4 tima, a svaki tim mora da igra bar jednom: dodajte runde ili ukljucite "
            "every_team_every_round = true" },
        { 2, 2, TurnOrder::RoundPerTeam, TeamsFrom::File, std::nullopt },
        { 1, 8, TurnOrder::EveryTeamEveryRound, TeamsFrom::File, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::turnsProblem(c.rounds, c.teams, c.order, c.from), c.problem) << c.rounds << " rounds, " << c.teams << " teams";

    // What the rule lets through, the turns bear out: every team plays, in every night it passes.
    for (const TurnOrder order : { TurnOrder::RoundPerTeam, TurnOrder::EveryTeamEveryRound })
        for (int rounds = 1; rounds <= rules::maxNightRounds; ++rounds)
            for (int teams = 1; teams <= rules::maxTeams; ++teams) {
                // One flag a team, set by each turn it gets. For 2 rounds and 5 teams in turn,
                // flags 0 and 1 are set and 2 to 4 stay false, so turnsProblem has to object.
                std::vector<bool> plays(std::size_t(teams), false);
                for (const Turn& turn : rules::turnsOf(rounds, teams, order))
                    plays[std::size_t(turn.team)] = true;
                const bool everyTeam = std::find(plays.begin(), plays.end(), false) == plays.end();
                // An equality, so it fails both when a night that leaves a team out is let through
                // and when one that gives every team a turn is refused. TeamsFrom changes the
                // advice, so checking one value of it is enough for whether there is a problem.
                EXPECT_EQ(!rules::turnsProblem(rounds, teams, order, TeamsFrom::File), everyTeam)
                    << rounds << " rounds, " << teams << " teams, order " << int(order);
            }
}

// How the window ends turns, as a test writes them.
Played guessed(Layer under, int points) { return { Played::Guessed, points, under }; }
// Without a guess the layer means nothing, but it still has to be Picture4 and the points 0:
// resume refuses a pass written any other way, and states are compared with these values in them.
const Played pass { Played::Passed, 0, Layer::Picture4 };
const Played passedOver { Played::PassedOver, 0, Layer::Picture4 };

// Takes the turns through the same calls as a night in play, so the state under test is built by
// NightPlay itself and not set directly. Played stores the points before the layer while guessed()
// takes the layer first.
void play(NightPlay& night, const std::vector<Played>& turns)
{
    for (const Played& turn : turns) {
        if (turn.kind == Played::Guessed)
            night.guessed(turn.guessedUnder, turn.points);
        else if (turn.kind == Played::Passed)
            night.passed();
        else
            night.passOver();
    }
}

// Brings a night to the point where a test starts. It does not check that the turns fit, and turns
// beyond the night's end are dropped without notice, so a row with too many would test an ended
// night.
NightPlay played(int rounds, int teams, TurnOrder order, const std::vector<Played>& turns)
{
    NightPlay night(rounds, teams, order);
    play(night, turns);
    return night;
}

// Results as "round/team:points@layer", a pass without the layer, for a table to name them.
std::string shown(const std::vector<TurnResult>& results)
{
    // Rounds and teams stay zero-based. A guess of 100 under Picture4 by the first team followed
    // by a pass of the second reads 0/0:100@4 1/1:0 where teams take the rounds in turn.
    std::string text;
    for (const TurnResult& result : results) {
        text += text.empty() ? "" : " ";
        text += std::to_string(result.turn.round) + '/' + std::to_string(result.turn.team) + ':'
            + std::to_string(result.points);
        // Absent for a pass, so a pass and a guess stay distinct even if their points were the
        // same.
        if (result.guessedUnder)
            text += '@' + std::to_string(int(*result.guessedUnder));
    }
    return text;
}

// Each row plays a whole night and checks what is derived from it. A round passed over uses no
// team's turn: of three teams, when round 1 is passed over, team 1 plays round 2 instead, and team
// 2 is left without one.
TEST(NightPlay, ANightIsPlayedToItsEndInEitherOrder)
{
    const struct {
        const char* what;
        int rounds, teams;
        TurnOrder order;
        std::vector<Played> turns;
        std::string results;
        std::vector<int> totals, winners;
        // Zero-based rounds, not turns: where every team plays each round, one entry stands for
        // the whole round. The default values let the rows without a round passed over end after
        // the winners.
        std::vector<int> passedOver = {};
        // True where the night is over and not one round was played. One pass is enough to make it
        // false, as a pass is a turn played.
        bool refused = false;
    } cases[] {
        { "teams take the rounds in turn", 3, 2, TurnOrder::RoundPerTeam,
            { guessed(Layer::Picture4, 100), pass, guessed(Layer::Picture3, 85) }, "0/0:100@4 1/1:0 2/0:85@3",
            { 185, 0 }, { 0 } },
        // 110: the lower covers' questions answered first, the uppermost cover still on.
        { "every team plays every round", 2, 3, TurnOrder::EveryTeamEveryRound,
            { guessed(Layer::Picture4, 110), pass, guessed(Layer::Picture2, 70), guessed(Layer::Picture1, 50), pass,
                guessed(Layer::Picture3, 80) },
            "0/0:110@4 0/1:0 0/2:70@2 1/0:50@1 1/1:0 1/2:80@3", { 160, 0, 150 }, { 0 } },
        // The team whose turn it was plays the next round: no team loses its turn to it.
        { "a round passed over leaves no result", 3, 3, TurnOrder::RoundPerTeam,
            { guessed(Layer::Picture4, 100), passedOver, guessed(Layer::Picture2, 60) }, "0/0:100@4 2/1:60@2",
            { 100, 60, 0 }, { 0 }, { 1 } },
        { "rounds passed over one after another", 4, 2, TurnOrder::RoundPerTeam,
            { passedOver, passedOver, guessed(Layer::Picture1, 50), pass }, "2/0:50@1 3/1:0", { 50, 0 }, { 0 },
            { 0, 1 } },
        { "a round passed over for every team at once", 3, 2, TurnOrder::EveryTeamEveryRound,
            { guessed(Layer::Picture3, 85), pass, passedOver, guessed(Layer::Picture1, 50),
                guessed(Layer::Picture4, 100) },
            "0/0:85@3 0/1:0 2/0:50@1 2/1:100@4", { 135, 100 }, { 0 }, { 1 } },
        { "the last round passed over ends the night", 2, 3, TurnOrder::EveryTeamEveryRound,
            { pass, pass, guessed(Layer::Picture2, 60), passedOver }, "0/0:0 0/1:0 0/2:60@2", { 0, 0, 60 }, { 2 },
            { 1 } },
        { "two teams tie", 4, 2, TurnOrder::RoundPerTeam,
            { guessed(Layer::Picture4, 100), guessed(Layer::Picture3, 85), guessed(Layer::Picture3, 85),
                guessed(Layer::Picture4, 100) },
            "0/0:100@4 1/1:85@3 2/0:85@3 3/1:100@4", { 185, 185 }, { 0, 1 } },
        { "three of four tie, not side by side", 1, 4, TurnOrder::EveryTeamEveryRound,
            { guessed(Layer::Picture2, 60), guessed(Layer::Picture2, 60), pass, guessed(Layer::Picture2, 60) },
            "0/0:60@2 0/1:60@2 0/2:0 0/3:60@2", { 60, 60, 0, 60 }, { 0, 1, 3 } },
        { "no team scores: all share nothing", 2, 2, TurnOrder::RoundPerTeam, { pass, passedOver }, "0/0:0",
            { 0, 0 }, { 0, 1 }, { 1 } },
        // No round could be played: no team played, so none won.
        { "every round passed over is refused", 2, 2, TurnOrder::RoundPerTeam, { passedOver, passedOver }, "",
            { 0, 0 }, {}, { 0, 1 }, true },
        { "every round passed over, every team playing each", 3, 3, TurnOrder::EveryTeamEveryRound,
            { passedOver, passedOver, passedOver }, "", { 0, 0, 0 }, {}, { 0, 1, 2 }, true },
        { "its one round passed over", 1, 4, TurnOrder::EveryTeamEveryRound, { passedOver }, "", { 0, 0, 0, 0 }, {},
            { 0 }, true },
        { "one round played among those passed over is played", 3, 2, TurnOrder::RoundPerTeam,
            { passedOver, pass, passedOver }, "1/0:0", { 0, 0 }, { 0, 1 }, { 0, 2 } },
    };
    for (const auto& c : cases) {
        // Adds the row's name to each failure in this pass of the loop, which the checks below do
        // not name themselves.
        SCOPED_TRACE(c.what);
        NightPlay night(c.rounds, c.teams, c.order);
        for (const Played& turn : c.turns) {
            // Asked before each turn, and the turns are played one at a time for it: together with
            // the check after the loop this pins the end to exactly the last turn listed, neither
            // earlier nor later.
            ASSERT_FALSE(night.over());
            play(night, { turn });
        }
        EXPECT_TRUE(night.over());
        EXPECT_EQ(shown(night.results()), c.results);
        EXPECT_EQ(night.totals(), c.totals);
        // A refused night has no winners although its totals are all 0, whereas a night played
        // without a point has every team as a winner. So the winners cannot be worked out from the
        // totals alone.
        EXPECT_EQ(night.winners(), c.winners);
        EXPECT_EQ(night.passedOver(), c.passedOver);
        EXPECT_EQ(night.refused(), c.refused);

        // A turn ended once the night is over counts nothing.
        const NightState ended = night.state();
        // All three ways of ending a turn are tried, as each must check on its own that the night
        // is still on.
        play(night, { guessed(Layer::Picture4, 100), pass, passedOver });
        EXPECT_EQ(night.state(), ended);
    }
}

// refused() needs both that the night is over and that nothing was played. Here two of three
// rounds are passed over and the third may still be played.
TEST(NightPlay, ANightNotOverIsNotRefusedWhateverItPassedOver)
{
    NightPlay night = played(3, 2, TurnOrder::RoundPerTeam, { passedOver, passedOver });
    EXPECT_FALSE(night.over());
    EXPECT_FALSE(night.refused());
    // A night just begun has no results either, so an empty list of them must not be enough to
    // refuse it.
    EXPECT_FALSE(NightPlay(2, 2, TurnOrder::RoundPerTeam).refused());
}

// One line for the whole night, with the reason of its first round. A single round has its own
// wording without a count.
TEST(NightPlay, ANightWithNoRoundToPlayIsRefusedInOneLine)
{
    const struct {
        int rounds;
        // Put into the message as given, except that control characters are escaped so that the
        // message stays one line.
        const char* reason;
        const char* line;
    } cases[] {
        { 1, "a.tavirna: nema fotografije", "jedina runda kviza ne moze da se igra (a.tavirna: nema fotografije)" },
        { 2, "ribar/ribar.tavirna: to nije paket runde",
            "nijedna od 2 runde kviza ne moze da se igra (prva: ribar/ribar.tavirna: to nije paket runde)" },
        { 5, "x", "nijedna od 5 rundi kviza ne moze da se igra (prva: x)" },
        { 21, "x", "nijedna od 21 runde kviza ne moze da se igra (prva: x)" },
        // A reason that would break the line is quoted as escapes.
        { 2, "a\nb", "nijedna od 2 runde kviza ne moze da se igra (prva: a\\nb)" },
    };
    // The counts are chosen for the Serbian forms: 2 and 21 take runde while 5 takes rundi, so the
    // form does not simply change above some number.
    for (const auto& c : cases)
        EXPECT_EQ(rules::noRoundPlayable(c.rounds, c.reason), c.line) << c.rounds;
}

// One undo goes back to the last guess or pass and drops it along with the rounds passed over
// since. Stopping at a round passed over would leave the room at a round that cannot be played.
// After a guess and two rounds passed over, one undo therefore empties the night.
TEST(NightPlay, UndoTakesBackTheLastTurnPlayedAndTheTurnsPassedOverAfterIt)
{
    const Played hundred = guessed(Layer::Picture4, 100);
    const struct {
        const char* what;
        TurnOrder order;
        std::vector<Played> turns;
        // What undo() returns: false when there is no guess or pass to take back, and then the
        // state stays as it was, with its rounds passed over.
        bool undone;
        std::vector<Played> left;
        // Where a round was passed over before the turn taken back, it stays passed over: after
        // one such round and a guess, undo leads to round 1 with team 0, since passing over did
        // not use up that team's turn.
        Turn current; // played again
    } cases[] {
        // Three rounds of two teams, or two rounds each played by both.
        { "at the start", TurnOrder::RoundPerTeam, {}, false, {}, { 0, 0 } },
        { "after a pass", TurnOrder::RoundPerTeam, { hundred, pass }, true, { hundred }, { 1, 1 } },
        { "across turns passed over", TurnOrder::RoundPerTeam, { hundred, passedOver, passedOver }, true, {},
            { 0, 0 } },
        { "a pass before turns passed over", TurnOrder::EveryTeamEveryRound,
            { pass, guessed(Layer::Picture3, 85), passedOver }, true, { pass }, { 0, 1 } },
        { "a round passed over before it stays", TurnOrder::RoundPerTeam, { passedOver, hundred }, true,
            { passedOver }, { 1, 0 } },
        { "nothing but turns passed over", TurnOrder::RoundPerTeam, { passedOver, passedOver }, false,
            { passedOver, passedOver }, { 2, 0 } },
        { "after the end", TurnOrder::RoundPerTeam, { hundred, pass, guessed(Layer::Picture2, 70) }, true,
            { hundred, pass }, { 2, 0 } },
        { "after an end passed over", TurnOrder::EveryTeamEveryRound, { hundred, pass, passedOver }, true,
            { hundred }, { 0, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Three rounds in the one order and two in the other let the rows named as after the end
        // really reach it.
        NightPlay night = played(c.order == TurnOrder::RoundPerTeam ? 3 : 2, 2, c.order, c.turns);
        EXPECT_EQ(night.undo(), c.undone);
        EXPECT_EQ(night.state().played, c.left);
        // After a successful undo the night is on again even if it had ended. This must hold
        // before current() is asked, which needs a turn still to be played.
        ASSERT_FALSE(night.over());
        EXPECT_EQ(night.current(), c.current);
    }

    // Taken back to the start, turn by turn, and played again to the same end.
    const std::vector<Played> turns { hundred, pass, passedOver, guessed(Layer::Picture1, 50) };
    // The turns fall on round 0 for both teams, then round 1 is passed over, then the first team
    // plays round 2.
    NightPlay night = played(3, 2, TurnOrder::EveryTeamEveryRound, turns);
    const NightState ended = night.state();
    int undone = 0;
    // Ends by itself, since undo() returns false once no guess or pass is left.
    while (night.undo())
        ++undone;
    // Three for four entries: the guess goes alone, the second undo takes the pass together with
    // the round passed over after it, and the third takes the first guess.
    EXPECT_EQ(undone, 3);
    EXPECT_TRUE(night.state().played.empty());
    play(night, turns);
    // The same turns give an equal state, so undo must leave nothing behind that a new night would
    // not have.
    EXPECT_EQ(night.state(), ended);
}

// Tells which round to get ready while the current one is being played. It is a round number, and
// there is none when the turns left all play the current round or the night is over.
TEST(NightPlay, TheNextOtherRoundIsTheFirstTurnOnThatPlaysAnother)
{
    const struct {
        int rounds, teams;
        TurnOrder order;
        // How many turns are passed before asking. Where both teams play each round, after 1 the
        // second team is at round 0 and the next is 1. After 2 round 1 is current and the next is
        // 2. After 4 the last round is current and there is none.
        int played;
        std::optional<int> next;
    } cases[] {
        { 3, 2, TurnOrder::RoundPerTeam, 0, 1 },
        { 3, 2, TurnOrder::RoundPerTeam, 1, 2 },
        { 3, 2, TurnOrder::RoundPerTeam, 2, std::nullopt }, // the last round
        { 3, 2, TurnOrder::RoundPerTeam, 3, std::nullopt }, // over
        { 1, 1, TurnOrder::RoundPerTeam, 0, std::nullopt },
        // The same round for every team: the next one is opened ahead from its first team's turn on.
        { 3, 2, TurnOrder::EveryTeamEveryRound, 0, 1 },
        { 3, 2, TurnOrder::EveryTeamEveryRound, 1, 1 },
        { 3, 2, TurnOrder::EveryTeamEveryRound, 2, 2 },
        { 3, 2, TurnOrder::EveryTeamEveryRound, 4, std::nullopt },
        { 3, 2, TurnOrder::EveryTeamEveryRound, 5, std::nullopt },
        { 3, 2, TurnOrder::EveryTeamEveryRound, 6, std::nullopt },
        { 1, 3, TurnOrder::EveryTeamEveryRound, 0, std::nullopt },
    };
    for (const auto& c : cases) {
        // A vector of that many copies of a pass. Parentheses are needed here, because braces
        // would be read as a list of elements.
        NightPlay night = played(c.rounds, c.teams, c.order, std::vector<Played>(std::size_t(c.played), pass));
        EXPECT_EQ(night.nextOtherRound(), c.next)
            << c.rounds << " rounds, " << c.teams << " teams, order " << int(c.order) << ", " << c.played << " played";
    }
}

// Where every team plays a round, only its last team's turn lets the room see the answer.
TEST(NightPlay, TheLastTurnOfARoundIsItsLastTeamsWhereEveryTeamPlaysIt)
{
    const struct {
        TurnOrder order;
        // Three rounds of three teams. With a round passed over and two passes, the third team is
        // at round 1, which is its last turn. After three passes the first team is at round 1, so
        // the answer is false again.
        std::vector<Played> turns;
        bool last;
    } cases[] {
        { TurnOrder::RoundPerTeam, {}, true },
        { TurnOrder::RoundPerTeam, { pass }, true },
        { TurnOrder::EveryTeamEveryRound, {}, false },
        { TurnOrder::EveryTeamEveryRound, { pass }, false },
        { TurnOrder::EveryTeamEveryRound, { pass, pass }, true },
        { TurnOrder::EveryTeamEveryRound, { pass, pass, pass }, false },
        { TurnOrder::EveryTeamEveryRound, { passedOver, pass, pass }, true },
    };
    for (const auto& c : cases) {
        // Asked about the turn now to be played, not the one just ended.
        const NightPlay night = played(3, 3, c.order, c.turns);
        EXPECT_EQ(night.lastOfItsRound(), c.last) << int(c.order) << ", " << c.turns.size() << " played";
    }
}

TEST(NightPlay, ANightIsClampedIntoItsBounds)
{
    // No rounds and no teams become one of each, so a new night always has a current turn and a
    // single pass ends it. resume() treats the same counts differently and refuses them.
    NightPlay least(0, 0, TurnOrder::RoundPerTeam);
    EXPECT_EQ(least.current(), (Turn { 0, 0 }));
    least.passed();
    EXPECT_TRUE(least.over());
    // One beyond each limit is brought back to the limit, for the rounds and the teams separately.
    const NightPlay most(rules::maxNightRounds + 1, rules::maxTeams + 1, TurnOrder::EveryTeamEveryRound);
    EXPECT_EQ(most.state().rounds, rules::maxNightRounds);
    EXPECT_EQ(most.state().teams, rules::maxTeams);
}

// The largest night, every turn a guess of the most points.
NightState largest()
{
    // As many turns as rounds times teams, so the night is over. Tests of the written text use it
    // as the longest case, which works only as long as resume() accepts these points under this
    // layer.
    return { rules::maxNightRounds, rules::maxTeams, TurnOrder::EveryTeamEveryRound,
        std::vector<Played>(std::size_t(rules::maxNightRounds * rules::maxTeams), guessed(Layer::Picture4, 115)) };
}

// Covers a night not begun, one that ended, one in the middle and the longest. Each must give back
// the very state it was resumed from, including the rounds passed over.
TEST(NightPlay, ResumeTakesEveryStateANightCanBeIn)
{
    const NightState cases[] {
        { 1, 1, TurnOrder::RoundPerTeam, {} },
        { 3, 2, TurnOrder::RoundPerTeam, { pass, passedOver, guessed(Layer::Picture1, 50) } }, // over
        { 2, 2, TurnOrder::EveryTeamEveryRound,
            { guessed(Layer::Picture4, 100), guessed(Layer::Picture3, 95), guessed(Layer::Picture2, 60) } },
        largest(),
    };
    for (const NightState& state : cases) {
        const auto night = NightPlay::resume(state);
        // Checked before the night is used, as resume() gives an empty optional for a state it
        // refuses.
        ASSERT_TRUE(night) << state.rounds << " rounds, " << state.played.size() << " played";
        EXPECT_EQ(night->state(), state);
    }
    // It plays on where it stood.
    auto night = NightPlay::resume(cases[2]);
    // Three turns are behind it in a night of two rounds and two teams, so the second team is to
    // play the second round.
    EXPECT_EQ(night->current(), (Turn { 1, 1 }));
    night->passed();
    EXPECT_TRUE(night->over());
    // Team 0 has 100 + 60 and team 1 has 95 + 0 from the pass just made, so turns from before and
    // after resuming are added up together.
    EXPECT_EQ(night->totals(), (std::vector<int> { 160, 95 }));
}

// resume() has to play the turns through to judge them, as counting is not enough. With two rounds
// of three teams there could be six turns, yet after both rounds are passed over a third entry has
// no turn to belong to.
TEST(NightPlay, ResumeRefusesAStateNoNightCanBeIn)
{
    // Fixes the night at three rounds for two teams taking turns, so the rows using it differ in
    // nothing but their turns, of which there can be three.
    const auto night = [](std::vector<Played> played) {
        return NightState { 3, 2, TurnOrder::RoundPerTeam, std::move(played) };
    };
    const struct {
        const char* what;
        // The casts make values outside the enumerators, such as an order of 2 or a kind of 3,
        // which a state put together from numbers could hold. The guesses are refused by layer and
        // points taken together: 100 is fine under Picture4 but too much under Picture3.
        NightState state;
    } cases[] {
        { "no rounds", { 0, 2, TurnOrder::RoundPerTeam, {} } },
        { "rounds below none", { -1, 2, TurnOrder::RoundPerTeam, {} } },
        { "more rounds than a night has", { rules::maxNightRounds + 1, 2, TurnOrder::RoundPerTeam, {} } },
        { "no teams", { 3, 0, TurnOrder::RoundPerTeam, {} } },
        { "more teams than a night has", { 3, rules::maxTeams + 1, TurnOrder::RoundPerTeam, {} } },
        { "no order", { 3, 2, TurnOrder(2), {} } },
        { "more turns than the night has", night({ pass, pass, pass, pass }) },
        { "more turns than every team every round has", { 1, 2, TurnOrder::EveryTeamEveryRound, { pass, pass, pass } } },
        { "a turn after the last round passed over", night({ pass, pass, passedOver, pass }) },
        { "a turn after every round passed over", { 2, 3, TurnOrder::EveryTeamEveryRound, { passedOver, passedOver, pass } } },
        { "the fixed message names 50", night({ guessed(Layer::Picture1, 100) }) },
        { "less than the reward", night({ guessed(Layer::Picture4, 95) }) },
        { "no points at all", night({ guessed(Layer::Picture4, 0) }) },
        { "more than every question", night({ guessed(Layer::Picture3, 100) }) },
        { "not a question's points", night({ guessed(Layer::Picture2, 62) }) },
        { "under no layer", night({ guessed(Layer(0), 50) }) },
        { "over every layer", night({ guessed(Layer(5), 100) }) },
        { "a pass with points", night({ { Played::Passed, 5, Layer::Picture4 } }) },
        { "a pass with a layer", night({ { Played::Passed, 0, Layer::Picture2 } }) },
        { "a turn passed over with points", night({ { Played::PassedOver, 100, Layer::Picture4 } }) },
        { "no kind of end", night({ { Played::Kind(3), 0, Layer::Picture4 } }) },
        { "a bad turn after good ones", night({ guessed(Layer::Picture4, 100), pass, { Played::Passed, 5, Layer::Picture4 } }) },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(NightPlay::resume(c.state)) << c.what;
}

// A night halfway through, and its text.
const NightState halfway { 3, 2, TurnOrder::EveryTeamEveryRound, { guessed(Layer::Picture3, 85), pass, passedOver } };
// The count after played is of the lines that follow it. A guess is written as its layer's number
// and then its points, so 3 85 is 85 under Picture3. Each line ends with a line feed, the last one
// too, and the tests of malformed texts depend on the exact words here.
const std::string halfwayText = "tavirna-night-state 2\n"
                                "rounds 3\n"
                                "teams 2\n"
                                "order every-team-every-round\n"
                                "played 3\n"
                                "guessed 3 85\n"
                                "passed\n"
                                "passed-over\n";

// Both directions are compared with one fixed text. Writing and reading back alone would not
// notice a change of format made on both sides, which would make nights already saved unreadable.
TEST(NightState, TheTextNamesItsFormatAndATurnALine)
{
    EXPECT_EQ(rules::nightStateText(halfway), halfwayText);
    EXPECT_EQ(rules::parseNightState(halfwayText), halfway);
}

// The first version passed over a turn, not a round: a night kept by it, halfway, still goes on,
// unless it passed a turn over, which it counted otherwise.
TEST(NightState, AStateOfTheFirstVersionIsReadWhereItPassedNothingOver)
{
    // The same night as the newer text up to the pass, with the older number in its first line.
    const std::string first = "tavirna-night-state 1\n"
                              "rounds 3\n"
                              "teams 2\n"
                              "order every-team-every-round\n"
                              "played 2\n"
                              "guessed 3 85\n"
                              "passed\n";
    EXPECT_EQ(rules::parseNightState(first), (NightState { 3, 2, TurnOrder::EveryTeamEveryRound, { guessed(Layer::Picture3, 85), pass } }));
    // Kept without its first line so that the same body can be tried under both versions, which
    // shows that the version alone decides.
    const std::string passingOver = "rounds 3\n"
                                    "teams 2\n"
                                    "order every-team-every-round\n"
                                    "played 1\n"
                                    "passed-over\n";
    EXPECT_FALSE(rules::parseNightState("tavirna-night-state 1\n" + passingOver));
    // Guards the check above: if the body had a mistake in it, version 1 would be refused for the
    // wrong reason and nobody would notice.
    EXPECT_TRUE(rules::parseNightState("tavirna-night-state 2\n" + passingOver));
}

TEST(NightState, ANightWrittenDownResumesAsItWas)
{
    // The longest night comes from resume() and not from playing hundreds of turns. Its optional
    // is used without a check, so largest() must stay a state that resume() takes.
    const NightPlay cases[] {
        NightPlay(1, 1, TurnOrder::RoundPerTeam),
        played(4, 3, TurnOrder::RoundPerTeam, { guessed(Layer::Picture2, 70), passedOver, pass }),
        played(2, 2, TurnOrder::EveryTeamEveryRound, { passedOver, guessed(Layer::Picture1, 50), guessed(Layer::Picture4, 110) }),
        *NightPlay::resume(largest()),
    };
    for (const NightPlay& night : cases) {
        const std::string text = rules::nightStateText(night.state());
        // The size limit must leave room for the longest night, or a night could be saved that is
        // too large to be read again.
        EXPECT_LE(text.size(), rules::maxNightStateSize);
        const auto state = rules::parseNightState(text);
        ASSERT_TRUE(state) << text;
        const auto back = NightPlay::resume(*state);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->state(), night.state());
        EXPECT_EQ(back->over(), night.over());
        // The results are not part of the text but worked out again from the turns, so they are
        // compared separately, in their readable form.
        EXPECT_EQ(shown(back->results()), shown(night.results()));
    }
}

TEST(NightState, AMalformedTextIsRefused)
{
    const std::string& good = halfwayText;
    // Changes the first place where the words occur and leaves the rest well formed, so a row
    // fails for one reason. The words must be in the text: when they are not, find gives npos and
    // replace throws std::out_of_range.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    std::string crlf;
    // Both arms are made strings because the conditional needs one common type.
    for (const char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // As many line feeds as the limit, on top of a good text, so the whole is over the limit.
    const std::string tooLarge = good + std::string(rules::maxNightStateSize, '\n');
    const struct {
        const char* what;
        // Some rows are built to get past an earlier check. The one with played 7 adds four
        // passes, so the count matches its seven lines and what remains wrong is that the night
        // has fewer turns. The NUL row gives its length of 8, since a string made from a plain
        // literal would stop at the NUL.
        std::string text;
    } cases[] {
        { "nothing", "" },
        { "a later version", with("state 2", "state 3") },
        { "no version", with("state 2", "state") },
        { "another format", with("tavirna-night-state", "tavirna-kviz") },
        { "the last line not ended", good.substr(0, good.size() - 1) },
        { "cut short at a line's end", good.substr(0, good.size() - std::string("passed-over\n").size()) },
        { "lines ended by CR LF", crlf },
        { "garbage after the last line", good + "x" },
        { "a blank line after the last", good + "\n" },
        { "a turn more than counted", good + "passed\n" },
        { "a leading zero", with("rounds 3", "rounds 03") },
        { "a sign", with("rounds 3", "rounds +3") },
        { "a negative count", with("teams 2", "teams -2") },
        { "a number too large for any count", with("rounds 3", "rounds 99999999999999999999") },
        { "no number", with("rounds 3", "rounds ") },
        { "a number in words", with("rounds 3", "rounds three") },
        { "a space after the number", with("rounds 3", "rounds 3 ") },
        { "two spaces", with("rounds 3", "rounds  3") },
        { "a tab", with("rounds 3", "rounds\t3") },
        { "more rounds than a night has", with("rounds 3", "rounds 101") },
        { "no teams", with("teams 2", "teams 0") },
        { "more teams than a night has", with("teams 2", "teams 9") },
        { "an unknown order", with("every-team-every-round", "sometimes") },
        { "the counts' lines swapped", with("rounds 3\nteams 2", "teams 2\nrounds 3") },
        { "a misspelt key", with("rounds 3", "round 3") },
        { "a count of turns with none", with("played 3\n", "") },
        { "more turns than the night has", with("played 3\n", "played 7\n") + "passed\npassed\npassed\npassed\n" },
        { "a guess under no layer", with("guessed 3 85", "guessed 5 85") },
        { "a guess of points no round gives", with("guessed 3 85", "guessed 3 86") },
        { "a guess without its points", with("guessed 3 85", "guessed 3") },
        { "a guess with more", with("guessed 3 85", "guessed 3 85 1") },
        { "a guess without anything", with("guessed 3 85", "guessed") },
        { "a pass with points", with("passed\n", "passed 0\n") },
        { "a turn passed over with points", with("passed-over", "passed-over 0") },
        { "an unknown end", with("passed\n", "skipped\n") },
        { "a capital", with("passed\n", "Passed\n") },
        { "a NUL", with("passed\n", std::string("passed\0\n", 8)) },
        { "too large", tooLarge },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(rules::parseNightState(c.text)) << c.what;
}

// A night kept between the program's starts: its rounds' names and its teams before its state.
const rules::KeptNight keptHalfway { { "ribar.tavirna", "baka.tavirna", "ribar.tavirna" }, { u"Plavi", u"Čačak" }, halfway };
// The state's own text follows unchanged, with its own first line. This constant and the night
// before it are built from halfway and halfwayText when the program starts, in the order of their
// definitions, so they have to stay below those.
const std::string keptHalfwayText = "tavirna-kept-night 1\n"
                                    "round ribar.tavirna\n"
                                    "round baka.tavirna\n"
                                    "round ribar.tavirna\n"
                                    "team Plavi\n"
                                    "team \xC4\x8C" "a\xC4\x8D" "ak\n"
    + halfwayText;

// The names come as one line each, all rounds and then all teams. The same round may stand there
// more than once, and the counts have to agree with the rounds and teams of the state.
TEST(KeptNight, TheTextNamesTheRoundsAndTeamsBeforeTheState)
{
    EXPECT_EQ(rules::keptNightText(keptHalfway), keptHalfwayText);
    EXPECT_EQ(rules::parseKeptNight(keptHalfwayText), keptHalfway);
    // A round's name may hold what a file system allows: a line feed, a "%", bytes that are no UTF-8.
    rules::KeptNight odd = keptHalfway;
    // Between them the names hold a line feed, a percent sign, the control bytes 7F and 01, and an
    // FF that no UTF-8 text can have.
    odd.rounds = { "runda\n2.tavirna", "100% runda.tavirna", "\x7F\x01 \xD0\x91\xFF.tavirna" };
    odd.teams = { u"\U0001F3C6 Plavi", u"Crveni i Zuti" };
    const std::string text = rules::keptNightText(odd);
    // Control bytes and the percent sign are written as a percent sign and two capital hex digits.
    // Without this a line feed would cut the name in two lines, and a bare percent sign could not
    // be told from an escape. Spaces and bytes above 7F stay as they are.
    EXPECT_NE(text.find("round runda%0A2.tavirna\nround 100%25 runda.tavirna\nround %7F%01 \xD0\x91\xFF.tavirna\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(rules::parseKeptNight(text), odd);
    // As large as a night's can be.
    rules::KeptNight most { std::vector<std::string>(std::size_t(rules::maxNightRounds), std::string(255, '%')),
        std::vector<std::u16string>(std::size_t(rules::maxTeams)), largest() };
    // Each name is as long as allowed, mostly letters of two bytes. The last letter differs, A for
    // team 0, B for team 1, because teams with the same name are refused and the text could not be
    // read back.
    for (int team = 0; team < rules::maxTeams; ++team)
        most.teams[std::size_t(team)] = std::u16string(std::size_t(rules::maxTeamNameLength - 1), u'\u0416') + char16_t(u'A' + team);
    // The rounds' names are all percent signs, each written as three characters, so 255 bytes
    // become 765. The limit has to hold for this growth and not just for the names' own length.
    EXPECT_LE(rules::keptNightText(most).size(), rules::maxKeptNightSize);
    EXPECT_EQ(rules::parseKeptNight(rules::keptNightText(most)), most);
}

TEST(KeptNight, AMalformedTextIsRefused)
{
    const std::string& good = keptHalfwayText;
    // As with the state's text, the first place found is changed, and words that do not occur make
    // replace throw.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* what;
        // A name has one accepted spelling: %0a in small letters and %61 for a plain a are refused
        // though they could be decoded, so what is read is written back byte for byte. Teams go by
        // the same rules as typed ones, which is why plavi is refused next to Plavi.
        std::string text;
    } cases[] {
        { "nothing", "" },
        { "the state alone", halfwayText },
        { "a later version", with("kept-night 1", "kept-night 2") },
        { "a round fewer than the state has", with("round baka.tavirna\n", "") },
        { "a round more", with("team Plavi", "round baka.tavirna\nteam Plavi") },
        { "a team fewer", with("team Plavi\n", "") },
        { "a team more", with("team Plavi", "team Plavi\nteam Zuti") },
        { "a round after the teams", with("team Plavi", "team Plavi\nround x") },
        { "a round without a name", with("round baka.tavirna", "round ") },
        { "a round's line without a space", with("round baka.tavirna", "round") },
        { "a bare control byte in a name", with("baka.tavirna", "baka\t.tavirna") },
        { "a bare %", with("baka.tavirna", "baka%.tavirna") },
        { "an escape cut short", with("baka.tavirna", "baka.tavirna%0") },
        { "an escape in small letters", with("baka.tavirna", "baka%0a.tavirna") },
        { "an escape of what needs none", with("baka.tavirna", "b%61ka.tavirna") },
        { "two teams alike", with("team \xC4\x8C" "a\xC4\x8D" "ak", "team plavi") },
        { "a blank team", with("team Plavi", "team  ") },
        { "a team's name not UTF-8", with("team Plavi", "team Plav\xC4") },
        { "a team with a control", with("team Plavi", "team Pla\x1Bvi") },
        { "a bad state", with("played 3", "played 4") },
        { "the state cut short", good.substr(0, good.size() - 1) },
        { "too large", good + std::string(rules::maxKeptNightSize, '\n') },
    };
    // The parser answers with an empty optional and no reason, so the row's description is what
    // tells the failures apart.
    for (const auto& c : cases)
        EXPECT_FALSE(rules::parseKeptNight(c.text)) << c.what;
}

} // namespace
