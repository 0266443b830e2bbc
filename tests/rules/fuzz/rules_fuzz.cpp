// Drives the quiz rules with any sequence of clicks and typed answers against a board that checks,
// after every step, what the rules may ever do to it. Each line of the input is one click: its
// first byte picks the button, the rest is the answer typed into the prompt, one character a
// byte. A broken promise aborts, for the fuzzer to keep the input.
#include "promise.h"
#include "rules/board.h"
#include "rules/quiz.h"
#include "rules/services.h"
#include "rules/text.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace {

// Runs the question and guess rules against a fake board and fake services, whose own methods
// check each call as it arrives. One CheckedBoard lives through the whole input, so the score and
// the hidden controls build up from click to click. A new ScriptedServices for each line carries
// that click's answer and flags. The two meet in the board's ended flag: endProgram sets it, and
// from then on a change, a prompt or a message fails its check, and the loop takes no more lines.
bool isScoreText(std::u16string_view text)
{
    for (const char16_t c : text)
        if (c < u'0' || c > u'9')
            return false;
    return text.empty() || text.front() != u'0';
}

// A board with no way to show a control again: the rules can only hide.
class CheckedBoard final : public rules::Board {
public:
    // Reading stays allowed after the end; only the changing calls check ended.
    bool isLayerVisible(rules::Layer layer) const override
    {
        checkLayer(layer);
        return !hiddenLayers_.count(int(layer));
    }
    void hideLayer(rules::Layer layer) override
    {
        checkLayer(layer);
        check(layer != rules::Layer::Picture1, "Picture1 is never hidden");
        check(!ended, "nothing after program end");
        hiddenLayers_.insert(int(layer));
    }
    void hideQuestionButton(rules::QuestionButton button) override
    {
        check(button == rules::QuestionButton::Command4 || button == rules::QuestionButton::Command3
                || button == rules::QuestionButton::Command2,
            "only the three question buttons are hidden, never Command1");
        check(!ended, "nothing after program end");
        hiddenButtons_.insert(int(button));
    }
    std::u16string scoreText() const override { return score_; }
    void setScoreText(std::u16string_view text) override
    {
        check(!ended, "nothing after program end");
        // Empty text passes, but a leading zero does not: "105" is accepted, "0" and "05" are
        // refused.
        check(isScoreText(text), "the score text is empty or plain decimal digits");
        score_ = text;
    }

    // Hiding a control twice counts once, since sets hold the hidden ones, and nothing erases from
    // them.
    std::size_t hiddenCount() const { return hiddenLayers_.size() + hiddenButtons_.size(); }
    bool ended = false;

private:
    static void checkLayer(rules::Layer layer)
    {
        check(int(layer) >= 1 && int(layer) <= 4, "a layer is one of the four pictures");
    }

    std::set<int> hiddenLayers_, hiddenButtons_;
    std::u16string score_;
};

class ScriptedServices final : public rules::Services {
public:
    explicit ScriptedServices(CheckedBoard& board)
        : board_(board)
    {
    }

    std::u16string prompt(std::u16string_view, std::u16string_view) override
    {
        check(!board_.ended, "nothing after program end");
        check(!prompted, "one prompt a click");
        prompted = true;
        return answer;
    }
    void showMessage(std::u16string_view, std::u16string_view) override
    {
        check(!board_.ended, "nothing after program end");
        // The comparison is exact, so a message for an answer that differs from the listed ones
        // even by a blank or a letter's case aborts.
        check(guessing && accepted(rules::mysteryGuess.acceptedAnswers), "a message only after a correct guess");
        check(!messageShown, "one message");
        messageShown = true;
    }
    void endProgram() override
    {
        check(!board_.ended, "the program ends once");
        // The order matters: showMessage must have run during this same click, as the flag starts
        // false for each line.
        check(messageShown, "the program ends after its message");
        board_.ended = true;
    }

    bool accepted(std::span<const std::u16string_view> answers) const
    {
        for (const std::u16string_view candidate : answers)
            if (candidate == answer)
                return true;
        return false;
    }

    std::u16string answer;
    bool guessing = false, prompted = false, messageShown = false;

private:
    CheckedBoard& board_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckedBoard board;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start < input.size() && !board.ended) {
        // Without a further newline, find gives npos and min cuts it to the size. For "1a\n2b" the
        // lines end at 2 and 5, and start then becomes 6, which stops the loop.
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        // An empty line has no byte to pick a button, and front() below needs one.
        if (line.empty())
            continue;

        ScriptedServices services(board);
        // A line of one byte leaves the answer empty, so an empty reply is tried too.
        services.answer.assign(line.begin() + 1, line.end()); // one byte a character
        // The cast keeps the remainder from being negative: '1' is 49 and picks question 1, '3' is
        // 51 and picks the guess.
        const int button = static_cast<unsigned char>(line.front()) % 4;
        services.guessing = button == 3;

        const long long before = rules::numberFromText(board.scoreText());
        const std::size_t hiddenBefore = board.hiddenCount();
        if (services.guessing)
            rules::guess(rules::mysteryGuess, board, services);
        else
            rules::askQuestion(rules::questions[button], board, services);
        // The gain is the difference over one click, so points from earlier lines do not count.
        const long long gained = rules::numberFromText(board.scoreText()) - before;

        check(services.prompted, "every click opens its prompt");
        check(board.hiddenCount() >= hiddenBefore, "nothing hidden is shown again");
        check(gained == 0 || gained == 5 || gained == 60 || gained == 80 || gained == 100,
            "the score rises by 5, 60, 80 or 100 a rule, or not at all");
        check(services.guessing || gained == 0 || gained == rules::pointsPerQuestion,
            "a question is worth 5");
        check(services.guessing || !services.messageShown, "a question shows no message");
    }
    return 0;
}
