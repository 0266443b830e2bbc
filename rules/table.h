#pragma once

#include "rules/round.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Rounds from a table: a spreadsheet's CSV, one row a round, read into the rounds' texts, every
// fault of every row told with its row and column, so that a teacher mends the table once.
namespace rules {

// A table of a hundred rounds is some tens of KiB; a larger file is no table of rounds.
inline constexpr std::size_t maxTableFileSize = 1024 * 1024;
// The faults told of a table, the first in row order; the rest are counted.
inline constexpr int maxTableProblems = 20;

// The table's columns, A to J, as its optional header row names them; the last may be left out.
//   A slika, the photograph's file, relative to the table's folder ("slike/ribar.jpg"; a
//     backslash is a folder's separator, as Windows writes it)
//   B pogodak, C odgovori na pogodak
//   D pitanje 1, E odgovori na pitanje 1, F pitanje 2, G ..., H pitanje 3, I odgovori na pitanje 3
//   J ne razlikuj: "da" for lenient answers, "ne" or empty for exact ones
// Several answers share a cell, each on a line of its own (Alt+Enter in a spreadsheet) or
// separated by "|": "Tesla | Nikola Tesla".
inline constexpr std::array<std::string_view, 10> tableColumns { "slika", "pogodak",
    "odgovori na pogodak", "pitanje 1", "odgovori na pitanje 1", "pitanje 2",
    "odgovori na pitanje 2", "pitanje 3", "odgovori na pitanje 3", "ne razlikuj" };
// The columns that every round has: A to I.
inline constexpr int tableRoundColumns = 9;

// A fault in a table: its row as a spreadsheet numbers it (from 1, the header row and empty rows
// counted; 0 for the table as a whole), and its column (from 0, A; -1 for the whole row).
struct TableProblem {
    int row = 0;
    int column = -1;
    std::string message; // UTF-8, one line
};

// A round's row: its number, and its texts, the photograph as written in it (photoAt its row and
// column 1). A row with faults has what could be read of it.
struct TableRow {
    int row = 0;
    RoundFile::Texts texts;
    bool photoGiven = false; // the photograph's cell names a file that may be looked for
    bool sound = false; // no fault in any cell: a round
};

struct Table {
    std::vector<TableRow> rows; // every round's row, in order; the header and empty rows left out
    std::vector<TableProblem> problems; // the first maxTableProblems faults, in row order
    int problemsLeftOut = 0; // and how many more there are
};

// Reads a table of rounds from a CSV file's bytes, as spreadsheets save it: fields separated by
// commas or semicolons (the one of them that the first row has more of outside quotes, or as an
// Excel "sep=;" first line says), a field quoted in "..." where it holds a separator, a quote
// (doubled) or a line break, rows ended by CR LF, LF or CR; UTF-8, with or without its byte-order
// mark. An optional first row of headers (its first cell "slika" or "fotografija", in either
// script) and rows of nothing but blanks are left out; blanks at each text's ends are dropped,
// and cells after the last column that hold nothing. Refused as a whole, with only that fault:
// more than maxTableFileSize, UTF-16, not UTF-8, a quote that is never closed. Told of each row:
// fewer than nine columns, a tenth that is neither da nor ne, a text in a column beyond it; an
// empty photograph, prompt or list of answers; a control character (a line break in a prompt or
// the photograph's name among them); a round whose file would be larger than a round's. Then:
// a table of no rounds, or of more than maxNightRounds. Never throws.
Table readTable(std::string_view bytes);

// A fault as one line: "red 3, kolona C (odgovori na pogodak): dodajte bar jedan odgovor", "red
// 4: ..." for a whole row, the message alone for the table.
std::string tableProblemText(const TableProblem& problem);

// The column's letter: 0 is "A", 25 "Z", 26 "AA".
std::string columnLetter(int column);

// The text of a night's file that names these rounds in order (paths relative to its folder),
// with a comment first that says where it came from, and how to name the teams.
std::string importedNightText(const std::vector<std::string>& rounds, std::string_view from);

} // namespace rules
