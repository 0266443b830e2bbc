#include "rules/round.h"

#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <optional>
#include <utility>

namespace rules {

namespace {

// toml++ has checked that the text is UTF-8.
std::u16string utf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        }
        else {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

Position positionOf(const toml::source_region& source)
{
    return { static_cast<int>(source.begin.line), static_cast<int>(source.begin.column) };
}

// The first fault found, thrown from deep inside the reading and caught once, at the top.
struct Fault {
    RoundError error;
};

[[noreturn]] void fault(const toml::source_region& at, std::string message)
{
    throw Fault { { positionOf(at), std::move(message) } };
}

// Every key of table must be one of known: a misspelt key would otherwise be a silent default.
void onlyKnownKeys(
    const toml::table& table, std::initializer_list<std::string_view> known, std::string_view where)
{
    for (const auto& [key, value] : table) {
        if (std::find(known.begin(), known.end(), key.str()) == known.end())
            fault(key.source(),
                "nepoznat kljuc \"" + std::string(key.str()) + "\"" + std::string(where));
    }
}

const toml::node& required(const toml::table& table, std::string_view key, std::string_view name)
{
    const toml::node* node = table.get(key);
    if (!node)
        fault(table.source(), "nedostaje kljuc \"" + std::string(name) + "\"");
    return *node;
}

std::string text(const toml::node& node, std::string_view name)
{
    const auto* value = node.as_string();
    if (!value)
        fault(node.source(), "\"" + std::string(name) + "\" mora da bude tekst");
    if (value->get().empty())
        fault(node.source(), "\"" + std::string(name) + "\" ne sme da bude prazan");
    return value->get();
}

std::vector<std::u16string> answers(const toml::node& node, std::string_view name)
{
    const auto* array = node.as_array();
    if (!array)
        fault(node.source(), "\"" + std::string(name) + "\" mora da bude lista tekstova");
    if (array->empty())
        fault(node.source(), "\"" + std::string(name) + "\" ne sme da bude prazna lista");
    std::vector<std::u16string> out;
    for (const toml::node& answer : *array)
        out.push_back(utf16(text(answer, std::string(name) + "[]")));
    return out;
}

RoundFile::Texts read(const toml::table& root)
{
    onlyKnownKeys(root, { "photo", "guess", "question" }, "");
    RoundFile::Texts texts;

    const toml::node& photo = required(root, "photo", "photo");
    texts.photo = text(photo, "photo");
    texts.photoAt = positionOf(photo.source());

    const toml::table* guess = required(root, "guess", "guess").as_table();
    if (!guess)
        fault(root.get("guess")->source(), "\"guess\" mora da bude tabela [guess]");
    onlyKnownKeys(*guess, { "prompt", "answers" }, " u [guess]");
    texts.guessPrompt = utf16(text(required(*guess, "prompt", "guess.prompt"), "guess.prompt"));
    texts.guessAnswers = answers(required(*guess, "answers", "guess.answers"), "guess.answers");

    const toml::node& list = required(root, "question", "question");
    const toml::array* questions = list.as_array();
    if (!questions || !questions->is_array_of_tables())
        fault(list.source(), "\"question\" mora da bude niz tabela [[question]]");
    if (questions->size() != texts.questions.size())
        fault(list.source(),
            "runda mora da ima tacno tri pitanja [[question]], a ima ih "
                + std::to_string(questions->size()));
    for (std::size_t i = 0; i < texts.questions.size(); ++i) {
        const toml::table& question = *questions->get(i)->as_table();
        onlyKnownKeys(question, { "prompt", "answers" }, " u [[question]]");
        texts.questions[i].prompt
            = utf16(text(required(question, "prompt", "question.prompt"), "question.prompt"));
        texts.questions[i].answers
            = answers(required(question, "answers", "question.answers"), "question.answers");
    }
    return texts;
}

} // namespace

RoundFile::RoundFile(Texts texts)
    : texts_(std::move(texts))
{
    for (std::size_t i = 0; i < texts_.questions.size(); ++i) {
        questionAnswers_[i].assign(
            texts_.questions[i].answers.begin(), texts_.questions[i].answers.end());
        const Question& builtIn = builtInRound.questions[i];
        round_.questions[i]
            = { builtIn.button, texts_.questions[i].prompt, questionAnswers_[i], builtIn.layer };
    }
    guessAnswers_.assign(texts_.guessAnswers.begin(), texts_.guessAnswers.end());
    round_.guess = { texts_.guessPrompt, guessAnswers_ };
}

std::variant<std::unique_ptr<RoundFile>, RoundError> parseRound(std::string_view text)
{
    if (text.size() > maxRoundFileSize)
        return RoundError { {}, "datoteka je veca od 64 KiB" };
    try {
        const toml::table root = toml::parse(text);
        return std::make_unique<RoundFile>(read(root));
    }
    catch (const toml::parse_error& error) {
        return RoundError { positionOf(error.source()),
            "nije ispravan TOML: " + std::string(error.description()) };
    }
    catch (const Fault& found) {
        return found.error;
    }
}

} // namespace rules
