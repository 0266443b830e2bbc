/*
 * Score and cover lookups work only through Board's virtual calls, whatever controls lie behind
 * them.
 */
#include "rules/board.h"

#include "rules/text.h"

namespace rules {

void addPoints(Board& board, int amount)
{
    // Held as long long, so adding amount is not done in int.
    const long long score = numberFromText(board.scoreText());
    board.setScoreText(textFromNumber(score + amount));
}

Layer topmostVisibleLayer(const Board& board)
{
    // The first hit wins, so this relies on the order of covers: with Picture4 hidden and Picture3
    // on, Picture2 is never asked.
    for (const Layer cover : covers) {
        if (board.isLayerVisible(cover))
            return cover;
    }
    return Layer::Picture1;
}

} // namespace rules
