#include "rules/quiz.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace rules {

namespace {

// Opens the prompt and tells whether its answer is, character for character, one of the accepted
// ones. A cancelled prompt answers the empty text, which no table accepts.
bool answeredCorrectly(
    Services& services, std::u16string_view prompt, std::span<const std::u16string_view> accepted)
{
    const std::u16string answer = services.prompt(prompt, dialogTitle);
    return std::find(accepted.begin(), accepted.end(), answer) != accepted.end();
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
    if (!answeredCorrectly(services, question.prompt, question.acceptedAnswers))
        return;
    board.hideLayer(question.layer);
    board.hideQuestionButton(question.button);
    addPoints(board, pointsPerQuestion);
}

void guess(const Guess& guess, Board& board, Services& services)
{
    if (!answeredCorrectly(services, guess.prompt, guess.acceptedAnswers))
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
