// The text services that the score goes through.
#include "rules/text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using rules::numberFromText;
using rules::textFromNumber;

std::string ascii(std::u16string_view text) { return { text.begin(), text.end() }; }

TEST(NumberFromText, ReadsTheLeadingDecimalDigits)
{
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
    EXPECT_EQ(numberFromText(std::u16string(400, u'0') + u"42"), 42);
}

TEST(TextFromNumber, WholeNumbersArePlainDigits)
{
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
    EXPECT_EQ(ascii(textFromNumber(std::numeric_limits<double>::quiet_NaN())), "nan");
    // The longest fixed forms still fit.
    EXPECT_EQ(textFromNumber(std::numeric_limits<double>::max()).size(), 309u);
    EXPECT_EQ(
        ascii(textFromNumber(std::numeric_limits<double>::denorm_min())).substr(0, 4), "0.00");
}

TEST(TextFromNumber, WholeNumbersReadBackUnchanged)
{
    for (const double number : { 0.0, 5.0, 115.0, 1e15, 9007199254740992.0, 1e300 })
        EXPECT_EQ(numberFromText(textFromNumber(number)), number) << number;
}

} // namespace
