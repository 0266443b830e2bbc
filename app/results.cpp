#include "app/results.h"

#include "app/nightlook.h"
#include "qtservices/qttext.h"
#include "rules/quiz.h"

#include <QBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <utility>

namespace app {

using nightlook::gap;
using nightlook::label;
using nightlook::sized;

namespace {

// "Plavi", "Plavi i Crveni", "Plavi, Crveni i Zuti".
QString joined(const QStringList& names)
{
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" i ") + names.back();
}

} // namespace

Results::Results(QString name, std::vector<std::u16string> teams, SaveFile saveFile)
    : name_(std::move(name))
    , teams_(std::move(teams))
    , save_(saveFile)
{
    setObjectName(QStringLiteral("results"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(gap, gap, gap, gap);
    column->addWidget(label(QStringLiteral("resultsTitle"), 22, true, QStringLiteral("Rezultati")));
    winner_ = label(QStringLiteral("winner"), 18, true);
    winner_->setWordWrap(true);
    column->addWidget(winner_);
    table_ = new QTableView;
    cells_ = new QStandardItemModel(table_);
    table_->setModel(cells_);
    table_->setObjectName(QStringLiteral("resultsTable"));
    table_->setFont(sized(13));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAccessibleName(QStringLiteral("Rezultati po timovima i rundama"));
    column->addWidget(table_, 1);
    auto* legend = label(QStringLiteral("legend"), 11, false,
        QStringLiteral("U zagradi: koliko je pokrivaca bilo na slici pri pogotku."));
    legend->setWordWrap(true);
    column->addWidget(legend);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("&Sacuvaj tabelu..."));
    save->setObjectName(QStringLiteral("saveResults"));
    save->setAccessibleDescription(QStringLiteral("Cuva rezultate kao tabelu (CSV) za program za tabele"));
    auto* finish = new QPushButton(QStringLiteral("&Zavrsi"));
    finish->setObjectName(QStringLiteral("finish"));
    for (QPushButton* button : { save, finish }) {
        button->setFont(sized(14));
        button->setMinimumHeight(44);
        button->setAutoDefault(false);
    }
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(finish, &QPushButton::clicked, this, &Results::finished);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(finish);
    column->addLayout(buttons);
}

void Results::showResults(int rounds, const std::vector<rules::TurnResult>& results)
{
    results_ = results;
    const int teams = int(teams_.size());
    const std::vector<int> totals = rules::totalsOf(teams, results_);
    const auto teamName = [this](int team) { return qtservices::toQString(teams_[std::size_t(team)]); };
    cells_->setRowCount(teams);
    cells_->setColumnCount(rounds + 1);
    QStringList columns;
    for (int round = 0; round < rounds; ++round)
        columns << QStringLiteral("Runda %1").arg(round + 1);
    columns << QStringLiteral("Ukupno");
    cells_->setHorizontalHeaderLabels(columns);
    QStringList rows;
    for (int team = 0; team < teams; ++team)
        rows << teamName(team);
    cells_->setVerticalHeaderLabels(rows);
    const auto cell = [this](int row, int column, const QString& text, bool bold = false) {
        auto* item = new QStandardItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setEditable(false);
        if (bold)
            item->setFont(sized(13, true));
        cells_->setItem(row, column, item);
    };
    for (const rules::TurnResult& result : results_) {
        cell(result.turn.team, result.turn.round,
            result.guessedUnder ? QStringLiteral("%1 (%2)").arg(result.points).arg(int(*result.guessedUnder) - 1)
                                : QStringLiteral("odustao"));
    }
    for (int team = 0; team < teams; ++team)
        cell(team, rounds, QString::number(totals[std::size_t(team)]), true);
    table_->resizeColumnsToContents();

    const std::vector<int> best = rules::winnersOf(totals);
    QStringList winners;
    for (const int team : best)
        winners << teamName(team);
    winner_->setText((winners.size() > 1 ? QStringLiteral("Pobednici: ") : QStringLiteral("Pobednik: "))
        + joined(winners) + QStringLiteral(", %1 poena").arg(totals[std::size_t(best.front())]));
    setAccessibleName(QStringLiteral("Rezultati. ") + winner_->text());
}

QByteArray Results::csv() const
{
    return QByteArray::fromStdString(rules::resultsCsv(teams_, results_));
}

bool Results::save()
{
    const QString name = (name_.isEmpty() ? QStringLiteral("kviz") : name_) + QStringLiteral("-rezultati.csv");
    const Saved done = save_(*this,
        { QStringLiteral("Sacuvaj rezultate"), name, QStringLiteral("Tabela (*.csv)"), QStringLiteral(".csv"),
            "text/csv", csv() });
    if (done.end == Saved::Failed)
        QMessageBox::warning(this, qtservices::toQString(rules::dialogTitle),
            QStringLiteral("Tabela ne moze da se sacuva: ") + done.error);
    if (done.end != Saved::Written)
        return false;
    saved_ = true;
    Q_EMIT saved();
    return true;
}

} // namespace app
