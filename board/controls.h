#pragma once

#include <QLabel>

// The controls of Form1 that are more than their Qt class, each a class of its own in the layout
// data, so that what a screen reader is told of them is found by class.
namespace board {

// Picture1 to Picture4: one of the four stacked pictures.
class Picture final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Tells a screen reader that this picture is now the uppermost, with fewer covers on it.
    void announceUncovered();
};

// Label1: the score text.
class Score final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Shows the score and tells a screen reader that it has a new value.
    void setScore(const QString& score);
};

} // namespace board
