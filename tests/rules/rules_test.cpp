// The quiz rules against a fake board and scripted dialogs. Board and dialogs write into one log,
// so that a test sees every step the rules took, in order.
#include "rules/board.h"
#include "rules/quiz.h"
#include "rules/services.h"

#include <deque>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using rules::Layer;
using rules::QuestionButton;

// The program's texts are ASCII, so the log can be plain strings.
std::string ascii(std::u16string_view text) { return { text.begin(), text.end() }; }
// Widens one char at a time with no decoding, which is right only for ASCII. A letter beyond that
// has to be written as a u"" literal, as the city in the lenient matching test is.
std::u16string utf16(std::string_view text) { return { text.begin(), text.end() }; }

// Builds the name from the enumerator's number, so Layer::Picture4 must have the value 4 to give
// "Picture4". The tests write these names by hand in their hidden sets and expected logs, and a
// renumbered enum would no longer match them.
std::string name(Layer layer) { return "Picture" + std::to_string(static_cast<int>(layer)); }

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// without a case. The "?" is reached by a value that none of the cases names.
std::string name(QuestionButton button)
{
    switch (button) {
    case QuestionButton::Command4:
        return "Command4";
    case QuestionButton::Command3:
        return "Command3";
    case QuestionButton::Command2:
        return "Command2";
    }
    return "?";
}

using Log = std::vector<std::string>;

// Keeps the board as a set of hidden names and a score text. Reading leaves no trace in the log,
// while each change made through the interface adds a line, so an expected log lists prompts,
// changes, messages and the end, but not the rules' queries.
class FakeBoard final : public rules::Board {
public:
    explicit FakeBoard(Log& log)
        : log_(log)
    {
    }

    // A layer shows unless its name is in the set, so a new board has all its covers on.
    bool isLayerVisible(Layer layer) const override { return !hidden.count(name(layer)); }
    void hideLayer(Layer layer) override { hide(name(layer)); }
    void hideQuestionButton(QuestionButton button) override { hide(name(button)); }
    std::u16string scoreText() const override { return utf16(score); }
    // The text is stored before it is logged, and showMessage later reads the stored value for its
    // own line.
    void setScoreText(std::u16string_view text) override
    {
        score = ascii(text);
        log_.push_back("score " + score);
    }

    // Covers and buttons share this set, kept apart by their "Picture" and "Command" prefixes. It
    // is public so that a test can set up or clear a position without adding to the log.
    std::set<std::string> hidden; // names of the hidden controls
    std::string score;

private:
    // Hiding a control twice leaves the set as it was but logs a second line. Tests that compare
    // the whole log therefore notice a repeated hide that the set alone would not show.
    void hide(const std::string& control)
    {
        hidden.insert(control);
        log_.push_back("hide " + control);
    }

    Log& log_;
};

// Plays the user: each prompt takes the next answer from the front of the queue. It holds
// references to the log and the board, so both must outlive it.
class ScriptedServices final : public rules::Services {
public:
    // The board is read for the score that shows behind the message box.
    ScriptedServices(Log& log, const FakeBoard& board)
        : log_(log)
        , board_(board)
    {
    }

    std::u16string prompt(std::u16string_view prompt, std::u16string_view title) override
    {
        // Logged before the queue is looked at, so a cancelled prompt leaves its line too.
        log_.push_back("prompt [" + ascii(title) + "] " + ascii(prompt));
        if (answers.empty())
            return {}; // as if cancelled
        std::u16string answer = utf16(answers.front());
        answers.pop_front();
        return answer;
    }
    void showMessage(std::u16string_view message, std::u16string_view title) override
    {
        // The score is read at the moment of the call. A line ending in "| score 85" shows that
        // the points were on the board before the message came up, not just by the end of the
        // test.
        log_.push_back(
            "message [" + ascii(title) + "] " + ascii(message) + " | score " + board_.score);
    }
    // Only logs and returns, so the rules' code carries on after it. A test that finds "end" as
    // the last line thereby also shows that no logged step followed.
    void endProgram() override { log_.push_back("end"); }

    // Tests assign a whole new list, which drops any answers left from an earlier step.
    std::deque<std::string> answers;

private:
    Log& log_;
    const FakeBoard& board_;
};

// GoogleTest builds a new fixture for each test, so log, board and answers start empty every time.
// Tests that loop over several cases in one body have to do their own clearing.
struct Game : ::testing::Test {
    // Hides the given controls before the test, without logging.
    void startWith(std::set<std::string> hidden, std::string score)
    {
        board.hidden = std::move(hidden);
        board.score = std::move(score);
    }

    // Members are built from the top down, and board and services keep references to what is
    // declared above them. This order hands them finished objects and destroys them before the
    // log.
    Log log;
    FakeBoard board { log };
    ScriptedServices services { log, board };
};

// Has the brackets and the blank that prompt and showMessage put around a title, so the constants
// below match log lines exactly. It must stay above them, since constants in one file are
// initialised in the order they are defined.
const std::string title = "[Tavirna melskost] ";
const std::string question1Prompt = "prompt " + title + "Ko je najbolji Srpski teniser?";
const std::string question2Prompt = "prompt " + title + "Ko je najbolja Srpska teniserka?";
const std::string question3Prompt = "prompt " + title + "Ko je najbolji Srpski dubl igrac?";
const std::string guessPrompt = "prompt " + title + "Na slici je?";

// --- Questions ---------------------------------------------------------------------------------

struct QuestionCase {
    std::string name;
    int question; // 1 to 3
    std::string answer;
    std::string prompt;
    std::vector<std::string> hides; // in this order; nothing for an answer refused
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its output,
// where it would otherwise dump the struct's bytes.
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

// Game already derives from ::testing::Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
struct QuestionAnswers : Game, ::testing::WithParamInterface<QuestionCase> { };

TEST_P(QuestionAnswers, CorrectAnswerTakesOffOneCoverAndAddsFivePoints)
{
    const QuestionCase& c = GetParam();
    services.answers = { c.answer };

    // Cases count questions from 1 and the table from 0. The at() throws on a number outside the
    // table where [] would read past it.
    rules::askQuestion(rules::questions.at(c.question - 1), board, services);

    // For a right answer to question 1 this grows to the prompt, "hide Picture4", "hide Command4",
    // "score 5". For a refused one it stays at the prompt alone, so any other logged step fails
    // the comparison.
    Log expected { c.prompt };
    for (const std::string& control : c.hides)
        expected.push_back("hide " + control);
    if (!c.hides.empty())
        expected.push_back("score 5");
    EXPECT_EQ(log, expected);
    // The parentheses matter: they build a set of strings from the range, while braces would
    // deduce a set holding the two iterators.
    EXPECT_EQ(board.hidden, std::set(c.hides.begin(), c.hides.end()));
    EXPECT_EQ(board.score, c.hides.empty() ? "" : "5");
}

// An empty list is how a case says that its answer is refused: the test then expects no hides and
// an untouched score.
const std::vector<std::string> refused;
const std::vector<std::string> first { "Picture4", "Command4" };
const std::vector<std::string> second { "Picture3", "Command3" };
const std::vector<std::string> third { "Picture2", "Command2" };

// Question 1 takes just the form with capital initials, while questions 2 and 3 also take all
// lower and all upper case. Blanks are not trimmed or merged. The names become parts of test
// names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, QuestionAnswers,
    ::testing::Values(
        QuestionCase { "q1_capital_initials", 1, "Bresan Valmirec", question1Prompt, first },
        QuestionCase { "q1_all_lower", 1, "bresan valmirec", question1Prompt, refused },
        QuestionCase { "q1_all_upper", 1, "BRESAN VALMIREC", question1Prompt, refused },
        QuestionCase { "q1_trailing_blank", 1, "Bresan Valmirec ", question1Prompt, refused },
        QuestionCase { "q1_leading_blank", 1, " Bresan Valmirec", question1Prompt, refused },
        QuestionCase { "q1_second_name_lower", 1, "Bresan valmirec", question1Prompt, refused },
        QuestionCase { "q1_cancelled", 1, "", question1Prompt, refused },
        QuestionCase {
            "q1_another_questions_answer", 1, "Drela Sertalic", question1Prompt, refused },
        QuestionCase { "q2_all_lower", 2, "drela sertalic", question2Prompt, second },
        QuestionCase { "q2_capital_initials", 2, "Drela Sertalic", question2Prompt, second },
        QuestionCase { "q2_all_upper", 2, "DRELA SERTALIC", question2Prompt, second },
        QuestionCase { "q2_first_letter_only", 2, "Drela sertalic", question2Prompt, refused },
        QuestionCase { "q2_mixed", 2, "dRELA SERTALIC", question2Prompt, refused },
        QuestionCase { "q2_trailing_blank", 2, "DRELA SERTALIC ", question2Prompt, refused },
        QuestionCase { "q2_cancelled", 2, "", question2Prompt, refused },
        QuestionCase { "q3_all_lower", 3, "hodvar plenteric", question3Prompt, third },
        QuestionCase { "q3_capital_initials", 3, "Hodvar Plenteric", question3Prompt, third },
        QuestionCase { "q3_all_upper", 3, "HODVAR PLENTERIC", question3Prompt, third },
        QuestionCase { "q3_first_letter_only", 3, "Hodvar plenteric", question3Prompt, refused },
        QuestionCase { "q3_trailing_blank", 3, "hodvar plenteric ", question3Prompt, refused },
        QuestionCase { "q3_two_blanks", 3, "hodvar  plenteric", question3Prompt, refused },
        QuestionCase { "q3_cancelled", 3, "", question3Prompt, refused }),
    [](const auto& info) { return info.param.name; });

TEST_F(Game, QuestionsAnsweredInTurnUncoverThePhotographAndScoreFifteen)
{
    // One entry per question, holding the running totals after it. The loop runs over
    // rules::questions and indexes this list unchecked, so a question added there needs an entry
    // here.
    const std::vector<std::pair<std::string, std::set<std::string>>> after {
        { "5", { "Picture4", "Command4" } },
        { "10", { "Picture4", "Command4", "Picture3", "Command3" } },
        { "15", { "Picture4", "Command4", "Picture3", "Command3", "Picture2", "Command2" } },
    };
    services.answers = { "Bresan Valmirec", "drela sertalic", "HODVAR PLENTERIC" };
    for (std::size_t i = 0; i < rules::questions.size(); ++i) {
        rules::askQuestion(rules::questions[i], board, services);
        EXPECT_EQ(board.score, after[i].first);
        EXPECT_EQ(board.hidden, after[i].second);
    }
    EXPECT_EQ(rules::topmostVisibleLayer(board), Layer::Picture1);
}

// The cover belongs to the question, not to the stack: question 3 takes off Picture2 while
// Picture4 and Picture3 are still on, so the topmost layer does not change.
TEST_F(Game, QuestionReachedOutOfOrderTakesOffItsOwnCover)
{
    services.answers = { "Hodvar Plenteric" };
    rules::askQuestion(rules::questions[2], board, services);
    EXPECT_EQ(log, (Log { question3Prompt, "hide Picture2", "hide Command2", "score 5" }));
    EXPECT_EQ(rules::topmostVisibleLayer(board), Layer::Picture4);
}

TEST_F(Game, QuestionCanBeAskedAgainUntilAnswered)
{
    // A cancelled prompt, then an answer with a trailing blank. Each askQuestion prompts once, so
    // two calls use up both.
    services.answers = { "", "Bresan Valmirec " };
    rules::askQuestion(rules::questions[0], board, services);
    rules::askQuestion(rules::questions[0], board, services);
    EXPECT_TRUE(board.hidden.empty());

    services.answers = { "Bresan Valmirec" };
    rules::askQuestion(rules::questions[0], board, services);
    EXPECT_EQ(board.hidden, (std::set<std::string> { "Picture4", "Command4" }));
    EXPECT_EQ(board.score, "5");
}

// A round that counts answers as a reader does: the same table asked with each matching.
TEST_F(Game, LenientMatchingCountsWhatAReaderWouldAndExactMatchingDoesNot)
{
    static constexpr std::u16string_view cities[] = { u"Šabac" };
    const struct {
        rules::Matching matching;
        std::string typed;
        bool counts;
    } cases[] {
        { rules::Matching::Exact, "sabac", false },
        { rules::Matching::SameToAReader, "sabac", true },
        { rules::Matching::SameToAReader, "  SABAC ", true },
        { rules::Matching::SameToAReader, "sapca", false },
        { rules::Matching::SameToAReader, "", false }, // cancelled
    };
    // The clearing is needed because a counted case leaves a score, hidden controls and a final
    // "end" behind, and the next case would find them.
    for (const auto& c : cases) {
        log.clear();
        board.hidden.clear();
        board.score.clear();
        rules::Question question = rules::questions[0];
        question.acceptedAnswers = cities;
        question.matching = c.matching;
        services.answers = { c.typed };
        rules::askQuestion(question, board, services);
        EXPECT_EQ(board.score, c.counts ? "5" : "") << c.typed;

        // The guess runs on the board as the question left it, possibly with a cover off and 5
        // points. That does no harm here, as the check looks just for "end" as the last log line.
        rules::Guess guess { u"Na slici je?", cities, c.matching };
        services.answers = { c.typed };
        rules::guess(guess, board, services);
        EXPECT_EQ(!log.empty() && log.back() == "end", c.counts) << c.typed;
    }
}

// Where a night says a wrong guess costs, each wrong one takes the next cover off, so the reward
// falls a step; a cancelled prompt costs nothing; the single round's guess is free.
TEST_F(Game, AWrongGuessCostsACoverWhereTheNightSaysSo)
{
    const struct {
        rules::WrongGuess cost;
        std::vector<std::string> answers; // the last one right
        std::set<std::string> hiddenBeforeTheRightOne;
        // Text to look for in the score, or in the message line when the score stays empty.
        std::string score;
    } cases[] {
        { rules::WrongGuess::Free, { "Tomsetova", "Drela Tomsetova" }, {}, "100" },
        { rules::WrongGuess::CostsACover, { "Tomsetova", "Drela Tomsetova" }, { "Picture4" }, "80" },
        { rules::WrongGuess::CostsACover, { "a", "b", "c", "Drela Tomsetova" }, { "Picture4", "Picture3", "Picture2" },
            "BRAVO! POGODAK! Osvojeno 50 poena" },
        { rules::WrongGuess::CostsACover, { "a", "b", "c", "d", "Drela Tomsetova" }, { "Picture4", "Picture3", "Picture2" },
            "BRAVO! POGODAK! Osvojeno 50 poena" }, // the photograph itself is never covered off
        { rules::WrongGuess::CostsACover, { "", "Drela Tomsetova" }, {}, "100" }, // cancelled
    };
    for (const auto& c : cases) {
        log.clear();
        board.hidden.clear();
        board.score.clear();
        // A copy, so that setting the cost does not touch the guess that other tests use.
        rules::Guess guess = rules::mysteryGuess;
        guess.wrongGuess = c.cost;
        // Gives all the answers but the last, one guess call each, because a call prompts once.
        // Writing i + 1 < size() avoids subtracting from an unsigned size.
        for (std::size_t i = 0; i + 1 < c.answers.size(); ++i) {
            services.answers = { c.answers[i] };
            rules::guess(guess, board, services);
        }
        EXPECT_EQ(board.hidden, c.hiddenBeforeTheRightOne) << c.answers.size();
        services.answers = { c.answers.back() };
        rules::guess(guess, board, services);
        // With the three covers gone a right guess writes no score, so the reward is read from the
        // message, which is the last line but one, just before "end". With one cover gone the
        // score itself is "80".
        const std::string shown = board.score.empty() ? log.at(log.size() - 2) : board.score;
        EXPECT_NE(shown.find(c.score), std::string::npos) << shown;
    }
}

// --- Mystery guess -----------------------------------------------------------------------------

struct GuessCase {
    std::string name;
    std::string answer;
    bool accepted;
};

void PrintTo(const GuessCase& c, std::ostream* os) { *os << c.name; }

struct GuessAnswers : Game, ::testing::WithParamInterface<GuessCase> { };

TEST_P(GuessAnswers, OnlyTheThreeFormsOfTheNameAreAccepted)
{
    const GuessCase& c = GetParam();
    services.answers = { c.answer };
    rules::guess(rules::mysteryGuess, board, services);

    if (c.accepted) {
        EXPECT_EQ(board.score, "100");
        // ASSERT stops the test here, since back() on an empty log would be undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "end");
    }
    else {
        EXPECT_EQ(log, Log { guessPrompt });
        EXPECT_TRUE(board.hidden.empty());
        EXPECT_EQ(board.score, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GuessAnswers,
    ::testing::Values(GuessCase { "all_upper", "DRELA TOMSETOVA", true },
        GuessCase { "all_lower", "drela tomsetova", true },
        GuessCase { "capital_initials", "Drela Tomsetova", true },
        GuessCase { "first_letter_only", "Drela tomsetova", false },
        GuessCase { "trailing_blank", "Drela Tomsetova ", false },
        GuessCase { "leading_blank", " drela tomsetova", false },
        GuessCase { "surname_only", "Tomsetova", false },
        GuessCase { "a_questions_answer", "Drela Sertalic", false },
        GuessCase { "cancelled", "", false }),
    [](const auto& info) { return info.param.name; });

struct RewardCase {
    std::string name;
    // Set straight into the board by startWith, so these hides do not appear in the expected log.
    std::set<std::string> hiddenBefore;
    std::string scoreBefore;
    Log expected; // after the prompt
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

struct GuessRewards : Game, ::testing::WithParamInterface<RewardCase> { };

// The reward goes by the topmost cover at the time of the guess, before the uncovering: 100 under
// Picture4, 80 under Picture3, 60 under Picture2. The message gives the new total, so one answered
// question makes 5 + 80 = 85.
TEST_P(GuessRewards, CorrectGuessUncoversAddsTheRewardThenShowsTheNewScoreAndEnds)
{
    const RewardCase& c = GetParam();
    startWith(c.hiddenBefore, c.scoreBefore);
    services.answers = { "Drela Tomsetova" };

    rules::guess(rules::mysteryGuess, board, services);

    Log expected { guessPrompt };
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(rules::topmostVisibleLayer(board), Layer::Picture1);
}

const std::string message = "message " + title + "BRAVO! POGODAK! Osvojeno ";

// The hides run from the topmost visible cover down to Picture2, including any already off: with
// Picture2 hidden beforehand, Picture4, Picture3 and Picture2 are all logged. When all three are
// off beforehand, the row expects no hide and no score line, a message of 50, and the score still
// at 15.
INSTANTIATE_TEST_SUITE_P(Table, GuessRewards,
    ::testing::Values(RewardCase { "before_any_question", {}, "",
                          { "hide Picture4", "hide Picture3", "hide Picture2", "score 100",
                              message + "100 poena | score 100", "end" } },
        RewardCase { "after_one_question", { "Picture4", "Command4" }, "5",
            { "hide Picture3", "hide Picture2", "score 85", message + "85 poena | score 85",
                "end" } },
        RewardCase { "after_two_questions", { "Picture4", "Command4", "Picture3", "Command3" },
            "10", { "hide Picture2", "score 70", message + "70 poena | score 70", "end" } },
        RewardCase { "after_all_three_questions",
            { "Picture4", "Command4", "Picture3", "Command3", "Picture2", "Command2" }, "15",
            { message + "50 poena | score 15", "end" } },
        RewardCase { "top_cover_still_on_after_question_three_out_of_order",
            { "Picture2", "Command2" }, "5",
            { "hide Picture4", "hide Picture3", "hide Picture2", "score 105",
                message + "105 poena | score 105", "end" } },
        RewardCase { "second_cover_on_after_questions_one_and_three",
            { "Picture4", "Command4", "Picture2", "Command2" }, "10",
            { "hide Picture3", "hide Picture2", "score 90", message + "90 poena | score 90",
                "end" } }),
    [](const auto& info) { return info.param.name; });

TEST_F(Game, WrongGuessesCostNothingAndMayBeRepeated)
{
    // Starts with points and a cover already gone, so a wrong guess that took either away or added
    // to them would show.
    startWith({ "Picture4", "Command4" }, "5");
    services.answers = { "Drela", "", "DRELA TOMSETOVA " };
    for (int i = 0; i < 3; ++i)
        rules::guess(rules::mysteryGuess, board, services);
    EXPECT_EQ(log, (Log { guessPrompt, guessPrompt, guessPrompt }));
    EXPECT_EQ(board.score, "5");
    EXPECT_EQ(board.hidden, (std::set<std::string> { "Picture4", "Command4" }));
}

// --- Board and score ---------------------------------------------------------------------------

TEST_F(Game, TopmostVisibleLayerAsksFromTheTopDown)
{
    // The first visible layer from the top decides, whatever is missing beneath it: hiding
    // Picture3 and Picture2 still gives Picture4. Picture1 is the answer once the other three are
    // hidden.
    const std::vector<std::pair<std::set<std::string>, Layer>> cases {
        { {}, Layer::Picture4 },
        { { "Picture3", "Picture2" }, Layer::Picture4 },
        { { "Picture4" }, Layer::Picture3 },
        { { "Picture4", "Picture2" }, Layer::Picture3 },
        { { "Picture4", "Picture3" }, Layer::Picture2 },
        { { "Picture4", "Picture3", "Picture2" }, Layer::Picture1 },
    };
    for (const auto& [hidden, topmost] : cases) {
        board.hidden = hidden;
        EXPECT_EQ(rules::topmostVisibleLayer(board), topmost) << ::testing::PrintToString(hidden);
    }
}

TEST_F(Game, AddPointsReadsTheScoreTextAndWritesTheSum)
{
    // An empty score counts as 0. The last row's sum is far beyond 32 bits and must come back
    // exact to the last digit, written out in full.
    const std::vector<std::tuple<std::string, int, std::string>> cases {
        { "", 5, "5" },
        { "5", 5, "10" },
        { "15", 100, "115" },
        { "9007199254740992", 60, "9007199254741052" },
    };
    for (const auto& [before, amount, after] : cases) {
        board.score = before;
        rules::addPoints(board, amount);
        EXPECT_EQ(board.score, after) << before << " + " << amount;
    }
}

} // namespace
