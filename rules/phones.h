#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What a team's phone may say to the host of a night played with phones: one line each, read as
// any stranger's input, since anyone on the room's network can send anything. A phone says what
// its players typed and never what it came to: the host's rules decide that.
namespace rules {

// A room's code: six of these, which a phone's keyboard and a projector's reader get right
// (Serbian's Latin capitals without the ones taken for others, and the digits but 0 and 1).
inline constexpr std::string_view roomCodeLetters = "ABCDEFGHJKLMNPRSTUVZ23456789";
inline constexpr std::size_t roomCodeLength = 6;
// The room's code made of random bits, as the host draws them for each night.
std::string roomCodeOf(std::uint64_t random);
bool isRoomCode(std::string_view text);

// What a team's leading phone is given, to come back as it: 32 small hexadecimal digits.
inline constexpr std::size_t phoneTokenLength = 32;
std::string phoneTokenOf(std::uint64_t high, std::uint64_t low);

// The longest line read, in bytes, and the longest answer in it, in UTF-16 units: a name typed
// on a phone is far shorter.
inline constexpr std::size_t maxPhoneLine = 512;
inline constexpr std::size_t maxPhoneAnswer = 200;

// "join CODE TEAM": the phone joins the team of that number (from 1), as its lead where the team
// has no phone leading it, else to watch.
struct PhoneJoin {
    std::string code;
    int team = 0; // from 0
    bool operator==(const PhoneJoin&) const = default;
};
// "rejoin CODE TOKEN": a phone that dropped comes back as what it was.
struct PhoneRejoin {
    std::string code;
    std::string token;
    bool operator==(const PhoneRejoin&) const = default;
};
// "ask N ANSWER": question N (from 1, as the stack's buttons are numbered from the top) asked and
// answered as typed.
struct PhoneAsk {
    int question = 0; // from 0
    std::u16string answer;
    bool operator==(const PhoneAsk&) const = default;
};
// "guess ANSWER": the guess, as typed.
struct PhoneGuess {
    std::u16string answer;
    bool operator==(const PhoneGuess&) const = default;
};

// "name CODE NAME": where the night asks for teams, the phone names a new one and leads it. The
// name is the rest of the line, as typed: only its UTF-8 is the reader's to check, and what a
// team's name may be is newTeamProblem's, so that the phone is told why.
struct PhoneName {
    std::string code;
    std::u16string name;
    bool operator==(const PhoneName&) const = default;
};

using PhoneMessage = std::variant<PhoneJoin, PhoneRejoin, PhoneAsk, PhoneGuess, PhoneName>;

// The message of one line, or none: a line longer than maxPhoneLine, not UTF-8, with a control
// character (a line feed among them) outside a name, a word that is none of these, a code or token not of
// their form, a number not written plainly ("01", "+1") or out of its range (teams 1 to 8,
// questions 1 to 3), or an answer that is empty, only blanks, longer than maxPhoneAnswer or
// with a bidirectional control. Never throws.
std::optional<PhoneMessage> parsePhoneMessage(std::string_view line);

// The line that parsePhoneMessage reads back as message: what a phone sends.
std::string phoneMessageText(const PhoneMessage& message);

// What keeps a phone from naming a new team beside the teams named before, or nothing: the
// teams' own rules (teamsProblem: not empty, no control character, not too long, no two the
// same, at most maxTeams), in Serbian, as a sentence. The blanks at the name's ends are dropped
// first, as they are from names typed at the start.
std::optional<std::string> newTeamProblem(const std::vector<std::u16string>& teams, std::u16string_view name);
// The name as newTeamProblem takes it: without the blanks at its ends.
std::u16string trimmedTeamName(std::u16string_view name);

} // namespace rules
