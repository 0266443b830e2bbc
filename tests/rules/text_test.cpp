// The text services that the score goes through.
#include "rules/text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using rules::numberFromText;
using rules::sameToAReader;
using rules::textFromNumber;

std::string ascii(std::u16string_view text) { return { text.begin(), text.end() }; }

TEST(NumberFromText, ReadsTheLeadingDecimalDigits)
{
    const std::vector<std::pair<std::u16string, long long>> cases {
        { u"", 0 }, { u"0", 0 }, { u"5", 5 }, { u"15", 15 }, { u"105", 105 }, { u"007", 7 },
        { u"12 poena", 12 }, { u"2.5", 2 }, { u"1e3", 1 }, { u"poena", 0 }, { u" 5", 0 },
        { u"-5", 0 }, { u"+5", 0 },
        { u"\u0665", 0 }, // ARABIC-INDIC DIGIT FIVE is not a decimal digit here
        { u"\uFF15", 0 }, // nor is FULLWIDTH DIGIT FIVE
        // Never overflows: a run too long is read as far as it fits.
        { std::u16string(400, u'9'), 999999999999999999 },
        { std::u16string(400, u'0') + u"42", 0 },
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(numberFromText(text), number) << '"' << ascii(text) << '"';
}

TEST(TextFromNumber, WholeNumbersArePlainDigitsAndReadBackUnchanged)
{
    const std::vector<std::pair<long long, std::string>> cases {
        { 0, "0" }, { 5, "5" }, { 15, "15" }, { 105, "105" }, { 195, "195" }, { -5, "-5" },
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(ascii(textFromNumber(number)), text) << number;
        if (number >= 0) {
            EXPECT_EQ(numberFromText(textFromNumber(number)), number) << number;
        }
    }
}

struct Reading {
    std::u16string typed;
    std::u16string listed;
    bool same;
};

TEST(SameToAReader, FoldsCaseBlanksSerbianMarksAndScript)
{
    const std::vector<Reading> cases {
        // Case, blanks at the ends and runs of blanks.
        { u"sabac", u"Šabac", true },
        { u"ŠABAC", u"šabac", true },
        { u"  Novi   Sad ", u"Novi Sad", true },
        { u"Novi\tSad", u"Novi Sad", true },
        { u"Novi\u00A0Sad", u"Novi Sad", true },
        { u"Novi\u200BSad", u"NoviSad", true }, // a zero-width space is nothing
        { u"NoviSad", u"Novi Sad", false },      // but a missing blank is a different word
        // The marks of Serbian Latin, and đ as dj or as d.
        { u"Cacak", u"Čačak", true },
        { u"cuprija", u"Ćuprija", true },
        { u"Zabalj", u"Žabalj", true },
        { u"Djordje", u"Đorđe", true },
        { u"Dorde", u"Đorđe", true },
        { u"Đorđe", u"Djordje", true },
        { u"Đorđe", u"Dorde", true },
        { u"Djorde", u"Đorđe", false }, // one đ as dj and the other as d is neither spelling
        // Cyrillic, letter for letter, capitals too.
        { u"Шабац", u"Šabac", true },
        { u"шабац", u"sabac", true },
        { u"Љубовија", u"Ljubovija", true },
        { u"Њујорк", u"Njujork", true },
        { u"Џеп", u"džep", true },
        { u"ЋУПРИЈА", u"cuprija", true },
        { u"Ђорђе", u"Dorde", true },
        { u"ЖАБАЉ", u"zabalj", true },
        { u"Чачак", u"Cacak", true },
        { u"сунцокрет", u"suncokret", true },
        { u"хлеб", u"hleb", true },
        { u"Шабац", u"Шабац", true },
        // The digraph letters of Latin are their two letters.
        { u"\u01C5ep", u"džep", true },  // Dž as one letter
        { u"\u01C8ubovija", u"Ljubovija", true },
        // Nothing else is folded: other marks, other letters, a different word, nothing typed.
        { u"Sabac", u"Šapca", false },
        { u"cafe", u"café", false },
        { u"Sabac", u"Sabac.", false },
        { u"", u"Šabac", false },
        { u"   ", u"Šabac", false },
        { u"Beograd", u"Београд", true },
        { u"Beograd", u"Бeoград", true }, // mixed scripts in one word, as a phone's keyboard switches
        { u"Beograd", u"Beograde", false },
    };
    for (const auto& [typed, listed, same] : cases)
        EXPECT_EQ(sameToAReader(typed, listed), same) << rules::utf8Of(typed) << " / " << rules::utf8Of(listed);
}

TEST(SameToAReader, CapitalsOfLatinAndCyrillicAreTheirSmallLetters)
{
    // Every capital of Latin-1, Extended-A and Cyrillic that has a small letter matches it.
    const std::vector<std::pair<char16_t, char16_t>> pairs {
        { u'A', u'a' }, { u'Z', u'z' }, { 0xC0, 0xE0 }, { 0xDE, 0xFE }, { 0x100, 0x101 },
        { 0x10C, 0x10D }, { 0x106, 0x107 }, { 0x110, 0x111 }, { 0x139, 0x13A }, { 0x147, 0x148 },
        { 0x14A, 0x14B }, { 0x160, 0x161 }, { 0x178, 0xFF }, { 0x17D, 0x17E }, { 0x400, 0x450 },
        { 0x40F, 0x45F }, { 0x410, 0x430 }, { 0x42F, 0x44F },
    };
    for (const auto& [capital, smallLetter] : pairs) {
        EXPECT_TRUE(sameToAReader(std::u16string(1, capital), std::u16string(1, smallLetter)))
            << int(capital);
    }
    EXPECT_FALSE(sameToAReader(u"\u00D7", u"\u00F7")); // × and ÷ are no letters
    EXPECT_FALSE(sameToAReader(u"I", u"\u0131"));      // nor is a Turkish dotless i an I
}

TEST(Utf16Of, ReadsBackWhatUtf8OfWritesAndNothingElse)
{
    for (const std::u16string& text : { std::u16string(), std::u16string(u"Čačak"), std::u16string(u"Ђорђе"),
             std::u16string(u"\U0001F3C6 pobednici"), std::u16string(u"\u07FF\u0800\uFFFF") }) {
        const auto back = rules::utf16Of(rules::utf8Of(text));
        ASSERT_TRUE(back) << rules::utf8Of(text);
        EXPECT_EQ(*back, text);
    }
    const std::string notUtf8[] {
        "\x80",             // a continuation without its lead
        "\xC4",             // a lead without its continuation
        "\xC4" "A",         // a lead followed by another character
        "\xC0\x80",         // an overlong NUL
        "\xE0\x80\xAF",     // an overlong "/"
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xFF",
        std::string("Plavi") + char(0xF0),
    };
    for (const std::string& text : notUtf8)
        EXPECT_FALSE(rules::utf16Of(text)) << testing::PrintToString(text);
}

} // namespace

TEST(Text, ANumberWithItsNounAsSerbianCounts)
{
    const struct {
        long long n;
        const char* counted;
    } cases[] {
        { 0, "0 rundi" }, { 1, "1 runda" }, { 2, "2 runde" }, { 4, "4 runde" }, { 5, "5 rundi" },
        { 11, "11 rundi" }, { 12, "12 rundi" }, { 14, "14 rundi" }, { 21, "21 runda" },
        { 22, "22 runde" }, { 111, "111 rundi" }, { 112, "112 rundi" }, { 101, "101 runda" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::counted(c.n, "runda", "runde", "rundi"), c.counted) << c.n;
}
