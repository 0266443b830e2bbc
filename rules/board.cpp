#include "rules/board.h"

#include "platform/text.h"

namespace rules {

void addPoints(Board& board, int amount)
{
    const double score = platform::numberFromText(board.scoreText());
    board.setScoreText(platform::textFromNumber(score + amount));
}

Layer topmostVisibleLayer(const Board& board)
{
    for (const Layer cover : { Layer::Picture4, Layer::Picture3, Layer::Picture2 }) {
        if (board.isLayerVisible(cover))
            return cover;
    }
    return Layer::Picture1;
}

} // namespace rules
