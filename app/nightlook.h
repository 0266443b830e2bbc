#pragma once

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QString>

// The look of a quiz night's windows, which the back of a classroom reads: the type, and the gap
// between things, in logical pixels.
namespace app::nightlook {

inline constexpr int gap = 12;

inline QFont sized(qreal points, bool bold = false)
{
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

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
