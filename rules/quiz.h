#pragma once

#include "rules/board.h"
#include "rules/services.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

// The questions and the mystery guess, as tables with the program's own texts, and the two rules
// that run them.
namespace rules {

inline constexpr std::u16string_view dialogTitle = u"Tavirna melskost";
// The prompt's two buttons and the message box's one, as a Serbian system names its own.
inline constexpr std::u16string_view okButton = u"U redu";
inline constexpr std::u16string_view cancelButton = u"Otkazi";

// How a typed answer counts: character for character as one of the accepted ones, or as one
// of them to a reader of Serbian (sameToAReader in rules/text.h), where a round asks for it.
enum class Matching { Exact, SameToAReader };

struct Question {
    QuestionButton button;
    std::u16string_view prompt;
    std::span<const std::u16string_view> acceptedAnswers;
    Layer layer; // the cover that a correct answer takes off
    Matching matching = Matching::Exact;
};

inline constexpr int pointsPerQuestion = 5;

namespace detail {
inline constexpr std::u16string_view question1Answers[] = { u"Bresan Valmirec" };
inline constexpr std::u16string_view question2Answers[]
    = { u"drela sertalic", u"Drela Sertalic", u"DRELA SERTALIC" };
inline constexpr std::u16string_view question3Answers[]
    = { u"hodvar plenteric", u"Hodvar Plenteric", u"HODVAR PLENTERIC" };
inline constexpr std::u16string_view guessAnswers[]
    = { u"DRELA TOMSETOVA", u"drela tomsetova", u"Drela Tomsetova" };
} // namespace detail

// Question 1 is on the uppermost button of the stack, so the mouse reaches them in this order.
inline constexpr std::array<Question, 3> questions { {
    { QuestionButton::Command4, u"Ko je najbolji Srpski teniser?", detail::question1Answers,
        Layer::Picture4 },
    { QuestionButton::Command3, u"Ko je najbolja Srpska teniserka?", detail::question2Answers,
        Layer::Picture3 },
    { QuestionButton::Command2, u"Ko je najbolji Srpski dubl igrac?", detail::question3Answers,
        Layer::Picture2 },
} };

// What a wrong guess costs: nothing, as in a single round, or, where a quiz night says so, the
// next cover, so that the reward falls one step and guessing again and again no longer pays.
enum class WrongGuess { Free, CostsACover };

struct Guess {
    std::u16string_view prompt;
    std::span<const std::u16string_view> acceptedAnswers;
    Matching matching = Matching::Exact;
    WrongGuess wrongGuess = WrongGuess::Free;
};

inline constexpr Guess mysteryGuess { u"Na slici je?", detail::guessAnswers };

// What a round asks: its three questions, in the order of the stack, and its guess. The rules,
// the points and the rewards are the same for every round.
struct Round {
    std::array<Question, 3> questions;
    Guess guess;
};

inline constexpr Round builtInRound { questions, mysteryGuess };

namespace detail {
constexpr bool noneEmpty(std::span<const std::u16string_view> answers)
{
    return std::none_of(answers.begin(), answers.end(), [](auto answer) { return answer.empty(); });
}
} // namespace detail
// A cancelled prompt answers the empty text, which must never count.
static_assert(std::all_of(questions.begin(), questions.end(), [](const Question& q) {
    return detail::noneEmpty(q.acceptedAnswers);
}) && detail::noneEmpty(mysteryGuess.acceptedAnswers));

// The reward for a correct guess, chosen by the topmost visible layer at that moment.
struct Reward {
    Layer topmost;
    std::span<const Layer> layersToHide; // in this order
    // Added to the score, and the message names the new score. Without points the score text is
    // left as it stands and the message is fixedMessage.
    std::optional<int> points;
    std::u16string_view fixedMessage;
};

inline constexpr std::u16string_view rewardMessageStart = u"BRAVO! POGODAK! Osvojeno ";
inline constexpr std::u16string_view rewardMessageEnd = u" poena";

inline constexpr std::array<Reward, 4> rewards { {
    { Layer::Picture4, std::span(covers).subspan(0), 100, {} },
    { Layer::Picture3, std::span(covers).subspan(1), 80, {} },
    { Layer::Picture2, std::span(covers).subspan(2), 60, {} },
    { Layer::Picture1, {}, std::nullopt, u"BRAVO! POGODAK! Osvojeno 50 poena" },
} };

// The points that the fixed message names, which a quiz night counts for such a guess.
inline constexpr int fixedRewardPoints = 50;
static_assert(rewards.back().fixedMessage.ends_with(u" 50 poena"));

// Asks the question. A correct answer hides the question's layer, then its button, then adds
// pointsPerQuestion; any other answer changes nothing. Whether the question's turn has come is not
// checked: a button that the keyboard reaches under the stack asks its question all the same.
void askQuestion(const Question& question, Board& board, Services& services);

// Asks for the mystery person. A correct guess hides the layers of the reward row, adds its points,
// shows the message naming the score read back from the board, and ends the program once the
// message is closed; any other answer changes nothing, unless a wrong guess costs a cover: then a
// wrong answer (not a cancelled prompt) hides the topmost cover still on, if any.
void guess(const Guess& guess, Board& board, Services& services);

} // namespace rules
