#pragma once

#include "rules/quiz.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A round of one's own: the texts of its three questions and its guess, read from a round file,
// a small TOML text that a teacher writes beside a photograph. Everything else (the captions, the
// points, the rewards, the messages) is the built-in round's.
namespace rules {

// A place in a round file, counted from 1, in characters. Line 0 for the file as a whole.
struct Position {
    int line = 0;
    int column = 0;
};

struct RoundError {
    Position at;
    std::string message; // UTF-8, one line
};

// The texts of a round, owned, with the tables that the rules run over them. Neither copied nor
// moved: its tables point into its own texts.
class RoundFile {
public:
    struct Texts {
        std::string photo; // UTF-8, as written: a path relative to the round file's folder
        Position photoAt;
        std::u16string guessPrompt;
        std::vector<std::u16string> guessAnswers;
        struct Question {
            std::u16string prompt;
            std::vector<std::u16string> answers;
        };
        std::array<Question, 3> questions;
    };

    explicit RoundFile(Texts texts);
    RoundFile(const RoundFile&) = delete;
    RoundFile& operator=(const RoundFile&) = delete;

    const Texts& texts() const { return texts_; }
    const Round& round() const { return round_; }

private:
    Texts texts_;
    std::array<std::vector<std::u16string_view>, 3> questionAnswers_;
    std::vector<std::u16string_view> guessAnswers_;
    Round round_;
};

// The largest round file that is read: a round is a few lines, and a larger file is no round.
inline constexpr std::size_t maxRoundFileSize = 64 * 1024;

// Reads a round from the text of a round file: UTF-8 TOML with the keys photo, guess.prompt,
// guess.answers and exactly three [[question]] tables of prompt and answers, and nothing else.
// Every text must be non-empty. Never throws; an error names the first fault and where it is.
std::variant<std::unique_ptr<RoundFile>, RoundError> parseRound(std::string_view text);

} // namespace rules
