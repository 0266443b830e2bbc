#include "rules/tomlfile.h"

#include "rules/text.h"

#include <algorithm>
#include <array>

namespace rules::tomlfile {

namespace {

// The first fault found, thrown from deep inside the reading and caught once, at the top.
struct Fault {
    RoundError error;
};

// Where a byte of the text is, in lines and characters from 1, as the TOML reader counts them.
Position positionAt(std::string_view text, std::size_t offset)
{
    Position at { 1, 1 };
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n')
            at = { at.line + 1, 1 };
        else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++at.column;
    }
    return at;
}

// The character at a place, as UTF-8, or nothing past the end.
std::string_view characterAt(std::string_view text, Position at)
{
    Position here { 1, 1 };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (here.line == at.line && here.column == at.column) {
            std::size_t end = i + 1;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            return text.substr(i, end - i);
        }
        if (text[i] == '\n')
            here = { here.line + 1, 1 };
        else
            ++here.column;
    }
    return {};
}

// The length of the well-formed UTF-8 sequence at the start of text (RFC 3629: no overlong form,
// no surrogate, nothing past U+10FFFF), or 0.
std::size_t utf8Sequence(std::string_view text)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = at(0);
    if (first < 0x80)
        return 1;
    const std::size_t length = first >= 0xC2 && first <= 0xDF ? 2
        : first >= 0xE0 && first <= 0xEF                    ? 3
        : first >= 0xF0 && first <= 0xF4                    ? 4
                                                            : 0;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((at(i) & 0xC0) != 0x80)
            return 0;
    const unsigned char second = at(1);
    if ((first == 0xE0 && second < 0xA0) || (first == 0xED && second > 0x9F)
        || (first == 0xF0 && second < 0x90) || (first == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// A file that an editor saved in another encoding than UTF-8: Notepad's "Unicode" (UTF-16) or
// "ANSI" (a Windows code page), where č and š are single bytes.
std::optional<RoundError> misencoded(std::string_view text)
{
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF")
        return RoundError { { 1, 1 },
            "datoteka je sacuvana kao UTF-16 (\"Unicode\"): sacuvajte je kao UTF-8" };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8Sequence(text.substr(i));
        if (length == 0)
            return RoundError { positionAt(text, i),
                "datoteka nije sacuvana kao UTF-8 (ovde je znak koji UTF-8 nema): sacuvajte je "
                "kao UTF-8" };
        i += length;
    }
    return std::nullopt;
}

// The TOML reader descends once for every part of a dotted key or table header and for every
// list or inline table within another, with no bound on keys: a file of "[a.a.a...]" overflows any
// stack. A round needs two levels, so the file is measured first, outside its texts and comments:
// the dots on one line (every key and header is on one line) and the brackets open at once.
std::optional<RoundError> tooDeep(std::string_view text)
{
    enum class In { Value, Comment, Text, Literal, LongText, LongLiteral };
    In in = In::Value;
    int dots = 0;
    int open = 0;
    const auto tooMany = [&](std::size_t i, const char* what) {
        return RoundError { positionAt(text, i),
            std::string(what) + " (najvise " + std::to_string(maxRoundNesting)
                + "): runda ne treba dublju strukturu" };
    };
    // The run of quotes at i, of which three close a long text and up to two more belong to it.
    const auto quotes = [&](std::size_t i, char quote) {
        std::size_t run = 0;
        while (i + run < text.size() && text[i + run] == quote)
            ++run;
        return run;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            dots = 0;
            if (in == In::Comment || in == In::Text || in == In::Literal)
                in = In::Value; // a one-line text left open is the reader's error there
            continue;
        }
        switch (in) {
        case In::Value:
            if (c == '#') {
                in = In::Comment;
            }
            else if (c == '"' || c == '\'') {
                const bool long_ = quotes(i, c) >= 3;
                in = c == '"' ? (long_ ? In::LongText : In::Text)
                              : (long_ ? In::LongLiteral : In::Literal);
                if (long_)
                    i += 2;
            }
            else if (c == '[' || c == '{') {
                if (++open > maxRoundNesting)
                    return tooMany(i, "zagrade su ugnjezdene preduboko");
            }
            else if (c == ']' || c == '}') {
                open = std::max(0, open - 1);
            }
            else if (c == '.' && ++dots > maxRoundNesting) {
                return tooMany(i, "previse tacaka u jednom redu");
            }
            break;
        case In::Comment:
            break;
        case In::Text:
        case In::LongText:
            if (c == '\\' && i + 1 < text.size() && (in == In::LongText || text[i + 1] != '\n'))
                ++i;
            else if (c == '"' && (in == In::Text || quotes(i, c) >= 3)) {
                if (in == In::LongText)
                    i += std::min<std::size_t>(quotes(i, c), 5) - 1;
                in = In::Value;
            }
            break;
        case In::Literal:
        case In::LongLiteral:
            if (c == '\'' && (in == In::Literal || quotes(i, c) >= 3)) {
                if (in == In::LongLiteral)
                    i += std::min<std::size_t>(quotes(i, c), 5) - 1;
                in = In::Value;
            }
            break;
        }
    }
    return std::nullopt;
}

// The TOML reader's own errors as Serbian lines, by what the English error says (any one of the
// phrases), the first that matches taken; with the remedy where one is known. A row whose error
// also comes at the end of a line (where the character found is none or a line end) says so.
struct Translation {
    std::array<std::string_view, 4> says;
    std::string_view line;
    std::string_view atLineEnd = {};
};

constexpr Translation translations[] = {
    { { "escape sequence" },
        "obrnuta kosa crta \\ u tekstu pocinje nepoznatu oznaku: putanju pisite sa / "
        "(slike/grad.jpg) ili sa dvostrukom obrnutom kosom crtom (slike\\\\grad.jpg)" },
    { { "utf-8", "UTF-8" }, "datoteka nije sacuvana kao UTF-8: sacuvajte je kao UTF-8" },
    { { "could not determine value type", "expected value" },
        "vrednost nije prepoznata: tekst pisite pod pravim navodnicima \"...\", a listu "
        "u uglastim zagradama [\"...\", \"...\"]" },
    { { "cannot redefine" }, "ovaj kljuc ili ova tabela vec je zadata ranije u datoteci" },
    { { "expected comma or closing ']'" },
        "u listi nedostaje zarez izmedju vrednosti ili zagrada ] na kraju" },
    { { "expected comma or closing '}'" },
        "u tabeli u viticastim zagradama nedostaje zarez ili zagrada } na kraju" },
    { { "end-of-file", "EOF" },
        "datoteka se zavrsava usred vrednosti: nedostaje navodnik ili zagrada" },
    { { "control characters" }, "tekst sadrzi kontrolni znak",
        "tekst nije zatvoren navodnikom pre kraja reda" },
    { { "table header" }, "naslov tabele nije ispravan: pise se [ime] ili [[ime]], u jednom redu" },
    { { "expected keys, tables, whitespace or comments" },
        "ovde se ocekuje kljuc, [tabela] ili komentar #" },
    { { "expected a comment or whitespace" },
        "posle vrednosti u istom redu moze da stoji samo komentar #" },
    { { "expected '='" }, "posle kljuca ide znak = i vrednost" },
    { { "surrogate", "U+10FFFF", "hex digit", "unicode" },
        "oznaka \\u ili \\U u tekstu nije ispravna" },
    { { "nested" }, "zagrade su ugnjezdene preduboko" },
};

std::string inSerbian(std::string_view english, std::string_view found)
{
    const bool curlyQuote = found == "\u201C" || found == "\u201D" || found == "\u201E"
        || found == "\u2018" || found == "\u2019" || found == "\u00AB" || found == "\u00BB";
    if (curlyQuote)
        return "zakrivljeni navodnik " + std::string(found)
            + ": tekst pisite pod pravim navodnicima \"...\"";
    const bool atLineEnd = found.empty() || found == "\n" || found == "\r";
    for (const Translation& row : translations) {
        const bool matches
            = std::any_of(row.says.begin(), row.says.end(), [&](std::string_view what) {
                  return !what.empty() && english.find(what) != english.npos;
              });
        if (matches)
            return std::string(atLineEnd && !row.atLineEnd.empty() ? row.atLineEnd : row.line);
    }
    return "nije ispravan TOML";
}

} // namespace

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

[[noreturn]] void fault(const toml::source_region& at, std::string_view message)
{
    throw Fault { { positionOf(at), oneLine(message) } };
}

std::optional<RoundError> faultOf(const std::function<void()>& part)
{
    try {
        part();
        return std::nullopt;
    }
    catch (const Fault& found) {
        return found.error;
    }
}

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
    const std::u16string wide = utf16(value->get());
    if (std::all_of(wide.begin(), wide.end(), isBlank))
        fault(node.source(), "\"" + std::string(name) + "\" ne sme da bude samo od razmaka");
    return value->get();
}

std::optional<bool> flag(const toml::table& table, std::string_view key)
{
    const toml::node* node = table.get(key);
    if (!node)
        return std::nullopt;
    if (!node->is_boolean())
        fault(node->source(), "\"" + std::string(key) + "\" mora da bude true ili false");
    return node->as_boolean()->get();
}

std::optional<RoundError> readFile(std::string_view text, std::size_t limit,
    const std::string& tooLarge, const std::function<void(const toml::table&)>& read)
{
    if (text.size() > limit)
        return RoundError { {}, tooLarge };
    if (auto error = misencoded(text))
        return error;
    if (auto error = tooDeep(text))
        return error;
    try {
        read(toml::parse(text));
        return std::nullopt;
    }
    catch (const toml::parse_error& error) {
        const Position at = positionOf(error.source());
        return RoundError { at, inSerbian(error.description(), characterAt(text, at)) };
    }
    catch (const Fault& found) {
        return found.error;
    }
}

} // namespace rules::tomlfile
