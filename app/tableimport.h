#pragma once

#include <QString>

class QWidget;

namespace app {

// Asks for a spreadsheet's table of rounds and where to save the night made of it, beside which
// its rounds are written (files::importTable), and tells what came of it: the editor's
// "Uvezi tabelu...". True where a night was made.
bool askToImportTable(QWidget& parent);

// Makes the night at night of the table, a night there replaced (the file dialog has asked), and
// tells the teacher what came of it in a message box: the night made, or each fault and that
// nothing was written.
bool importTable(QWidget& parent, const QString& table, const QString& night);

} // namespace app
