/*
 * Reads a spreadsheet's CSV into the rounds of a quiz night, with faults told by row and column,
 * and writes the night's file that lists the imported rounds. readTable settles encoding and
 * separator, then takes records one by one from Records, turns their cells into UTF-16 and hands
 * them to readRow, which fills a round's texts through RowReader and tries them out with roundText
 * and parseRound. Faults in a row gather in one shared list and the reading goes on; a fault of
 * the whole file, such as a wrong encoding or an open quote, replaces everything gathered so far.
 * Columns are counted from 0 inside and become letters in messages.
 */
#include "rules/table.h"

#include "rules/night.h"
#include "rules/text.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

namespace rules {

namespace {

// A record of a CSV: its row, and its fields' bytes, quotes undone and line breaks as "\n"; the
// fields after keptCells only noted where they hold anything, so that a row of a million
// separators takes no memory.
struct Record {
    // Counts records from 1, not lines of text: a line break inside quotes does not start a new
    // row, and blank rows are counted too.
    int row = 0;
    std::vector<std::string> cells;
    int count = 1; // the fields, kept or not
    // Counted from 0, and -1 where there is none.
    int firstTextBeyond = -1; // the first field after those kept that holds more than spaces
    std::vector<int> strayAfterQuote; // fields whose closing quote more text followed
};

// Must stay above the number of columns that readRow looks at, since it reads those from the kept
// cells.
constexpr int keptCells = 16;

// Reads a CSV's records one at a time.
class Records {
public:
    // Keeps a view of the text, which must outlive this object.
    Records(std::string_view text, char separator)
        : text_(text)
        , separator_(separator)
    {
    }

    // The next record, or none at the end, or where a quote is never closed (unclosed()).
    std::optional<Record> next()
    {
        // A line break at the very end adds no record, as at_ is then already past the text: "a\n"
        // gives one. An empty line further up gives a record with one empty cell.
        if (at_ >= text_.size() || unclosed_)
            return std::nullopt;
        Record record { ++row_, { std::string() }, 1, -1, {} };
        std::string beyond;
        // Fetched anew at each use, because adding a cell may move the others in memory. Past the
        // kept cells all fields share one scratch string.
        const auto cell = [&]() -> std::string& {
            return record.count <= keptCells ? record.cells.back() : beyond;
        };
        const auto endCell = [&] {
            // Called while count still includes the field being closed, so its place from 0 is
            // count - 1: the 17th field is noted as 16, column Q.
            if (record.count > keptCells && record.firstTextBeyond < 0
                && beyond.find_first_not_of(' ') != std::string::npos)
                record.firstTextBeyond = record.count - 1;
            beyond.clear();
        };
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == separator_) {
                endCell();
                if (++record.count <= keptCells)
                    record.cells.emplace_back();
                ++at_;
            }
            else if (c == '\r' || c == '\n') {
                // "\r\n" is one break; taken as two it would leave an empty record behind and put
                // later row numbers off by one.
                at_ += c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n' ? 2 : 1;
                break;
            }
            else if (c == '"' && cell().empty()) {
                if (!quoted(cell(), record)) {
                    // Names the field where the quote opened, not the end of the text where it was
                    // missed. The half-read record is dropped, and later calls return nothing.
                    unclosed_ = Unclosed { record.row, record.count - 1 };
                    return std::nullopt;
                }
            }
            else {
                cell().push_back(c);
                ++at_;
            }
        }
        endCell();
        return record;
    }

    struct Unclosed {
        int row = 0;
        int column = 0;
    };
    // To be asked once next() has returned nothing, which alone does not tell the end of the text
    // from an open quote.
    const std::optional<Unclosed>& unclosed() const { return unclosed_; }

private:
    bool endsField(std::size_t at) const
    {
        return at >= text_.size() || text_[at] == separator_ || text_[at] == '\r'
            || text_[at] == '\n';
    }

    // A quoted field from its opening quote, into cell; false where the text ends inside it. Text
    // after its closing quote is kept after it, and noted.
    bool quoted(std::string& cell, Record& record)
    {
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                // A doubled quote stands for one and does not close the field: "a""b" in the file
                // gives a"b.
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    cell.push_back('"');
                    at_ += 2;
                    continue;
                }
                ++at_;
                // For "ab"cd the cell becomes abcd and its column is noted. The rest is taken as
                // it stands, quotes included, up to the next separator or line break.
                if (!endsField(at_)) {
                    record.strayAfterQuote.push_back(record.count - 1);
                    while (!endsField(at_))
                        cell.push_back(text_[at_++]);
                }
                return true;
            }
            // All forms of line break become one "\n", so that RowReader has a single character to
            // split answers at.
            if (c == '\r') {
                cell.push_back('\n');
                at_ += at_ + 1 < text_.size() && text_[at_ + 1] == '\n' ? 2 : 1;
                continue;
            }
            cell.push_back(c);
            ++at_;
        }
        return false;
    }

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int row_ = 0;
    std::optional<Unclosed> unclosed_;
};

// The separator that the first record uses more of outside quotes: a comma unless semicolons.
char separatorOf(std::string_view text)
{
    // A doubled quote flips the state twice and so changes nothing. In a;b,c;d two semicolons beat
    // one comma; a tie goes to the comma.
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\r' || c == '\n'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

// Takes in 0x7F and the range up to 0x9F besides those below the space.
bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::u16string trimmed(std::u16string_view text)
{
    std::size_t from = 0, to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return std::u16string(text.substr(from, to - from));
}

bool blank(std::u16string_view text) { return trimmed(text).empty(); }

// A control character as a message quotes it: "\x09".
std::string quotedControl(char16_t c) { return oneLine(utf8Of(std::u16string(1, c))); }

// What a header row's first cell says, in either script.
const char* const headerFirstCells[] = { "slika", "fotografija" };

bool isHeader(const std::vector<std::u16string>& cells)
{
    if (cells.empty())
        return false;
    // The first cell alone decides; the names are plain ASCII, so copying them character by
    // character gives valid UTF-16.
    const std::u16string first = trimmed(cells.front());
    return std::any_of(
        std::begin(headerFirstCells), std::end(headerFirstCells), [&](const char* name) {
            const std::string_view ascii(name);
            return sameToAReader(first, std::u16string(ascii.begin(), ascii.end()));
        });
}

// The faults of one row, and its texts.
class RowReader {
public:
    RowReader(int row, std::vector<TableProblem>& problems)
        : row_(row)
        , problems_(problems)
    {
    }

    // A column of -1 blames the row as a whole, and tableProblemText then names no column.
    void fault(int column, std::string message)
    {
        problems_.push_back({ row_, column, std::move(message) });
    }

    // A text of one line, which must hold more than blanks.
    std::u16string line(const std::u16string& cell, int column, const std::string& empty)
    {
        const std::u16string text = trimmed(cell);
        if (text.empty()) {
            fault(column, empty);
            return text;
        }
        // Looked for after trimming, so what isBlank drops at the ends is no fault. At most one
        // fault is told for a cell, and the text comes back empty.
        if (const auto control = std::find_if(text.begin(), text.end(), isControl);
            control != text.end()) {
            fault(column,
                *control == u'\n'
                    ? std::string("tekst je u vise redova: napisite ga u jednom redu")
                    : "tekst sadrzi kontrolni znak " + quotedControl(*control) + ": obrisite ga");
            return {};
        }
        return text;
    }

    // The answers of a cell, a line or a "|" each, of which there must be one at least.
    std::vector<std::u16string> answers(const std::u16string& cell, int column)
    {
        std::vector<std::u16string> out;
        std::size_t from = 0;
        // Goes one step past the end so that the last answer is closed like the others. A cell
        // a||b gives two answers, the blank between the bars being skipped.
        for (std::size_t i = 0; i <= cell.size(); ++i) {
            if (i < cell.size() && cell[i] != u'\n' && cell[i] != u'|')
                continue;
            std::u16string answer = trimmed(std::u16string_view(cell).substr(from, i - from));
            from = i + 1;
            if (answer.empty())
                continue;
            if (const auto control = std::find_if(answer.begin(), answer.end(), isControl);
                control != answer.end()) {
                fault(column,
                    "odgovor sadrzi kontrolni znak " + quotedControl(*control) + ": obrisite ga");
                // One bad answer drops the whole cell's answers, and returning here keeps the
                // message about a missing answer from being added for the same cell.
                return {};
            }
            out.push_back(std::move(answer));
        }
        if (out.empty())
            fault(column, "dodajte bar jedan odgovor");
        return out;
    }

private:
    int row_;
    std::vector<TableProblem>& problems_;
};

// The row's texts and faults; cells are those that the record kept, of count. A row past the
// rounds that a night may have is not made into a round's text: the table is refused anyway.
TableRow readRow(const Record& record, const std::vector<std::u16string>& cells, bool kept,
    std::vector<TableProblem>& problems)
{
    // The list is shared by all rows, so the row counts as faultless only if the list has not
    // grown by the time it is compared below.
    const std::size_t before = problems.size();
    RowReader reader(record.row, problems);
    TableRow out;
    out.row = record.row;
    // Positions in a round count columns from 1, unlike the table's own.
    out.texts.photoAt = { record.row, 1 };
    // Cells beyond the last column are left out where they hold nothing, as a spreadsheet may
    // write them for a column once used.
    int beyond = record.firstTextBeyond;
    // A kept cell lies to the left of those merely noted, so one found here replaces
    // firstTextBeyond and the leftmost stray text is the one told.
    for (std::size_t column = tableColumns.size(); column < cells.size(); ++column) {
        if (!blank(cells[column])) {
            beyond = int(column);
            break;
        }
    }
    if (beyond >= 0)
        reader.fault(beyond,
            "tekst van kolona runde, koja ima kolone A do I, i J za \"ne razlikuj\": obrisite ga");
    // Must return before the cells below are indexed: a shorter row does not have them.
    if (record.count < tableRoundColumns) {
        reader.fault(-1,
            "red ima " + counted(record.count, "kolonu", "kolone", "kolona")
                + ", a runda trazi 9 (A do I): sliku, pogodak sa odgovorima i tri pitanja sa "
                  "odgovorima");
        return out;
    }

    const std::u16string photo = trimmed(cells[0]);
    if (photo.empty()) {
        reader.fault(0, "upisite ime datoteke slike");
    }
    else if (const auto control = std::find_if(photo.begin(), photo.end(), isControl);
             control != photo.end()) {
        reader.fault(
            0, "ime slike sadrzi kontrolni znak " + quotedControl(*control) + ": obrisite ga");
    }
    else {
        // Paths written with backslashes are turned to slashes: slike\grad.jpg becomes
        // slike/grad.jpg.
        std::u16string path = photo;
        std::replace(path.begin(), path.end(), u'\\', u'/');
        out.texts.photo = utf8Of(path);
        out.photoGiven = true;
    }
    out.texts.guessPrompt = reader.line(cells[1], 1, "upisite pitanje za pogodak");
    out.texts.guessAnswers = reader.answers(cells[2], 2);
    for (std::size_t i = 0; i < out.texts.questions.size(); ++i) {
        // Prompts stand in columns 3, 5 and 7 (D, F, H), each with its answers one to the right
        // (E, G, I).
        const int column = 3 + 2 * int(i);
        out.texts.questions[i].prompt = reader.line(
            cells[std::size_t(column)], column, "upisite pitanje " + std::to_string(i + 1));
        out.texts.questions[i].answers = reader.answers(cells[std::size_t(column) + 1], column + 1);
    }
    // The last column may be missing or empty, which leaves lenientAnswers false. Case does not
    // matter, and both scripts are accepted.
    if (cells.size() > std::size_t(tableRoundColumns)) {
        const std::u16string lenient = smallLetters(trimmed(cells[std::size_t(tableRoundColumns)]));
        if (lenient == u"da" || lenient == u"да")
            out.texts.lenientAnswers = true;
        else if (!lenient.empty() && lenient != u"ne" && lenient != u"не")
            reader.fault(tableRoundColumns, "upisite da ili ne, ili ostavite prazno");
    }
    // A row that is not kept has had its faults told all the same, but never becomes sound.
    if (problems.size() != before || !kept)
        return out;

    // The round as its file will be written, read back: no larger than a round may be.
    RoundFile::Texts written = out.texts;
    // The trial uses a short fixed name for the picture, so the length of the table's own path
    // does not count towards the limit.
    written.photo = "slika.jpg";
    const std::string text = roundText(written);
    if (text.size() > maxRoundFileSize) {
        reader.fault(-1,
            "runda iz ovog reda bila bi veca od " + std::to_string(maxRoundFileSize / 1024)
                + " kB: skratite tekstove");
        return out;
    }
    if (const auto parsed = parseRound(text);
        const auto* error = std::get_if<RoundError>(&parsed)) {
        // Only the message is passed on: the error's position refers to the text made here, which
        // the table's author never sees.
        reader.fault(-1, error->message);
        return out;
    }
    // Reached only by a kept row without faults whose round was read back, so sound vouches for
    // all three.
    out.sound = true;
    return out;
}

} // namespace

std::string columnLetter(int column)
{
    std::string letters;
    // Letters have no zero digit, hence the n - 1 in both places: 0 gives A, 25 gives Z, and 26
    // gives AA.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

std::string tableProblemText(const TableProblem& problem)
{
    // Row 0 stands for the table as a whole, and no place is put before the message.
    if (problem.row == 0)
        return problem.message;
    std::string place = "red " + std::to_string(problem.row);
    if (problem.column >= 0) {
        place += ", kolona " + columnLetter(problem.column);
        if (std::size_t(problem.column) < tableColumns.size())
            place += " (" + std::string(tableColumns[std::size_t(problem.column)]) + ")";
    }
    return place + ": " + problem.message;
}

Table readTable(std::string_view bytes)
{
    Table table;
    // For faults that make the rest meaningless: rows and faults gathered so far are thrown away,
    // and this one is told by itself.
    const auto alone = [&](int row, int column, std::string message) {
        table.rows.clear();
        table.problems = { { row, column, std::move(message) } };
        table.problemsLeftOut = 0;
        return table;
    };
    if (bytes.size() > maxTableFileSize)
        return alone(
            0, -1, "tabela je veca od " + std::to_string(maxTableFileSize / 1024 / 1024) + " MB");
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return alone(
            0, -1, "tabela je sacuvana kao UTF-16 (\"Unicode\"): sacuvajte je kao \"CSV UTF-8\"");
    std::string_view text = bytes;
    // Left in, the mark would become part of the first cell, and neither a "sep=" line nor a
    // header would be recognised.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    char separator = 0;
    for (const char named : { ',', ';' }) {
        // "\r\n" is tried before "\r", which would otherwise match first and leave the "\n" as an
        // empty record. Once a separator is found nothing more is removed, and rows are counted
        // from the line after it.
        for (const std::string_view end : { "\r\n", "\n", "\r" }) {
            const std::string line = std::string("sep=") + named + std::string(end);
            if (!separator && text.starts_with(line)) {
                separator = named;
                text.remove_prefix(line.size());
            }
        }
    }
    if (!separator)
        separator = separatorOf(text);

    std::vector<TableProblem> problems;
    Records records(text, separator);
    bool first = true;
    std::size_t roundRows = 0;
    while (const std::optional<Record> record = records.next()) {
        std::vector<std::u16string> cells;
        for (std::size_t column = 0; column < record->cells.size(); ++column) {
            // Checked for the kept cells, before blank rows are skipped, so a wrong encoding is
            // noticed in a header too.
            std::optional<std::u16string> cell = utf16Of(record->cells[column]);
            if (!cell)
                return alone(record->row, int(column),
                    "tabela nije sacuvana kao UTF-8 (ovde je znak koji UTF-8 nema): sacuvajte je "
                    "kao \"CSV UTF-8\"");
            cells.push_back(std::move(*cell));
        }
        // Blank rows are skipped before the header test, so empty lines above a header do not use
        // up its turn. Their numbers still count, which keeps messages in step with the records.
        if (record->firstTextBeyond < 0 && std::all_of(cells.begin(), cells.end(), blank))
            continue;
        // Only the first row that holds something can be a header; a later one that starts with
        // the same word is read as a round.
        if (std::exchange(first, false) && isHeader(cells))
            continue;
        ++roundRows;
        TableRow row;
        // With text after a closing quote it is unclear what the cell was meant to hold, so the
        // row is not read further and carries only its number.
        if (!record->strayAfterQuote.empty()) {
            for (const int column : record->strayAfterQuote)
                problems.push_back({ record->row, column,
                    "posle zatvorenog navodnika ide jos teksta: ceo tekst stavite pod navodnike, a "
                    "navodnik u njemu pisite dvostruko (\"\")" });
            row.row = record->row;
        }
        else {
            row = readRow(*record, cells, roundRows <= std::size_t(maxNightRounds), problems);
        }
        // No more rounds are kept than a night may have, nor more faults than are told.
        if (roundRows <= std::size_t(maxNightRounds))
            table.rows.push_back(std::move(row));
        // Cut after each row, so a long table full of faults does not pile them up: five over the
        // limit adds five to problemsLeftOut.
        if (problems.size() > std::size_t(maxTableProblems)) {
            table.problemsLeftOut += int(problems.size()) - maxTableProblems;
            problems.resize(std::size_t(maxTableProblems));
        }
    }
    // Must be asked after the loop, which ends in the same way for an open quote as for the end of
    // the text.
    if (const auto& unclosed = records.unclosed())
        return alone(unclosed->row, unclosed->column,
            "navodnik otvoren ovde nije zatvoren do kraja tabele: zatvorite ga, a navodnik u "
            "tekstu pisite dvostruko (\"\")");
    table.problems = std::move(problems);
    // Faults of the whole table come last and keep to the same limit: with the list full they are
    // only counted.
    const auto told = [&](TableProblem problem) {
        if (table.problems.size() < std::size_t(maxTableProblems))
            table.problems.push_back(std::move(problem));
        else
            ++table.problemsLeftOut;
    };
    if (roundRows == 0)
        told({ 0, -1, "u tabeli nema nijedne runde" });
    else if (roundRows > std::size_t(maxNightRounds))
        told({ 0, -1,
            "tabela ima " + counted((long long)roundRows, "rundu", "runde", "rundi")
                + ", a kviz moze da ima najvise " + std::to_string(maxNightRounds) });
    return table;
}

namespace {

// A TOML basic string, with quotes, backslashes and control characters escaped.
std::string tomlText(std::string_view utf8)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : utf8) {
        // Unsigned, so that bytes of UTF-8 letters do not compare as below 0x20 and the shift
        // gives an index from 0 to 15.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out.append(1, '\\').append(1, c);
        else if (byte < 0x20 || byte == 0x7F)
            out.append("\\u00").append(1, hex[byte >> 4]).append(1, hex[byte & 0xF]);
        else
            out.push_back(c);
    }
    return out + '"';
}

} // namespace

std::string importedNightText(const std::vector<std::string>& rounds, std::string_view from)
{
    // The table's name goes into a TOML comment, which a line break would end, leaving the rest to
    // be read as TOML; oneLine prevents that.
    std::string text = "# Kviz iz tabele " + oneLine(from)
        + "\n# Timovi se upisuju na pocetku, ili ovde: teams = [\"Plavi\", \"Crveni\"]\nrounds = "
          "[\n";
    // The comma after the last entry is allowed in a TOML array, so no entry needs a case of its
    // own; no rounds at all still give a valid, empty list.
    for (const std::string& round : rounds)
        text += "    " + tomlText(round) + ",\n";
    return text + "]\n";
}

} // namespace rules
