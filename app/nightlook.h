#pragma once

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QString>

// The look of a quiz night's windows, which the back of a classroom reads: the type, and the gap
// between things, in logical pixels.
namespace app::nightlook {

inline constexpr int gap = 12;

// The type of the texts that the whole room reads while a team plays: the teams' names and
// totals beside the board, and every text put before the room at least as large (a team's prompt
// and its message, a wrong answer's sign, a turn's time). Headlines are larger still.
inline constexpr qreal roomPoints = 15;

inline QFont sized(qreal points, bool bold = false)
{
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The room's type (roomPoints), for a text that the room reads.
inline QFont roomFont(bool bold = false) { return sized(roomPoints, bold); }

// A label of plain text, named for tests and the page.
inline QLabel* label(const QString& name, qreal points, bool bold = false, const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setFont(sized(points, bold));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace app::nightlook
