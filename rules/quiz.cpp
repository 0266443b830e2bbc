/*
 * Runs the two kinds of turn over a Board and Services: open a prompt, compare the typed text,
 * then take covers off and add points. Both turns go through answerTo, which keeps a cancelled
 * prompt apart from a wrong answer, because a wrong guess may cost a cover and a closed dialog
 * must not. A correct guess ends with showMessage and then endProgram.
 */
#include "rules/quiz.h"

#include "rules/text.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace rules {

namespace {

enum class Answer { Correct, Wrong, Cancelled };

// Opens the prompt and tells whether its answer is one of the accepted ones, as matching
// compares them. A cancelled prompt answers the empty text, which no table accepts, as no
// accepted answer is blank.
Answer answerTo(Services& services, std::u16string_view prompt,
    std::span<const std::u16string_view> accepted, Matching matching)
{
    const std::u16string answer = services.prompt(prompt, dialogTitle);
    if (answer.empty())
        return Answer::Cancelled;
    const bool correct = matching == Matching::Exact
        ? std::find(accepted.begin(), accepted.end(), answer) != accepted.end()
        : std::any_of(accepted.begin(), accepted.end(), [&](auto listed) { return sameToAReader(answer, listed); });
    return correct ? Answer::Correct : Answer::Wrong;
}

const Reward& rewardFor(Layer topmost)
{
    const auto row = std::find_if(rewards.begin(), rewards.end(),
        [&](const Reward& reward) { return reward.topmost == topmost; });
    assert(row != rewards.end());
    return *row;
}

} // namespace

void askQuestion(const Question& question, Board& board, Services& services)
{
    if (answerTo(services, question.prompt, question.acceptedAnswers, question.matching) != Answer::Correct)
        return;
    board.hideLayer(question.layer);
    board.hideQuestionButton(question.button);
    addPoints(board, pointsPerQuestion);
}

void guess(const Guess& guess, Board& board, Services& services)
{
    // A cancelled prompt fails both tests below, so the board, which may be gone by then with its
    // window, is not touched.
    const Answer answer = answerTo(services, guess.prompt, guess.acceptedAnswers, guess.matching);
    if (answer == Answer::Wrong && guess.wrongGuess == WrongGuess::CostsACover) {
        // Picture1 is never the price: once it is topmost, a wrong guess costs nothing.
        if (const Layer topmost = topmostVisibleLayer(board); topmost != Layer::Picture1)
            board.hideLayer(topmost);
    }
    if (answer != Answer::Correct)
        return;

    // The row must be found before the loop hides anything, as hiding changes which layer is
    // topmost: with Picture3 on top the reward is 80 points, and after the loop another row would
    // match.
    const Reward& reward = rewardFor(topmostVisibleLayer(board));
    for (const Layer layer : reward.layersToHide)
        board.hideLayer(layer);

    std::u16string message;
    if (reward.points) {
        addPoints(board, *reward.points);
        message.append(rewardMessageStart).append(board.scoreText()).append(rewardMessageEnd);
    }
    else {
        message = reward.fixedMessage;
    }
    services.showMessage(message, dialogTitle);
    services.endProgram();
}

} // namespace rules
