/*
 * Reads and writes the one-line text messages of a quiz night's phones, makes the room codes and
 * tokens they carry, and judges a new team's name. parsePhoneMessage cuts a line at its first
 * spaces and passes the pieces through small checkers, so that one bad piece refuses the whole
 * line. phoneMessageText writes the same forms from the structs. Teams and questions count from 1
 * in the text and from 0 in the structs. Nothing is kept between calls: the random numbers and the
 * teams come from the caller.
 */
#include "rules/phones.h"

#include "rules/night.h"
#include "rules/quiz.h"
#include "rules/text.h"

#include <algorithm>

namespace rules {

namespace {

constexpr std::string_view hexDigits = "0123456789abcdef";

// A whole number written plainly: digits alone, no sign, no leading zero; none beyond max.
std::optional<int> plainNumber(std::string_view text, int max)
{
    // At most three digits, so the sum below cannot overflow an int. "07" is refused here, while a
    // lone "0" passes and falls to the range check.
    if (text.empty() || text.size() > 3 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > max)
        return std::nullopt;
    return value;
}

// Lowercase digits only, as phoneTokenOf writes them: a token in capitals is refused.
bool isToken(std::string_view text)
{
    return text.size() == phoneTokenLength
        && std::all_of(text.begin(), text.end(), [](char c) { return hexDigits.find(c) != std::string_view::npos; });
}

// An answer as typed: what a prompt's field would take, less what no answer holds.
std::optional<std::u16string> answerOf(std::string_view utf8)
{
    std::optional<std::u16string> text = utf16Of(utf8);
    // The length counts UTF-16 units, so a character outside the basic plane counts as two.
    if (!text || text->empty() || text->size() > maxPhoneAnswer)
        return std::nullopt;
    if (std::all_of(text->begin(), text->end(), isBlank))
        return std::nullopt;
    // Refuses the C0 and C1 controls, DEL, the Unicode line and paragraph separators and the
    // bidirectional controls.
    const bool clean = std::none_of(text->begin(), text->end(), [](char16_t c) {
        return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029 || isBidiControl(c);
    });
    if (!clean)
        return std::nullopt;
    return text;
}

// The first word and the rest after its one space.
std::pair<std::string_view, std::string_view> split(std::string_view text)
{
    // Only the first space cuts, so the rest may hold more of them. Without a space the rest is
    // empty, just as when the space ends the text. Both views point into the caller's text.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return { text, {} };
    return { text.substr(0, space), text.substr(space + 1) };
}

} // namespace

std::string roomCodeOf(std::uint64_t random)
{
    // Takes the number's digits in base roomCodeLetters.size(), the lowest first, so the same
    // number gives the same code.
    std::string code;
    for (std::size_t i = 0; i < roomCodeLength; ++i) {
        code += roomCodeLetters[random % roomCodeLetters.size()];
        random /= roomCodeLetters.size();
    }
    return code;
}

bool isRoomCode(std::string_view text)
{
    return text.size() == roomCodeLength && std::all_of(text.begin(), text.end(), [](char c) {
        return roomCodeLetters.find(c) != std::string_view::npos;
    });
}

std::string phoneTokenOf(std::uint64_t high, std::uint64_t low)
{
    std::string token;
    // Sixteen digits for each half, the highest four bits first and leading zeros kept, so the
    // length is 32 whatever the values: a half of 0x1f ends in "1f" after fourteen zeros.
    for (std::uint64_t part : { high, low })
        for (int shift = 60; shift >= 0; shift -= 4)
            token += hexDigits[(part >> shift) & 0xf];
    return token;
}

std::optional<PhoneMessage> parsePhoneMessage(std::string_view line)
{
    // Checked before anything is cut or converted, so an overlong line costs no more than this.
    if (line.size() > maxPhoneLine)
        return std::nullopt;
    const auto [word, rest] = split(line);
    if (word == "join" || word == "rejoin") {
        // Both forms hold exactly two fields after the word; another space in the last one refuses
        // the line.
        const auto [code, last] = split(rest);
        if (!isRoomCode(code) || last.find(' ') != std::string_view::npos)
            return std::nullopt;
        if (word == "rejoin") {
            if (!isToken(last))
                return std::nullopt;
            return PhoneRejoin { std::string(code), std::string(last) };
        }
        const std::optional<int> team = plainNumber(last, maxTeams);
        if (!team)
            return std::nullopt;
        // "3" on the line becomes team 2 here. The code is copied, as the view lasts only as long
        // as the line.
        return PhoneJoin { std::string(code), *team - 1 };
    }
    if (word == "name") {
        // The code, its space and the name, empty as it may be: the host tells the phone why not.
        const auto [code, typed] = split(rest);
        std::optional<std::u16string> name = utf16Of(typed);
        // split gives an empty name both with and without the space after the code; the sizes tell
        // them apart, equal only where the space is missing.
        if (!isRoomCode(code) || rest.size() == code.size() || !name)
            return std::nullopt;
        return PhoneName { std::string(code), std::move(*name) };
    }
    if (word == "ask") {
        const auto [number, typed] = split(rest);
        const std::optional<int> question = plainNumber(number, int(questions.size()));
        // The answer is all that follows the number's space, so it may hold spaces itself.
        std::optional<std::u16string> answer = answerOf(typed);
        if (!question || !answer)
            return std::nullopt;
        return PhoneAsk { *question - 1, std::move(*answer) };
    }
    if (word == "guess") {
        std::optional<std::u16string> answer = answerOf(rest);
        if (!answer)
            return std::nullopt;
        return PhoneGuess { std::move(*answer) };
    }
    return std::nullopt;
}

std::string phoneMessageText(const PhoneMessage& message)
{
    // One overload for each kind of message: std::visit does not compile if a kind is left without
    // one. Nothing is checked here, so a struct with bad values gives a line that
    // parsePhoneMessage refuses.
    struct Writer {
        std::string operator()(const PhoneJoin& join) const
        {
            return "join " + join.code + ' ' + std::to_string(join.team + 1);
        }
        std::string operator()(const PhoneRejoin& rejoin) const { return "rejoin " + rejoin.code + ' ' + rejoin.token; }
        std::string operator()(const PhoneAsk& ask) const
        {
            return "ask " + std::to_string(ask.question + 1) + ' ' + utf8Of(ask.answer);
        }
        std::string operator()(const PhoneGuess& guess) const { return "guess " + utf8Of(guess.answer); }
        std::string operator()(const PhoneName& name) const { return "name " + name.code + ' ' + utf8Of(name.name); }
    };
    return std::visit(Writer {}, message);
}

std::u16string trimmedTeamName(std::u16string_view name)
{
    // A name of blanks alone is used up by this loop and comes out empty; blanks inside a name
    // stay.
    while (!name.empty() && isBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back()))
        name.remove_suffix(1);
    return std::u16string(name);
}

std::optional<std::string> newTeamProblem(const std::vector<std::u16string>& teams, std::u16string_view name)
{
    // The name is judged as the last of the whole list, so that one team too many or a name
    // already taken is found too. The caller's list is left as it was.
    std::vector<std::u16string> all = teams;
    all.push_back(trimmedTeamName(name));
    std::optional<std::string> problem = teamsProblem(all);
    if (!problem)
        return std::nullopt;
    // A sentence on the phone: its first letter a capital (the rules' lines begin in ASCII).
    if (!problem->empty() && problem->front() >= 'a' && problem->front() <= 'z')
        problem->front() = char(problem->front() - 'a' + 'A');
    return *problem + '.';
}

} // namespace rules
