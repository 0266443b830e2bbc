// Reads any bytes as a round file. Whatever they are, the reading ends with a round that can be
// played or with one clean error: a place in the file and one line that says what is wrong; never
// a crash, a hang or memory beyond what the size limit allows. Read to be mended, the same bytes
// give what parseRound gives: its error first among the faults, or none for a round it reads. A
// broken promise aborts, for the fuzzer to keep the input.
#include "promise.h"
#include "rules/round.h"

#include <cstdint>
#include <string_view>

namespace {

bool allNonEmpty(std::span<const std::u16string_view> answers)
{
    for (const std::u16string_view answer : answers)
        if (answer.empty())
            return false;
    return !answers.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = rules::parseRound(text);
    const auto mended = rules::readRoundToMend(text);
    if (const auto* read = std::get_if<rules::RoundRead>(&mended)) {
        const auto* error = std::get_if<rules::RoundError>(&result);
        check(error ? !read->faults.empty() && read->faults.front().message == error->message
                    : read->faults.empty(),
            "a round read to be mended has parseRound's fault first, or none");
        for (const rules::RoundError& fault : read->faults)
            check(!fault.message.empty() && fault.message.find('\n') == std::string::npos, "each fault is one line");
    }
    else {
        check(std::get<rules::RoundError>(mended).message == std::get<rules::RoundError>(result).message,
            "what cannot be mended is parseRound's error");
    }
    if (const auto* error = std::get_if<rules::RoundError>(&result)) {
        check(!error->message.empty(), "an error says what is wrong");
        check(error->message.find('\n') == std::string::npos, "an error is one line");
        check(error->at.line >= 0 && error->at.column >= 0, "an error's place is in the file");
        check(error->at.line > 0 || size > rules::maxRoundFileSize,
            "only a file too large is refused as a whole");
        return 0;
    }
    const rules::RoundFile& file = *std::get<std::unique_ptr<rules::RoundFile>>(result);
    check(size <= rules::maxRoundFileSize, "no round larger than the limit");
    check(!file.texts().photo.empty(), "a round names its photograph");
    const rules::Round& round = file.round();
    check(!round.guess.prompt.empty() && allNonEmpty(round.guess.acceptedAnswers),
        "the guess asks something and accepts only non-empty answers");
    for (std::size_t i = 0; i < round.questions.size(); ++i) {
        const rules::Question& question = round.questions[i];
        check(!question.prompt.empty() && allNonEmpty(question.acceptedAnswers),
            "each question asks something and accepts only non-empty answers");
        check(question.button == rules::builtInRound.questions[i].button
                && question.layer == rules::builtInRound.questions[i].layer,
            "the questions keep the built-in buttons and covers");
    }
    return 0;
}
