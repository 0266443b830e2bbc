#include "rules/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace rules {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

double numberFromText(std::u16string_view text)
{
    std::string digits;
    for (const char16_t c : text) {
        if (!isDigit(c))
            break;
        digits.push_back(static_cast<char>(c));
    }
    if (digits.empty())
        return 0;

    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits alone can only be out of range upwards.
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    return value;
}

std::u16string textFromNumber(double number)
{
    // Fixed notation keeps whole numbers as plain digits however large; the longest shortest
    // fixed form of a double (the smallest subnormal) is about 330 characters.
    std::array<char, 512> buffer;
    const auto [end, error] = std::isfinite(number)
        ? std::to_chars(
            buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::fixed)
        : std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return { buffer.data(), end };
}

} // namespace rules
