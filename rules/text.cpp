/*
 * Converts, escapes and compares the texts that the rules work with, through free functions that
 * keep no state between calls. Numbers are read and written digit by digit, and utf8Of and utf16Of
 * carry text between the two encodings. An answer is compared by folding both sides: small lowers
 * a letter, the one-letter asRead turns it into plain Latin, the whole-text asRead also tidies the
 * blanks, and sameToAReader tests the results for equality. For quoting, oneLine walks raw UTF-8
 * bytes, so it also accepts text that utf16Of would refuse.
 */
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
        // Eighteen nines still fit a long long, while nineteen might not. Leading zeros count
        // towards the eighteen.
        if (c < u'0' || c > u'9' || digits == 18)
            break;
        number = number * 10 + (c - u'0');
        ++digits;
    }
    return number;
}

std::u16string textFromNumber(long long number)
{
    // The longest result, the lowest long long, takes 20 characters with its sign, so to_chars has
    // room for any value and its error code needs no check.
    std::array<char, 24> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
    return { buffer.data(), end };
}

namespace {

// The line or paragraph separator or bidirectional control whose UTF-8 starts at i, or 0.
char16_t separatorOrBidiAt(std::string_view utf8, std::size_t i)
{
    // Reading past the end gives 0, which matches none of the bytes tested below, so a sequence
    // cut short is not recognised.
    const auto at = [&](std::size_t k) { return i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0; };
    char16_t c = 0;
    if (at(0) == 0xD8 && at(1) == 0x9C)
        c = 0x061C;
    else if (at(0) == 0xE2 && (at(1) == 0x80 || at(1) == 0x81) && (at(2) & 0xC0) == 0x80)
        c = char16_t(0x2000 | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F));
    return c == 0x2028 || c == 0x2029 || isBidiControl(c) ? c : 0;
}

} // namespace

// A backslash already in the text is copied unchanged, so the result is for showing and cannot be
// turned back into the original.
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
        else if (const char16_t c = separatorOrBidiAt(utf8, i)) { // U+2028, U+2029, U+202E, ...
            line.append("\\u").append(1, hex[c >> 12]).append(1, hex[(c >> 8) & 0xF]).append(1, hex[(c >> 4) & 0xF]).append(1, hex[c & 0xF]);
            // The loop's own ++i steps over one byte, so this skips the rest: one more for U+061C,
            // which has two bytes, and two more for the others, which have three.
            i += c < 0x800 ? 1 : 2;
        }
        else {
            line.push_back(utf8[i]);
        }
    }
    return line;
}

std::string utf8Of(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The low half is consumed by the ++i inside the sum, so its presence has to be tested
        // first. D83D DE00 gives 0x10000 + 0xF400 + 0x200, U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(char(c));
        }
        else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
        else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::optional<std::u16string> utf16Of(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        // A length of 0 means a stray continuation byte or a lead of F8 and above. Checking the
        // end here lets the inner loop index without a test of its own.
        if (length == 0 || i + length > utf8.size())
            return std::nullopt;
        // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by that length: C0 80 decodes to
        // 0, below 0x80, and is refused as overlong.
        constexpr char32_t least[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        if (c < 0x10000) {
            out.push_back(char16_t(c));
        }
        else {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        i += length;
    }
    return out;
}

bool isBlank(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F
        || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

namespace {

// The small letter of a capital of Latin (Basic, Latin-1, Extended-A, the digraph letters) or
// Cyrillic; any other character as it is.
char16_t small(char16_t c)
{
    // 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    // Extended-A pairs its letters capital first, from an even code point up to U+0137 and
    // from U+014A to U+0177, and from an odd one in between and after; U+0130 and U+0131 are
    // Turkish i's, and U+0138, U+0149 and U+017F have no pair.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    if (c == 0x178)
        return 0xFF;
    // Each digraph has three forms in a row, and the division rounds to its group: 0x1C8 gives 4 /
    // 3 * 3 = 3, so 0x1C9.
    if (c >= 0x1C4 && c <= 0x1CC) // DŽ Dž dž, LJ Lj lj, NJ Nj nj
        return 0x1C6 + (c - 0x1C4) / 3 * 3;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

// What a reader takes a small letter for: Serbian Cyrillic in Latin, without the marks that
// the game's texts leave out; đ as dj, or as d where dAlone.
std::u16string_view asRead(char16_t c, bool dAlone)
{
    // Expects a letter already lowered by small, since capitals are not listed. An empty result
    // tells the caller to keep the character.
    switch (c) {
    case 0x107: case 0x10D: case 0x446: case 0x447: case 0x45B: return u"c"; // ć č ц ч ћ
    case 0x161: case 0x441: case 0x448: return u"s"; // š с ш
    case 0x17E: case 0x436: case 0x437: return u"z"; // ž ж з
    case 0x111: case 0x452: return dAlone ? u"d" : u"dj"; // đ ђ
    case 0x1C6: case 0x45F: return u"dz"; // ǆ џ
    case 0x1C9: case 0x459: return u"lj"; // ǉ љ
    case 0x1CC: case 0x45A: return u"nj"; // ǌ њ
    case 0x430: return u"a";
    case 0x431: return u"b";
    case 0x432: return u"v";
    case 0x433: return u"g";
    case 0x434: return u"d";
    case 0x435: return u"e";
    case 0x438: return u"i";
    case 0x458: return u"j";
    case 0x43A: return u"k";
    case 0x43B: return u"l";
    case 0x43C: return u"m";
    case 0x43D: return u"n";
    case 0x43E: return u"o";
    case 0x43F: return u"p";
    case 0x440: return u"r";
    case 0x442: return u"t";
    case 0x443: return u"u";
    case 0x444: return u"f";
    case 0x445: return u"h";
    default: return {};
    }
}

std::u16string asRead(std::u16string_view text, bool dAlone)
{
    std::u16string read;
    read.reserve(text.size());
    bool blankBefore = false;
    for (const char16_t c : text) {
        // This must come before the isBlank test, which accepts both characters too and would
        // split a word at an invisible mark.
        if (c == 0x200B || c == 0xFEFF)
            continue;
        if (isBlank(c)) {
            // A blank is only remembered here and written before the next visible character, so
            // runs shrink to one space and blanks at either end vanish.
            blankBefore = !read.empty();
            continue;
        }
        if (blankBefore)
            read.push_back(u' ');
        blankBefore = false;
        const char16_t letter = small(c);
        if (const std::u16string_view latin = asRead(letter, dAlone); !latin.empty())
            read.append(latin);
        else
            read.push_back(letter);
    }
    return read;
}

} // namespace

std::u16string smallLetters(std::u16string_view text)
{
    std::u16string letters(text);
    for (char16_t& c : letters)
        c = small(c);
    return letters;
}

bool isBidiControl(char16_t c)
{
    // oneLine asks this about decoded characters, but its decoder yields only U+061C and U+2000 to
    // U+207F; a control added outside those would need decoding there too.
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool sameToAReader(std::u16string_view typed, std::u16string_view listed)
{
    // One reading of đ holds for the whole text: "Đorđe" becomes "djordje" or "dorde", so
    // "Djorde", which mixes them, does not match it. Nor do "djordje" and "dorde" match each
    // other, though both match "Đorđe". Two texts of nothing but blanks are equal.
    return asRead(typed, false) == asRead(listed, false) || asRead(typed, true) == asRead(listed, true);
}

std::string counted(long long n, std::string_view one, std::string_view few, std::string_view many)
{
    const long long last = n % 10, lastTwo = n % 100;
    // The last two digits overrule the last one for the teens: 112 ends in 2 but takes many, while
    // 102 takes few. Zero takes many.
    const std::string_view noun = last == 1 && lastTwo != 11 ? one
        : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? few
        : many;
    return std::to_string(n) + ' ' + std::string(noun);
}

} // namespace rules
