#pragma once

#include <string>
#include <string_view>

// The board is the whole state of a game, held by the window's controls. The rules keep nothing
// of their own: they ask the board afresh each time.
namespace rules {

// The four pictures, numbered as their controls: 4 lies uppermost, 1 is the full photograph and is
// never hidden.
enum class Layer { Picture1 = 1, Picture2 = 2, Picture3 = 3, Picture4 = 4 };

// The three covers, uppermost first: the order in which the questions take them off, and in
// which the rules look for the topmost one still on.
inline constexpr Layer covers[] = { Layer::Picture4, Layer::Picture3, Layer::Picture2 };

// The three stacked question buttons, uppermost first.
enum class QuestionButton { Command4, Command3, Command2 };

class Board {
public:
    virtual ~Board() = default;

    virtual bool isLayerVisible(Layer layer) const = 0;
    // Hiding a layer that is already hidden changes nothing.
    virtual void hideLayer(Layer layer) = 0;
    virtual void hideQuestionButton(QuestionButton button) = 0;

    // Empty at the start, afterwards a whole number in decimal digits.
    virtual std::u16string scoreText() const = 0;
    virtual void setScoreText(std::u16string_view text) = 0;

protected:
    Board() = default;
    Board(const Board&) = default;
    Board& operator=(const Board&) = default;
};

// Raises the score by amount: reads the score text as a whole number (the empty text is 0), adds
// and writes the sum back as text.
void addPoints(Board& board, int amount);

// The highest-numbered visible layer, asking 4, then 3, then 2. Picture1 is never hidden, so the
// answer is Picture1 when the three covers are gone.
Layer topmostVisibleLayer(const Board& board);

} // namespace rules
