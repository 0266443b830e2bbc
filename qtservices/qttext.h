#pragma once

#include "rules/text.h"

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// Both sides are UTF-16, so these conversions copy characters one for one and lose nothing.
namespace qtservices {

inline QString toQString(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

inline std::u16string toText(const QString& text) { return text.toStdU16String(); }

// A text from a file (a name, a path, a text of a round) fit to quote in a one-line message.
inline QString oneLine(const QString& text)
{
    return QString::fromStdString(rules::oneLine(text.toStdString()));
}

} // namespace qtservices
