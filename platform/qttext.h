#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// Both sides are UTF-16, so these conversions copy characters one for one and lose nothing.
namespace platform {

inline QString toQString(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

inline std::u16string toText(const QString& text) { return text.toStdU16String(); }

} // namespace platform
