// Reads any bytes as a quiz night's file. Whatever they are, the reading ends with a night that
// can be played or with one clean error, as a round's does; a night it reads names one to
// maxNightRounds rounds, each with its place, and teams that teamsProblem() finds nothing wrong
// with, each of them with a turn, or none. The same bytes are read as a night's state written down too: a state read is one
// that a night resumes from, and written again it is the text read, byte for byte, so that the
// reader takes nothing but what the writer writes; and as a night kept between the program's
// starts, likewise. A broken promise aborts, for the fuzzer to keep the input.
#include "promise.h"
#include "rules/night.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto state = rules::parseNightState(text)) {
        check(rules::NightPlay::resume(*state).has_value(), "a state read is one a night resumes from");
        check(rules::nightStateText(*state) == text, "a state read is written again as it was");
    }
    if (const auto kept = rules::parseKeptNight(text)) {
        check(rules::NightPlay::resume(kept->state).has_value(), "a kept night's state is one a night resumes from");
        check(!rules::teamsProblem(kept->teams), "a kept night's teams are teams");
        check(rules::keptNightText(*kept) == text, "a kept night read is written again as it was");
    }
    const auto result = rules::parseNight(text);
    if (const auto* error = std::get_if<rules::RoundError>(&result)) {
        check(!error->message.empty(), "an error says what is wrong");
        check(error->message.find('\n') == std::string::npos, "an error is one line");
        check(error->at.line > 0 || size > rules::maxNightFileSize, "only a file too large is refused as a whole");
        return 0;
    }
    const rules::NightFile& night = std::get<rules::NightFile>(result);
    check(!night.rounds.empty() && night.rounds.size() <= std::size_t(rules::maxNightRounds),
        "a night has one to the most rounds");
    check(night.roundsAt.size() == night.rounds.size(), "each round has its place");
    for (const std::string& round : night.rounds)
        check(!round.empty(), "a round is named");
    check(night.teams.empty() || !rules::teamsProblem(night.teams), "the teams read are teams");
    if (!night.teams.empty()) {
        std::vector<bool> plays(night.teams.size(), false);
        for (const rules::Turn& turn : rules::turnsOf(int(night.rounds.size()), int(night.teams.size()), night.order))
            plays[std::size_t(turn.team)] = true;
        check(std::find(plays.begin(), plays.end(), false) == plays.end(), "every team read has a turn");
    }
    return 0;
}
