#include "rules/text.h"

#include <array>
#include <charconv>
#include <string>

namespace rules {

long long numberFromText(std::u16string_view text)
{
    long long number = 0;
    int digits = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9' || digits == 18)
            break;
        number = number * 10 + (c - u'0');
        ++digits;
    }
    return number;
}

std::u16string textFromNumber(long long number)
{
    std::array<char, 24> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
    return { buffer.data(), end };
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
