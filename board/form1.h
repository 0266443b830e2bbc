#pragma once

#include "qtservices/qtservices.h"
#include "rules/board.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <optional>

class QPushButton;

namespace Ui {
class Form1;
}

namespace rules {
struct Question;
struct Round;
} // namespace rules

namespace board {

class Picture;

// The face that draws the layout data's labels, where the platform draws their face ("MS Sans
// Serif", a bitmap face of old) with another by that face's name, as Windows draws it with its
// TrueType successor; empty, the layout's own. For every Form1 made afterwards: the platform's
// host sets it once, with its fonts.
void drawLayoutFaceWith(const QString& family);
// The face named so, empty where none has been.
const QString& layoutFaceDrawnWith();

// The game's window, or in a quiz night the board inside the night's window. It carries the whole
// board: the visibility of its pictures and
// question buttons, and the caption of Label1. Each button's Click runs its rule, which reads and
// changes the board through this window; the window keeps no game state besides its controls.
// It starts with no images: whoever opens it gives each picture its image.
class Form1 final : public QWidget, public rules::Board {
    Q_OBJECT

public:
    // round must outlive the window; end is what the guess that ends the game does last.
    explicit Form1(const rules::Round& round, qtservices::ProgramEnd end = {});
    ~Form1() override;

    // Where the prompts and the message go (a quiz night places them below the picture).
    void placeDialogs(qtservices::PlaceDialog place);
    // The type of the prompts and the message (a quiz night's, which the room reads); unset, the
    // window's.
    void setDialogFont(const QFont& font) { dialogFont_ = font; }
    // The topmost layer when the guess was last asked: what the reward went by, if it was right.
    rules::Layer guessedUnder() const { return guessedUnder_; }

    // image must be opaque and 512 x 345 in logical pixels, to fill the picture's frame.
    void setLayerImage(rules::Layer layer, const QPixmap& image);
    Picture& picture(rules::Layer layer) const;

    // The question of that number (from 0, as the round lists them) asked, and the guess, answered
    // with a text typed elsewhere (on a team's phone) instead of in the prompt: the same rules on
    // this board, and the same signals; the guess's message is shown as ever. Whether the
    // answer counted.
    bool askTyped(int question, std::u16string typed);
    bool guessTyped(std::u16string typed);
    // Whether the question's button is still on the board.
    bool isQuestionOn(rules::QuestionButton button) const;

    bool isLayerVisible(rules::Layer layer) const override;
    void hideLayer(rules::Layer layer) override;
    void hideQuestionButton(rules::QuestionButton button) override;
    std::u16string scoreText() const override;
    void setScoreText(std::u16string_view text) override;

Q_SIGNALS:
    // A question or the guess was answered, and the rule found the answer wrong; a cancelled
    // prompt is no answer. After the rule has done all it does with it.
    void answeredWrong();
    // The guess was right and rewarded: its message is about to show.
    void guessRewarded();
    // The guess was answered wrong, after answeredWrong; guessedUnder() is the topmost layer when
    // it was asked, before any cover that it cost.
    void guessedWrong();

private:
    QPushButton* button(rules::QuestionButton button) const;
    bool ask(const rules::Question& question, std::optional<std::u16string> typed = std::nullopt);
    bool guess(std::optional<std::u16string> typed = std::nullopt);

    const rules::Round& round_;
    const qtservices::ProgramEnd end_;
    qtservices::PlaceDialog place_;
    std::optional<QFont> dialogFont_;
    rules::Layer guessedUnder_ = rules::Layer::Picture4;
    std::unique_ptr<Ui::Form1> ui_;
};

} // namespace board
