/*
 * Turns the TOML text of a round into owned texts and the tables that the rules run on, and writes
 * such texts back as TOML. parseRound and readRoundToMend share read, and differ in whether they
 * hand it a list for faults: without one the first fault ends the reading, with one the reading
 * goes on. RoundFile then builds views into the strings it owns, with buttons and layers taken
 * from the built-in round. roundText goes the other way and must stay in step with the keys that
 * read accepts.
 */
#include "rules/round.h"

#include "rules/text.h"
#include "rules/tomlfile.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace rules {

namespace {

using namespace tomlfile;

// An answer with a blank at an end is warned of where answers must be typed exactly; compared as
// a reader compares them, the blank is dropped and the answer counts all the same.
std::vector<std::u16string> answers(const toml::node& node, std::string_view name,
    Normalize normalize, bool lenient, std::vector<RoundError>& warnings)
{
    const auto* array = node.as_array();
    if (!array)
        fault(node.source(), "\"" + std::string(name) + "\" mora da bude lista tekstova");
    if (array->empty())
        fault(node.source(), "\"" + std::string(name) + "\" ne sme da bude prazna lista");
    std::vector<std::u16string> out;
    for (const toml::node& answer : *array) {
        const std::string written = text(answer, std::string(name) + "[]");
        std::u16string wide = utf16(written);
        // front() and back() need a text that is not empty, so an empty answer has to be refused
        // by text() above, before this line.
        if (!lenient && (isBlank(wide.front()) || isBlank(wide.back())))
            warnings.push_back({ positionOf(answer.source()),
                "odgovor \"" + oneLine(written)
                    + "\" pocinje ili se zavrsava razmakom, koji igrac tesko da ce otkucati" });
        // The blank check above looks at the answer as written; normalize comes after it, and a
        // null normalize keeps the answer unchanged.
        out.push_back(normalize ? normalize(wide) : std::move(wide));
    }
    return out;
}

// Reads the round's texts part by part. Without faults, the first fault ends the reading; with
// them, each part's fault is kept there and the reading goes on with the next part, that part's
// text left empty, so that a round with one fault can be opened to be mended.
RoundFile::Texts read(const toml::table& root, Normalize normalize, std::vector<RoundError>* faults)
{
    // Runs one step of the reading. Without a list the fault passes straight out of read, to be
    // reported by tomlfile::readFile; with one it is caught here, so a later step must not rely on
    // an earlier one having succeeded.
    const auto part = [&](const std::function<void()>& reading) {
        if (!faults)
            reading();
        else if (auto fault = faultOf(reading))
            faults->push_back(std::move(*fault));
    };
    RoundFile::Texts texts;
    part([&] { onlyKnownKeys(root, { "photo", "guess", "question", "lenient_answers" }, ""); });
    // Read before any answers, since it decides whether a blank at an answer's end is warned of.
    // If the value itself is at fault while mending, it stays false.
    part([&] { texts.lenientAnswers = flag(root, "lenient_answers").value_or(false); });

    part([&] {
        const toml::node& photo = required(root, "photo", "photo");
        texts.photoAt = positionOf(photo.source());
        const std::string written = text(photo, "photo");
        // A Windows path written with single backslashes: "slike\\frad.jpg" is a form feed to TOML.
        if (std::any_of(written.begin(), written.end(),
                [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
            fault(photo.source(),
                "put do slike \"" + oneLine(written)
                    + "\" sadrzi kontrolni znak: putanju pisite sa / (slike/grad.jpg) ili sa "
                      "dvostrukom obrnutom kosom crtom (slike\\\\grad.jpg)");
        // Set after the check, so a path at fault stays empty for the editor, while photoAt
        // already tells where it stands.
        texts.photo = written;
    });

    // Declared outside the steps because later ones use it. It stays null where the key is missing
    // or is no table, and then the prompt and the answers are skipped instead of adding faults of
    // their own.
    const toml::table* guess = nullptr;
    part([&] {
        guess = required(root, "guess", "guess").as_table();
        if (!guess)
            fault(root.get("guess")->source(), "\"guess\" mora da bude tabela [guess]");
    });
    if (guess) {
        part([&] { onlyKnownKeys(*guess, { "prompt", "answers" }, " u [guess]"); });
        part([&] {
            texts.guessPrompt = utf16(text(required(*guess, "prompt", "guess.prompt"), "guess.prompt"));
        });
        part([&] {
            texts.guessAnswers = answers(required(*guess, "answers", "guess.answers"), "guess.answers",
                normalize, texts.lenientAnswers, texts.warnings);
        });
    }

    const toml::array* questions = nullptr;
    part([&] {
        const toml::node& list = required(root, "question", "question");
        questions = list.as_array();
        if (!questions || !questions->is_array_of_tables()) {
            // Back to null before the fault, or the loop below would run while mending and
            // dereference entries that are not tables.
            questions = nullptr;
            fault(list.source(), "\"question\" mora da bude niz tabela [[question]]");
        }
        // This fault leaves questions set, so that mending still reads those that fit: of five
        // questions the first three are read, of two both, and the third is left empty.
        if (questions->size() != texts.questions.size())
            fault(list.source(),
                "runda mora da ima tacno tri pitanja [[question]], a ima ih "
                    + std::to_string(questions->size()));
    });
    for (std::size_t i = 0; questions && i < std::min(questions->size(), texts.questions.size()); ++i) {
        const toml::table& question = *questions->get(i)->as_table();
        part([&] { onlyKnownKeys(question, { "prompt", "answers" }, " u [[question]]"); });
        part([&] {
            texts.questions[i].prompt
                = utf16(text(required(question, "prompt", "question.prompt"), "question.prompt"));
        });
        part([&] {
            texts.questions[i].answers = answers(required(question, "answers", "question.answers"),
                "question.answers", normalize, texts.lenientAnswers, texts.warnings);
        });
    }
    return texts;
}

} // namespace

std::string roundFileTooLarge()
{
    return "datoteka je veca od " + std::to_string(maxRoundFileSize / 1024) + " kB";
}

RoundFile::RoundFile(Texts texts)
    : texts_(std::move(texts))
{
    // From here on the tables point into the members: the views into the strings of texts_, the
    // spans into questionAnswers_ and guessAnswers_. So each vector is filled before its span is
    // taken, and none may change afterwards.
    const Matching matching = texts_.lenientAnswers ? Matching::SameToAReader : Matching::Exact;
    for (std::size_t i = 0; i < texts_.questions.size(); ++i) {
        questionAnswers_[i].assign(
            texts_.questions[i].answers.begin(), texts_.questions[i].answers.end());
        const Question& builtIn = builtInRound.questions[i];
        // Place decides button and layer: the file's first question gets Command4 and Picture4, as
        // the built-in first one does.
        round_.questions[i] = { builtIn.button, texts_.questions[i].prompt, questionAnswers_[i],
            builtIn.layer, matching };
    }
    guessAnswers_.assign(texts_.guessAnswers.begin(), texts_.guessAnswers.end());
    // wrongGuess is left at its default, Free: a round file has no key for it.
    round_.guess = { texts_.guessPrompt, guessAnswers_, matching };
}

std::variant<std::unique_ptr<RoundFile>, RoundError> parseRound(
    std::string_view text, Normalize normalize)
{
    std::unique_ptr<RoundFile> round;
    if (auto error = tomlfile::readFile(text, maxRoundFileSize, roundFileTooLarge(),
            [&](const toml::table& root) { round = std::make_unique<RoundFile>(read(root, normalize, nullptr)); }))
        return *error;
    return round;
}

std::variant<RoundRead, RoundError> readRoundToMend(std::string_view text, Normalize normalize)
{
    RoundRead got;
    // Faults inside the round are caught within read and land in got.faults, so they do not make
    // this an error; what comes back here is a text that could not be read as TOML at all.
    if (auto error = tomlfile::readFile(text, maxRoundFileSize, roundFileTooLarge(),
            [&](const toml::table& root) { got.texts = read(root, normalize, &got.faults); }))
        return *error;
    return got;
}

// A TOML basic string: quotes and backslashes escaped, and every control character.
std::string tomlfile::tomlString(std::string_view utf8Text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : utf8Text) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass for a control
        // character; unsigned, it falls through to the last branch and is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        }
        else if (byte < 0x20 || byte == 0x7F) {
            out.append("\\u00").append(1, hex[byte >> 4]).append(1, hex[byte & 0xF]);
        }
        else {
            out.push_back(c);
        }
    }
    return out + '"';
}

namespace {

using tomlfile::tomlString;

// An empty vector gives "[]", which is valid TOML but is refused by answers() when read back.
std::string answerList(const std::vector<std::u16string>& answers)
{
    std::string list = "[";
    for (std::size_t i = 0; i < answers.size(); ++i)
        list.append(i ? ", " : "").append(tomlString(utf8Of(answers[i])));
    return list + "]";
}

} // namespace

std::string roundText(const RoundFile::Texts& texts)
{
    using tomlfile::tomlString;
    std::string text = "# Tavirna melskost\nphoto = " + tomlString(texts.photo) + "\n";
    // Must come before [guess], as a TOML key after a table's header belongs to that table. Left
    // out when false, which is what read assumes without it.
    if (texts.lenientAnswers)
        text += "lenient_answers = true\n";
    text += "\n[guess]\nprompt = " + tomlString(utf8Of(texts.guessPrompt))
        + "\nanswers = " + answerList(texts.guessAnswers) + "\n";
    for (const auto& question : texts.questions)
        text += "\n[[question]]\nprompt = " + tomlString(utf8Of(question.prompt))
            + "\nanswers = " + answerList(question.answers) + "\n";
    return text;
}

} // namespace rules
