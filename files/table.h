#pragma once

#include "files/writefile.h"

#include <QString>
#include <QStringList>
#include <variant>

// Rounds from a spreadsheet's table (see rules::readTable), made in one step into rounds in one
// file and a night's file that names them.
namespace files {

struct ImportedTable {
    QString night; // the night's file
    QStringList rounds; // the rounds' files, in the night's order
};

// Reads the table at path, a stranger's file bounded before it is read, and every photograph
// that its rows name (inside the table's folder, as a round's photograph is inside the round's,
// read and decoded as a round's is); then, only where nothing of it is at fault, writes a round
// in one file for each row beside the night, "01-PHOTO.tavirna-paket" after its number and its
// photograph's name, none of which may exist yet, and last the night's file at night (one that is
// there replaced only where existing says so), making the folder where it is missing. Refused
// with one line for each fault, "TABLE: red 3, kolona C (odgovori na pogodak): ...", the first
// rules::maxTableProblems in row order and a line that counts the rest, and nothing written; a
// write that fails midway takes away what was written and the folders made, and is told as
// writeWhole tells it, of its file.
std::variant<ImportedTable, QStringList> importTable(
    const QString& path, const QString& night, Existing existing);

// The night that --import makes of the table at path, in folder: the table's name, as a night's.
QString importedNightPath(const QString& path, const QString& folder);

} // namespace files
