// Reads any bytes as a line from a team's phone. Whatever they are, a message read is within its
// bounds (a team of a night, one of the three questions, an answer that a prompt would take: not
// empty, not only blanks, no control character), and written again it is the line read, byte for
// byte, so that the host takes nothing but what a phone's page sends; a new team's name that the
// host takes is one that the teams' rules take. A broken promise aborts,
// for the fuzzer to keep the input.
#include "promise.h"
#include "rules/night.h"
#include "rules/phones.h"
#include "rules/text.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

void checkAnswer(const std::u16string& answer)
{
    check(!answer.empty() && answer.size() <= rules::maxPhoneAnswer, "an answer is within its bounds");
    check(!std::all_of(answer.begin(), answer.end(), rules::isBlank), "an answer is more than blanks");
    check(std::none_of(answer.begin(), answer.end(), [](char16_t c) { return c < 0x20 || c == 0x7f; }),
        "an answer has no control character");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto message = rules::parsePhoneMessage(line);
    if (!message)
        return 0;
    check(size <= rules::maxPhoneLine, "a line read is within its bound");
    check(rules::phoneMessageText(*message) == line, "a message read is written again as it was");
    if (const auto* join = std::get_if<rules::PhoneJoin>(&*message)) {
        check(rules::isRoomCode(join->code), "a join gives a room's code");
        check(join->team >= 0 && join->team < rules::maxTeams, "a join names a team of a night");
    }
    else if (const auto* rejoin = std::get_if<rules::PhoneRejoin>(&*message))
        check(rules::isRoomCode(rejoin->code) && rejoin->token.size() == rules::phoneTokenLength, "a rejoin gives a code and a token");
    else if (const auto* ask = std::get_if<rules::PhoneAsk>(&*message)) {
        check(ask->question >= 0 && ask->question < 3, "a question is one of the three");
        checkAnswer(ask->answer);
    }
    else if (const auto* guess = std::get_if<rules::PhoneGuess>(&*message))
        checkAnswer(guess->answer);
    else {
        // A new team's name, as the host would take it beside two teams named before.
        const auto& named = std::get<rules::PhoneName>(*message);
        check(rules::isRoomCode(named.code), "a name gives a room's code");
        const std::vector<std::u16string> teams { u"Plavi", u"Crveni" };
        if (!rules::newTeamProblem(teams, named.name)) {
            std::vector<std::u16string> all = teams;
            all.push_back(rules::trimmedTeamName(named.name));
            check(!rules::teamsProblem(all), "a new team taken is one that the teams' rules take");
            checkAnswer(all.back());
        }
    }
    return 0;
}
