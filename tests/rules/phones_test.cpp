// What a team's phone may say to the host: each message read, and every other line refused.
#include "rules/night.h"
#include "rules/phones.h"
#include "rules/text.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using rules::PhoneAsk;
using rules::PhoneGuess;
using rules::PhoneJoin;
using rules::PhoneMessage;
using rules::PhoneName;
using rules::PhoneRejoin;

const std::string token(32, 'a');

TEST(PhoneMessages, EachIsReadAndWrittenBack)
{
    const struct {
        std::string line;
        PhoneMessage message;
    } cases[] {
        { "join ABCZ29 1", PhoneJoin { "ABCZ29", 0 } },
        { "join ABCZ29 8", PhoneJoin { "ABCZ29", 7 } },
        { "rejoin ABCZ29 " + token, PhoneRejoin { "ABCZ29", token } },
        { "ask 1 Bresan Valmirec", PhoneAsk { 0, u"Bresan Valmirec" } },
        { "ask 3 x", PhoneAsk { 2, u"x" } },
        // Blanks inside and at the ends are the answer's, as a prompt's field keeps them.
        { "ask 2  drela  ", PhoneAsk { 1, u" drela  " } },
        { "guess \xc4\x90or\xc4\x91\x65 \xd0\x8b", PhoneGuess { u"\u0110or\u0111e \u040b" } },
        { "guess " + std::string(200, 'a'), PhoneGuess { std::u16string(200, u'a') } },
        // A name as typed, blanks and all: what a team's name may be is told to the phone.
        { "name ABCZ29 Zeleni tim", PhoneName { "ABCZ29", u"Zeleni tim" } },
        { "name ABCZ29  \xc4\x8cvorak ", PhoneName { "ABCZ29", u" \u010cvorak " } },
        { "name ABCZ29 ", PhoneName { "ABCZ29", u"" } },
        { "name ABCZ29 a\tb", PhoneName { "ABCZ29", u"a\tb" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(rules::parsePhoneMessage(c.line), c.message);
        EXPECT_EQ(rules::phoneMessageText(c.message), c.line);
    }
}

TEST(PhoneMessages, AnythingElseIsRefused)
{
    const std::string refused[] {
        "",
        "join",
        "join ABCZ29",
        "join ABCZ29 0",
        "join ABCZ29 9",
        "join ABCZ29 01",
        "join ABCZ29 +1",
        "join ABCZ29 1 ",
        "join ABCZ29 1 2",
        "join abcz29 1", // the code is in capitals, as the projector shows it
        "join ABCZ2 1",
        "join ABCZ290 1",
        "join ABCO29 1", // no O, I, 0 or 1, which are read for each other
        "join  ABCZ29 1",
        "JOIN ABCZ29 1",
        "rejoin ABCZ29 " + std::string(31, 'a'),
        "rejoin ABCZ29 " + std::string(32, 'A'),
        "rejoin ABCZ29 " + std::string(32, 'g'),
        "ask 0 a",
        "ask 4 a",
        "ask 1",
        "ask 1 ",
        "ask 1    ",
        "ask 1 \xe2\x80\x8b", // a zero-width space alone
        "ask a a",
        "guess",
        "guess ",
        "guess a\nb",
        "guess a\rb",
        "guess a\tb",
        "guess a\x7f",
        "guess a\xc2\x85", // NEL
        "guess a\xe2\x80\xae", // right-to-left override
        "guess a\xe2\x80\xa8", // line separator
        "guess \xff",
        "guess \xc0\xaf", // overlong
        "guess \xed\xa0\x80", // a surrogate
        "guess " + std::string(201, 'a'),
        "guess " + std::string(506, 'a').substr(0, 0) + std::string(rules::maxPhoneLine, 'a'),
        std::string("guess a\0b", 9),
        "score 100",
        "name",
        "name ABCZ29",
        "name abcz29 Zeleni",
        "name ABCZ29 \xff",
        "name ABCZ29 " + std::string(rules::maxPhoneLine, 'a'),
    };
    for (const std::string& line : refused) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(rules::parsePhoneMessage(line));
    }
}

TEST(PhoneMessages, RoomCodesAndTokensAreOfTheirForm)
{
    for (std::uint64_t random : { std::uint64_t(0), std::uint64_t(1), ~std::uint64_t(0), std::uint64_t(0x123456789abcdef) }) {
        const std::string code = rules::roomCodeOf(random);
        EXPECT_TRUE(rules::isRoomCode(code)) << code;
        EXPECT_TRUE(rules::parsePhoneMessage("join " + code + " 1"));
    }
    EXPECT_NE(rules::roomCodeOf(1), rules::roomCodeOf(2));
    const std::string drawn = rules::phoneTokenOf(0x0123456789abcdef, 0xfedcba9876543210);
    EXPECT_EQ(drawn, "0123456789abcdeffedcba9876543210");
    EXPECT_TRUE(rules::parsePhoneMessage("rejoin ABCZ29 " + drawn));
}

// A phone's new team, beside the teams named before: the teams' own rules, told as a sentence.
TEST(PhoneMessages, ANewTeamIsOneThatTheTeamsRulesTake)
{
    const std::vector<std::u16string> two { u"Plavi", u"Crveni" };
    const std::vector<std::u16string> eight { u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8" };
    const struct {
        const std::vector<std::u16string>& teams;
        std::u16string name;
        std::optional<std::string> problem;
    } cases[] {
        { two, u"Zeleni", std::nullopt },
        { two, u"  Zeleni ", std::nullopt },
        { two, std::u16string(std::size_t(rules::maxTeamNameLength), u'z'), std::nullopt },
        { two, u"", "Ime tima ne sme da bude prazno." },
        { two, u"   ", "Ime tima ne sme da bude prazno." },
        // Shown escaped, never as it would act on the phone's line.
        { two, u"a\tb", "Ime tima \"a\\x09b\" sadrzi kontrolni znak." },
        { two, u"a\u202eb", "Ime tima \"a\\u202eb\" sadrzi kontrolni znak." },
        { two, u" plavi", "Tim \"plavi\" je zadat dva puta." },
        { eight, u"9", "Timova moze da bude najvise 8, a ima ih 9." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rules::utf8Of(c.name));
        const auto problem = rules::newTeamProblem(c.teams, c.name);
        EXPECT_EQ(problem, c.problem);
    }
    EXPECT_TRUE(rules::newTeamProblem(two, std::u16string(std::size_t(rules::maxTeamNameLength) + 1, u'z')));
    EXPECT_EQ(rules::trimmedTeamName(u" \u00a0Zeleni tim  "), u"Zeleni tim");
}

} // namespace
