#pragma once

#include "rules/night.h"

#include <QByteArray>
#include <QString>
#include <variant>
#include <vector>

// A table as a workbook (.xlsx) that a spreadsheet program opens as it is, without asking how to
// read it, whatever its regional settings: written with libxlsxwriter.
namespace files {

inline constexpr char workbookMimeType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
inline constexpr char workbookExtension[] = ".xlsx";

// The workbook of one sheet of that name (at most 31 characters, none of []:*?/\) holding the
// table: a text as a string, whatever it looks like ("0012", "1/2", "=A1" stay as typed), a number
// as a number, an empty cell empty; the first headerRows rows bold, and kept in view as the rest
// scrolls; each column as wide as its widest cell. Its bytes, or the Serbian words for why it
// could not be made (it is made in a temporary folder of its own, which is then removed).
std::variant<QByteArray, QString> workbook(const QString& sheet, const std::vector<std::vector<rules::ResultsCell>>& table,
    int headerRows);

} // namespace files
