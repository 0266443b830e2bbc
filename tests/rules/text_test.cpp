// The text services that the score goes through.
#include "rules/text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using rules::numberFromText;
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

} // namespace
