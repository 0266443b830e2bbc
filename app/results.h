#pragma once

#include "app/host.h"
#include "rules/night.h"

#include <QWidget>
#include <string>
#include <variant>
#include <vector>

class QBoxLayout;
class QLabel;
class QStandardItemModel;
class QTableView;

namespace app {

// A quiz night's results, which take the board's place once the night is over: the winners; the
// standings, place, team and total in type that the back of the room reads, every team on the
// page; beside them a table of every team's points round by round, in the standings' order, which
// scrolls sideways under the names for a long night; and the buttons that save it as a
// spreadsheet, a workbook or CSV, where the player chooses ("Sacuvaj tabelu...") and end the
// night ("Zavrsi").
class Results final : public QWidget {
    Q_OBJECT

public:
    // name is the night's, for the file's name; teams as the night names them; save as the
    // platform saves a file.
    Results(QString name, std::vector<std::u16string> teams, SaveFile save);

    // Fills the page with the results of a night of that many rounds, of which those passed over
    // are marked, each team's total and the winners.
    void showResults(int rounds, const std::vector<rules::TurnResult>& results, const std::vector<int>& passedOver = {});
    // The results as they are saved: as CSV, and as a workbook (or why it could not be made).
    QByteArray csv() const;
    std::variant<QByteArray, QString> workbook() const;

    // Saves the results where the player chooses, telling an error: whether they were written.
    bool save();
    // Whether the results have been written once.
    bool isSaved() const { return saved_; }
    // The standings above the table, for an upright window, or beside it.
    void setUpright(bool upright);

Q_SIGNALS:
    // "Zavrsi" was clicked.
    void finished();
    // The results have been written.
    void saved();

private:
    // A row of the standings, by place.
    struct Standing {
        QLabel* place;
        QLabel* team;
        QLabel* total;
    };

    QString name_;
    std::vector<std::u16string> teams_;
    SaveFile save_;
    std::vector<rules::TurnResult> results_;
    std::vector<int> passedOver_;
    bool saved_ = false;
    QLabel* winner_ = nullptr;
    QBoxLayout* middle_ = nullptr; // the standings and the table
    std::vector<Standing> standings_;
    QTableView* table_ = nullptr;
    QStandardItemModel* cells_ = nullptr;
};

} // namespace app
