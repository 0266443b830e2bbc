#include "rules/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

// Floating-point <charconv> is C++17's, but some standard libraries still lack it (libc++ before
// LLVM 14 or so, which Emscripten 3.1 ships): they do not define __cpp_lib_to_chars, and the C
// library stands in, with the same results. TAVIRNA_C_NUMBER_TEXT picks it anywhere, for tests.
#if defined(__cpp_lib_to_chars) && !defined(TAVIRNA_C_NUMBER_TEXT)
#define TAVIRNA_CHARCONV_NUMBER_TEXT 1
#else
#define TAVIRNA_CHARCONV_NUMBER_TEXT 0
#endif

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

#if TAVIRNA_CHARCONV_NUMBER_TEXT
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits alone can only be out of range upwards.
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    return value;
#else
    // Digits alone read the same in every locale; strtod rounds correctly and gives HUGE_VAL,
    // infinity, past the largest double.
    return std::strtod(digits.c_str(), nullptr);
#endif
}

std::u16string textFromNumber(double number)
{
    // Fixed notation keeps whole numbers as plain digits however large; the longest shortest
    // fixed form of a double (the smallest subnormal) is about 330 characters.
    std::array<char, 512> buffer;
#if TAVIRNA_CHARCONV_NUMBER_TEXT
    const auto [end, error] = std::isfinite(number)
        ? std::to_chars(
            buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::fixed)
        : std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return { buffer.data(), end };
#else
    if (!std::isfinite(number))
        return std::isnan(number) ? u"nan" : number < 0 ? u"-inf" : u"inf";
    // The fewest decimals that read back the same: printf rounds correctly, so the first that
    // does is the shortest fixed form. printf and strtod share the locale's decimal point, which
    // becomes '.' in the text.
    int length = 0;
    for (int decimals = 0; decimals <= 1074; ++decimals) {
        // A shortest form fits the buffer; a longer attempt is cut to it, which is never kept.
        length = std::min(std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, number),
            int(buffer.size()) - 1);
        if (std::strtod(buffer.data(), nullptr) == number)
            break;
    }
    std::u16string text(buffer.data(), buffer.data() + length);
    for (char16_t& c : text) {
        if (c != u'-' && !isDigit(c))
            c = u'.';
    }
    return text;
#endif
}

std::string oneLine(std::string_view utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string line;
    line.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (byte == '\n') {
            line += "\\n";
        }
        else if (byte < 0x20 || byte == 0x7F) {
            line.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 0xF]);
        }
        else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) { // C1: U+0080 to U+009F
            line.append("\\u00").append(1, hex[next >> 4]).append(1, hex[next & 0xF]);
            ++i;
        }
        else if (byte == 0xE2 && next == 0x80 && i + 2 < utf8.size()
            && (utf8[i + 2] == '\xA8' || utf8[i + 2] == '\xA9')) { // U+2028, U+2029
            line.append(utf8[i + 2] == '\xA8' ? "\\u2028" : "\\u2029");
            i += 2;
        }
        else {
            line.push_back(utf8[i]);
        }
    }
    return line;
}

} // namespace rules
