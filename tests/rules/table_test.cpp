// Tables of rounds as spreadsheets save them, read into rounds; and bad tables, every fault of
// every row told with its row and column.
#include "rules/night.h"
#include "rules/table.h"
#include "rules/text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using rules::readTable;
using rules::Table;

// What a table reads as, for a failing case to show: each row's texts, or the faults.
std::string shown(const Table& table)
{
    // A single string stands for the whole result, so one comparison catches a missing, extra or
    // reordered fault or row.
    std::string out;
    for (const rules::TableProblem& problem : table.problems)
        out += rules::tableProblemText(problem) + "\n";
    // Faults counted but not listed end the text as a line of their own, such as +131. A list that
    // was cut short therefore can't pass for a complete one.
    if (table.problemsLeftOut)
        out += std::string(1, '+').append(std::to_string(table.problemsLeftOut)).append(1, '\n');
    // Faults hide the rows: a table with one bad row among good ones shows only its faults. A test
    // that needs the rows of such a table has to look at table.rows itself. With neither faults
    // nor rows the result is an empty string.
    if (!out.empty())
        return out;
    for (const rules::TableRow& row : table.rows) {
        // The number is the row's place in the table, counted from 1 with header and empty rows
        // included. With a header in row 1 and only separators in row 2, the first round prints as
        // "3: ".
        out += std::to_string(row.row) + ": " + row.texts.photo + " | " + rules::utf8Of(row.texts.guessPrompt);
        // Brackets around each answer show where the list was split and whether blanks were
        // trimmed: [Čika Đura] [Djura] differs from [Čika Đura|Djura].
        for (const auto& answer : row.texts.guessAnswers)
            out += " [" + rules::utf8Of(answer) + "]";
        for (const auto& question : row.texts.questions) {
            out += " | " + rules::utf8Of(question.prompt);
            for (const auto& answer : question.answers)
                out += " [" + rules::utf8Of(answer) + "]";
        }
        // Only lenient rows get a mark, so "ne", "NE", an empty tenth column and a missing one all
        // print alike.
        out += row.texts.lenientAnswers ? " | blago\n" : "\n";
    }
    return out;
}

// Shared by the first two cases, because separator, line ends and byte-order mark must leave no
// trace in what is read. A mark left in place would show up before ribar.jpg.
const std::string ribarRow = "1: ribar.jpg | Ko je ovo? [Čika Đura] [Djura] | Čime peca? [štap] | Gde? [Dunav] | Šta je upecao? [som]\n";

TEST(RoundsTable, ReadsWhatSpreadsheetsSave)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string rows;
    } cases[] = {
        { "comma, LF", "ribar.jpg,Ko je ovo?,Čika Đura|Djura,Čime peca?,štap,Gde?,Dunav,Šta je upecao?,som\n", ribarRow },
        { "semicolon, CR LF, with the byte-order mark (Excel's CSV UTF-8)",
            "\xEF\xBB\xBFribar.jpg;Ko je ovo?;Čika Đura|Djura;Čime peca?;štap;Gde?;Dunav;Šta je upecao?;som\r\n", ribarRow },
        { "no line's end after the last row, CR alone between rows",
            "a.jpg,P,O,P1,O1,P2,O2,P3,O3\rb.png,P,O,P1,O1,P2,O2,P3,O3",
            "1: a.jpg | P [O] | P1 [O1] | P2 [O2] | P3 [O3]\n2: b.png | P [O] | P1 [O1] | P2 [O2] | P3 [O3]\n" },
        { "quoted fields: separators, doubled quotes and answers a line each (Alt+Enter)",
            "\"slike\\ribar.jpg\",\"Ko je \"\"ovo\"\", na slici?\",\"Čika Đura\r\nDjura\n\",\"Pitanje, prvo\",\"štap\",Gde?,Dunav,x,\"som;\"\"\"\n",
            "1: slike/ribar.jpg | Ko je \"ovo\", na slici? [Čika Đura] [Djura] | Pitanje, prvo [štap] | Gde? [Dunav] | x [som;\"]\n" },
        { "a header in Serbian, blanks at the texts' ends, empty answers, empty rows and columns left out",
            "Slika;Pogodak;Odgovori na pogodak;Pitanje 1;Odgovori;Pitanje 2;Odgovori;Pitanje 3;Odgovori;Ne razlikuj;;\n"
            ";;;;;;;;;;;\n"
            "  ribar.jpg ;\u00A0Ko je ovo? ; Čika Đura | | Djura |;Čime peca?;štap;Gde?;Dunav;Šta je upecao?;som; ;;\n\n",
            "3: ribar.jpg | Ko je ovo? [Čika Đura] [Djura] | Čime peca? [štap] | Gde? [Dunav] | Šta je upecao? [som]\n" },
        { "a header and answers in Cyrillic, lenient answers",
            "Слика,Погодак,Одговори\nбака.png,Ко је ово?,Бака|baka,Шта плете?,чарапе,Где?,у селу,Шта пије?,чај,да\n",
            "2: бака.png | Ко је ово? [Бака] [baka] | Шта плете? [чарапе] | Где? [у селу] | Шта пије? [чај] | blago\n" },
        { "Excel's sep= line, and a semicolon more than commas in the first row decides",
            "sep=;\na.jpg;P, ovo;O;P1;O1;P2;O2;P3;O3;ne\n", "1: a.jpg | P, ovo [O] | P1 [O1] | P2 [O2] | P3 [O3]\n" },
        { "commas decide against a semicolon in a text",
            "a.jpg,P; ovo,O,P1,O1,P2,O2,P3,O3,NE\n", "1: a.jpg | P; ovo [O] | P1 [O1] | P2 [O2] | P3 [O3]\n" },
    };
    // EXPECT rather than ASSERT, so one failing case doesn't keep the later ones from running; the
    // name says which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(shown(readTable(c.bytes)), c.rows) << c.name;
}

TEST(RoundsTable, EveryFaultOfEveryRowIsToldWithItsRowAndColumn)
{
    // The eight fields after the photograph, columns B to I. Appending ",da,,beleska" fills J,
    // leaves K empty and puts the note in L, which is why the fault names L and nothing is told of
    // K.
    const std::string good = "P,O,P1,O1,P2,O2,P3,O3";
    const struct {
        const char* name;
        // A std::string because the UTF-16 case holds zero bytes: FF FE 61 00 2C 00 is given its
        // length of 6, and without it would end at the first zero. Its literal is split before the
        // a, which would otherwise be taken as another hex digit of \xFE.
        std::string bytes;
        // Faults are expected by row, then by column within a row. Where the table is refused as a
        // whole, that one line stands alone: the row with the unclosed quote also has empty
        // columns A to C, and they go untold.
        std::string told;
    } cases[] = {
        { "an empty photograph, guess and list of answers, in one row and the next",
            "slika,pogodak\n,,|,P1,O1,P2,O2,P3,O3\na.jpg,P,O,,O1,P2,\" \n \",P3,O3\n",
            "red 2, kolona A (slika): upisite ime datoteke slike\n"
            "red 2, kolona B (pogodak): upisite pitanje za pogodak\n"
            "red 2, kolona C (odgovori na pogodak): dodajte bar jedan odgovor\n"
            "red 3, kolona D (pitanje 1): upisite pitanje 1\n"
            "red 3, kolona G (odgovori na pitanje 2): dodajte bar jedan odgovor\n" },
        { "too few columns and too many",
            "a.jpg,P,O,P1,O1,P2,O2\na.jpg," + good + ",da,,beleska\n",
            "red 1: red ima 7 kolona, a runda trazi 9 (A do I): sliku, pogodak sa odgovorima i tri pitanja sa odgovorima\n"
            "red 2, kolona L: tekst van kolona runde, koja ima kolone A do I, i J za \"ne razlikuj\": obrisite ga\n" },
        { "control characters, a prompt in two lines, a photograph's name in two",
            "a\tb.jpg," + good + "\na.jpg,P,O\x1b,P1,O1,\"P2\nP2\",O2,P3,O3\n\"a\nb.jpg\"," + good + "\n",
            "red 1, kolona A (slika): ime slike sadrzi kontrolni znak \\x09: obrisite ga\n"
            "red 2, kolona C (odgovori na pogodak): odgovor sadrzi kontrolni znak \\x1b: obrisite ga\n"
            "red 2, kolona F (pitanje 2): tekst je u vise redova: napisite ga u jednom redu\n"
            "red 3, kolona A (slika): ime slike sadrzi kontrolni znak \\n: obrisite ga\n" },
        { "lenient answers neither da nor ne", "a.jpg," + good + ",mozda\n",
            "red 1, kolona J (ne razlikuj): upisite da ili ne, ili ostavite prazno\n" },
        { "text after a closing quote", "a.jpg,\"P\" i jos,O,P1,O1,P2,O2,P3,O3\n",
            "red 1, kolona B (pogodak): posle zatvorenog navodnika ide jos teksta: ceo tekst stavite pod navodnike, a navodnik u njemu pisite dvostruko (\"\")\n" },
        { "a round larger than a round file may be", "a.jpg,P," + std::string(70 * 1024, 'o') + ",P1,O1,P2,O2,P3,O3\n",
            "red 1: runda iz ovog reda bila bi veca od 64 kB: skratite tekstove\n" },
        // Refused as a whole, with only that fault.
        { "a quote never closed", "a.jpg,P,O,P1,O1,P2,O2,P3,O3\n,,,\"tekst\n,,,\n",
            "red 2, kolona D (pitanje 1): navodnik otvoren ovde nije zatvoren do kraja tabele: zatvorite ga, a navodnik u tekstu pisite dvostruko (\"\")\n" },
        { "saved in Windows' code page", ",,,\na.jpg,P,\xC8ika,P1,O1,P2,O2,P3,O3\n",
            "red 2, kolona C (odgovori na pogodak): tabela nije sacuvana kao UTF-8 (ovde je znak koji UTF-8 nema): sacuvajte je kao \"CSV UTF-8\"\n" },
        { "saved as UTF-16", std::string("\xFF\xFE" "a\0,\0", 6), "tabela je sacuvana kao UTF-16 (\"Unicode\"): sacuvajte je kao \"CSV UTF-8\"\n" },
        { "no round", "slika,pogodak\n,,,\n\n", "u tabeli nema nijedne runde\n" },
        { "an empty file", "", "u tabeli nema nijedne runde\n" },
        { "larger than a table may be", std::string(rules::maxTableFileSize + 1, '\n'), "tabela je veca od 1 MB\n" },
    };
    for (const auto& c : cases) {
        const Table table = readTable(c.bytes);
        EXPECT_EQ(shown(table), c.told) << c.name;
    }
}

TEST(RoundsTable, TheFirstFaultsAreToldAndTheRestCounted)
{
    std::string bytes;
    // One fault a row, the empty guess in column B, and no header, so the number of a fault is
    // also the number of its row.
    for (int row = 0; row < 150; ++row)
        bytes += "a.jpg,,O,P1,O1,P2,O2,P3,O3\n";
    const Table table = readTable(bytes);
    // ASSERT, since back() below needs a list that isn't empty.
    ASSERT_EQ(table.problems.size(), std::size_t(rules::maxTableProblems));
    // The last fault kept is the 20th met, so the list keeps the earliest faults and drops the
    // later ones.
    EXPECT_EQ(rules::tableProblemText(table.problems.back()), "red 20, kolona B (pogodak): upisite pitanje za pogodak");
    // 130 more rows, and the table of more rounds than a night has.
    EXPECT_EQ(table.problemsLeftOut, 131);
    // Rows with faults are kept as well, but no more than a night can hold, while faults go on
    // being counted past that point.
    EXPECT_EQ(table.rows.size(), std::size_t(rules::maxNightRounds));
}

TEST(RoundsTable, EachSoundRowIsARoundAndTheNightNamesThemAll)
{
    const Table table = readTable("a.jpg,P,O,P1,O1,P2,O2,P3,O3\nb.jpg,,O,P1,O1,P2,O2,P3,O3\n");
    // ASSERT, because both rows are indexed below.
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_TRUE(table.rows[0].sound && table.rows[0].photoGiven);
    EXPECT_FALSE(table.rows[1].sound);
    EXPECT_TRUE(table.rows[1].photoGiven); // its photograph is looked for all the same
    // A quote, a backslash and Cyrillic letters, each of which has to survive being written into
    // the night's text and parsed back.
    const std::vector<std::string> rounds { "01-a.tavirna-paket", "02-\"b\\\".tavirna-paket", "03-Ђорђе.tavirna-paket" };
    // The table's name has a line break in it, and the text must still parse as a night.
    const auto night = rules::parseNight(rules::importedNightText(rounds, "runde\n.csv"));
    // ASSERT, as std::get would throw on the wrong alternative. The message is evaluated only on
    // failure, when the error is the one held.
    ASSERT_TRUE(std::holds_alternative<rules::NightFile>(night)) << std::get<rules::RoundError>(night).message;
    EXPECT_EQ(std::get<rules::NightFile>(night).rounds, rounds);
    // A table gives rounds but no teams; those are added before play.
    EXPECT_TRUE(std::get<rules::NightFile>(night).teams.empty());
}

TEST(RoundsTable, ColumnLetters)
{
    EXPECT_EQ(rules::columnLetter(0), "A");
    EXPECT_EQ(rules::columnLetter(9), "J");
    EXPECT_EQ(rules::columnLetter(25), "Z");
    // Letters have no zero digit, so after Z comes AA, not BA.
    EXPECT_EQ(rules::columnLetter(26), "AA");
    // 26 single letters and 26 * 26 pairs take indices 0 to 701, so 702 is the first with three
    // letters.
    EXPECT_EQ(rules::columnLetter(27 * 26), "AAA");
}

} // namespace
