#include "rules/quiz.h"

#include "rules/text.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace rules {

namespace {

// Opens the prompt and tells whether its answer is one of the accepted ones, as matching
// compares them. A cancelled prompt answers the empty text, which no table accepts, as no
// accepted answer is blank.
bool answeredCorrectly(Services& services, std::u16string_view prompt,
    std::span<const std::u16string_view> accepted, Matching matching)
{
    const std::u16string answer = services.prompt(prompt, dialogTitle);
    if (matching == Matching::Exact)
        return std::find(accepted.begin(), accepted.end(), answer) != accepted.end();
    return !answer.empty() && std::any_of(accepted.begin(), accepted.end(), [&](auto listed) {
        return sameToAReader(answer, listed);
    });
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
    if (!answeredCorrectly(services, question.prompt, question.acceptedAnswers, question.matching))
        return;
    board.hideLayer(question.layer);
    board.hideQuestionButton(question.button);
    addPoints(board, pointsPerQuestion);
}

void guess(const Guess& guess, Board& board, Services& services)
{
    if (!answeredCorrectly(services, guess.prompt, guess.acceptedAnswers, guess.matching))
        return;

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
