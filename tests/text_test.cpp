// The text services that the score and the answers go through.
#include "platform/text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using platform::numberFromText;
using platform::sameText;
using platform::textFromNumber;

// Keeps only the low byte of each UTF-16 unit: exact for ASCII, so number texts can be compared
// through it, but U+0107 becomes the control character 0x07. Texts beyond ASCII must be compared
// as UTF-16.
std::string ascii(std::u16string_view text) { return { text.begin(), text.end() }; }

TEST(NumberFromText, ReadsTheLeadingDecimalDigits)
{
    // Reading stops at the first character that is not 0 to 9, and without a digit at the start
    // the result is 0, the same as for "0". The last value, 2^53 + 1, lies halfway between two
    // doubles and goes to the even one, 2^53.
    const std::vector<std::pair<std::u16string, double>> cases {
        { u"", 0 }, { u"0", 0 }, { u"5", 5 }, { u"15", 15 }, { u"105", 105 }, { u"007", 7 },
        { u"12 poena", 12 }, { u"2.5", 2 }, { u"1e3", 1 }, { u"poena", 0 }, { u" 5", 0 },
        { u"-5", 0 }, { u"+5", 0 },
        { u"\u0665", 0 }, // ARABIC-INDIC DIGIT FIVE is not a decimal digit here
        { u"\uFF15", 0 }, // nor is FULLWIDTH DIGIT FIVE
        { u"9007199254740993", 9007199254740992 }, // correctly rounded, not accumulated
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(numberFromText(text), number) << '"' << ascii(text) << '"';
}

TEST(NumberFromText, DigitsBeyondTheRangeOfADoubleGiveInfinity)
{
    EXPECT_EQ(numberFromText(std::u16string(400, u'9')), std::numeric_limits<double>::infinity());
    // Length alone must not overflow: 402 characters, but the leading zeros add nothing to the
    // value.
    EXPECT_EQ(numberFromText(std::u16string(400, u'0') + u"42"), 42);
}

TEST(TextFromNumber, WholeNumbersArePlainDigits)
{
    // 1e20 is past the range of a 64-bit integer, so a conversion through one would fail here.
    const std::vector<std::pair<double, std::string>> cases {
        { 0, "0" },
        { 5, "5" },
        { 15, "15" },
        { 105, "105" },
        { 1e6, "1000000" },
        { 9007199254740992, "9007199254740992" },
        { 1e20, "100000000000000000000" },
        { -5, "-5" },
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(ascii(textFromNumber(number)), text) << number;
}

TEST(TextFromNumber, OtherNumbersHaveAReadableForm)
{
    EXPECT_EQ(ascii(textFromNumber(2.5)), "2.5");
    EXPECT_EQ(ascii(textFromNumber(std::numeric_limits<double>::infinity())), "inf");
    EXPECT_EQ(ascii(textFromNumber(-std::numeric_limits<double>::infinity())), "-inf");
    // NaN equals nothing, itself included, so only its text can be compared.
    EXPECT_EQ(ascii(textFromNumber(std::numeric_limits<double>::quiet_NaN())), "nan");
    // The longest fixed forms still fit.
    EXPECT_EQ(textFromNumber(std::numeric_limits<double>::max()).size(), 309u);
    // The value is about 4.9e-324; the check leaves open how many digits follow the first zeros.
    EXPECT_EQ(
        ascii(textFromNumber(std::numeric_limits<double>::denorm_min())).substr(0, 4), "0.00");
}

TEST(TextFromNumber, WholeNumbersReadBackUnchanged)
{
    // Only whole numbers from zero up survive the round trip: "2.5" reads back as 2 and "-5" as 0.
    for (const double number : { 0.0, 5.0, 115.0, 1e15, 9007199254740992.0, 1e300 })
        EXPECT_EQ(numberFromText(textFromNumber(number)), number) << number;
}

TEST(SameText, EqualOnlyWithTheSameCharacterAtEveryPosition)
{
    struct Case {
        std::u16string a, b;
        bool same;
    };
    // The last pair needs its explicit length of 4: built from the pointer alone, both texts would
    // end at the null character as "ab" and be equal. The difference lies behind it, at index 3.
    const std::vector<Case> cases {
        { u"", u"", true },
        { u"Drela Tomsetova", u"Drela Tomsetova", true },
        { u"Drela Tomsetova", u"drela tomsetova", false },
        { u"Drela Tomsetova", u"Drela Tomsetova ", false },
        { u"Drela Tomsetova", u" Drela Tomsetova", false },
        { u"Drela Tomsetova", u"Drela  Tomsetova", false },
        { u"Drela Tomsetova", u"Drela Tomsetov", false },
        { u"Drela Tomsetova", u"Drela\u00A0Tomsetova", false }, // a no-break space is not a blank
        { u"Drela Tomsetova", u"", false },
        { u"Sertalic", u"Sertali\u0107", false },
        { std::u16string(u"ab\u0000c", 4), std::u16string(u"ab\u0000d", 4), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameText(c.a, c.b), c.same)
            << '"' << ascii(c.a) << "\" vs \"" << ascii(c.b) << '"';
}

} // namespace
