/*
 * Turns changes of picture and score into Qt accessibility events.
 */
#include "board/controls.h"

#include <QAccessible>

namespace board {

void Picture::announceUncovered()
{
    QAccessible::State changed;
    // This flags which state changed, not its new value.
    changed.invisible = true;
    QAccessibleStateChangeEvent shown(this, changed);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void Score::setScore(const QString& score)
{
    // The text goes first, as handlers of the event may read it back.
    setText(score);
    QAccessibleValueChangeEvent changed(this, score.toDouble());
    QAccessible::updateAccessibility(&changed);
}

} // namespace board
