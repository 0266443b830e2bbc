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
        // Answers count as the same to a reader of Serbian (lenient_answers = true): off unless
        // the round says so.
        bool lenientAnswers = false;
        // What a round may mean otherwise: an answer that starts or ends with a blank, which a
        // player can hardly type on purpose. The round can be played all the same.
        std::vector<RoundError> warnings;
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
// The line that refuses a larger one.
std::string roundFileTooLarge();

// The deepest that tables, keys and lists may nest in a round file: a round needs two levels, and
// the TOML reader descends once a level, so this bounds its stack (to well within 256 KiB).
inline constexpr int maxRoundNesting = 8;

// Brings a text to the form in which answers are compared: Unicode's composed normal form (NFC),
// where the toolkit has its tables.
using Normalize = std::u16string (*)(std::u16string_view text);

// Reads a round from the text of a round file: UTF-8 TOML with the keys photo, guess.prompt,
// guess.answers and exactly three [[question]] tables of prompt and answers, and nothing else
// but lenient_answers, true or false.
// Every text must hold more than blanks, and the photograph's path no control character. The
// answers are brought to normalize's form, where one is given. Never throws; an error names the
// first fault and where it is, in Serbian, with the remedy where one is known.
std::variant<std::unique_ptr<RoundFile>, RoundError> parseRound(
    std::string_view text, Normalize normalize = nullptr);

// What could be read of a round file, for an editor to mend it: its texts where they are right
// (empty where not) and each fault, the first as parseRound tells it, then one of each part that
// parseRound would have reached had the faults before it been mended (a key unknown, missing or of
// the wrong kind, a text empty, a question too many or too few). A text that is no TOML (or too
// large, or not UTF-8) gives nothing to mend: that error alone, as parseRound's.
struct RoundRead {
    RoundFile::Texts texts;
    std::vector<RoundError> faults;
};
std::variant<RoundRead, RoundError> readRoundToMend(std::string_view text, Normalize normalize = nullptr);

// The text of a round file that reads back as these texts (warnings aside): UTF-8 TOML in the
// layout that the examples use, every text a basic string with what needs it escaped.
std::string roundText(const RoundFile::Texts& texts);

} // namespace rules
