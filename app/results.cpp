#include "app/results.h"

#include "app/nightlook.h"
#include "files/workbook.h"
#include "qtservices/qttext.h"
#include "rules/quiz.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStandardItemModel>
#include <QTableView>
#include <utility>

namespace app {

using nightlook::gap;
using nightlook::label;
using nightlook::sized;

namespace {

// The standings' type: at least the size of the totals beside the board, as the room reads them
// there.
constexpr qreal standingPoints = 18;
// The standings' width, in logical pixels: a place, a name of some twenty letters and a total; the
// table has the rest.
constexpr int standingsWidth = 360;
// The table's names, beside which its rounds scroll.
constexpr int tableNamesWidth = 150;

// "Plavi", "Plavi i Crveni", "Plavi, Crveni i Zuti".
QString joined(const QStringList& names)
{
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" i ") + names.back();
}

// A line of plain text shown whole where it fits its width, else cut short at its end; a screen
// reader is told it whole, and so is the mouse, in its tooltip.
class Line final : public QLabel {
public:
    Line(const QString& name, qreal points, bool bold)
    {
        setObjectName(name);
        setFont(sized(points, bold));
        setTextFormat(Qt::PlainText);
        // The layout gives the width; the text follows it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    void setWhole(const QString& text)
    {
        whole_ = text;
        setAccessibleName(text);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        const QString shown = fontMetrics().elidedText(whole_, Qt::ElideRight, contentsRect().width());
        setText(shown);
        setToolTip(shown == whole_ ? QString() : whole_);
    }

    QString whole_;
};

// The table's names, each cut short at its end where it is longer than their column: a header's
// style draws a section's text whole, and the column clips it.
class Names final : public QHeaderView {
public:
    Names()
        : QHeaderView(Qt::Vertical)
    {
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
        option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, width() - 2 * margin);
    }
};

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
    // One line, whatever the tie: the standings show every team that shares the first place.
    winner_ = new Line(QStringLiteral("winner"), 18, true);
    column->addWidget(winner_);

    auto* middle = middle_ = new QHBoxLayout;
    middle->setSpacing(2 * gap);
    auto* standings = new QWidget;
    standings->setObjectName(QStringLiteral("standings"));
    standings->setAccessibleName(QStringLiteral("Poredak"));
    standings->setFixedWidth(standingsWidth);
    auto* grid = new QGridLayout(standings);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(gap);
    for (std::size_t row = 0; row < teams_.size(); ++row) {
        const QString n = QString::number(row + 1);
        const Standing shown { label(QStringLiteral("place") + n, standingPoints),
            new Line(QStringLiteral("standing") + n, standingPoints, false),
            label(QStringLiteral("points") + n, standingPoints, true) };
        shown.place->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shown.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(shown.place, int(row), 0);
        grid->addWidget(shown.team, int(row), 1);
        grid->addWidget(shown.total, int(row), 2);
        standings_.push_back(shown);
    }
    grid->setRowStretch(int(teams_.size()), 1);
    middle->addWidget(standings);

    table_ = new QTableView;
    cells_ = new QStandardItemModel(table_);
    table_->setModel(cells_);
    table_->setObjectName(QStringLiteral("resultsTable"));
    table_->setFont(sized(13));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The names stay beside the rounds as they scroll; a long one is cut short there, and whole in
    // its tooltip and to a screen reader, which read the model's.
    table_->setVerticalHeader(new Names);
    table_->verticalHeader()->setMaximumWidth(tableNamesWidth);
    table_->setAccessibleName(QStringLiteral("Rezultati po timovima i rundama"));
    middle->addWidget(table_, 1);
    column->addLayout(middle, 1);

    auto* legend = label(QStringLiteral("legend"), 11, false,
        QStringLiteral("U zagradi: koliko je pokrivaca bilo na slici pri pogotku."));
    legend->setWordWrap(true);
    column->addWidget(legend);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("&Sacuvaj tabelu..."));
    save->setObjectName(QStringLiteral("saveResults"));
    save->setAccessibleDescription(QStringLiteral("Cuva rezultate kao tabelu (XLSX ili CSV) za program za tabele"));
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

void Results::setUpright(bool upright)
{
    middle_->setDirection(upright ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void Results::showResults(int rounds, const std::vector<rules::TurnResult>& results, const std::vector<int>& passedOver)
{
    // Results shown again, after a turn taken back and played anew, are not the ones saved.
    saved_ = false;
    results_ = results;
    passedOver_ = passedOver;
    const int teams = int(teams_.size());
    const std::vector<int> totals = rules::totalsOf(teams, results_);
    const std::vector<rules::Standing> standings = rules::standingsOf(totals);
    const auto teamName = [this](int team) { return qtservices::toQString(teams_[std::size_t(team)]); };

    for (std::size_t row = 0; row < standings.size(); ++row) {
        const rules::Standing& standing = standings[row];
        const Standing& shown = standings_[row];
        shown.place->setText(QString::number(standing.place) + u'.');
        static_cast<Line*>(shown.team)->setWhole(teamName(standing.team));
        shown.total->setText(QString::number(standing.total));
        shown.total->setAccessibleName(QString::number(standing.total) + QStringLiteral(" poena"));
    }

    // The table's rows in the standings' order; its total first, beside the name.
    std::vector<int> rowOf(std::size_t(teams), 0);
    for (std::size_t row = 0; row < standings.size(); ++row)
        rowOf[std::size_t(standings[row].team)] = int(row);
    cells_->clear();
    cells_->setRowCount(teams);
    cells_->setColumnCount(1 + rounds);
    QStringList columns { QStringLiteral("Ukupno") };
    for (int round = 0; round < rounds; ++round)
        columns << QStringLiteral("Runda %1").arg(round + 1);
    cells_->setHorizontalHeaderLabels(columns);
    for (const rules::Standing& standing : standings) {
        auto* name = new QStandardItem(teamName(standing.team));
        name->setToolTip(name->text());
        cells_->setVerticalHeaderItem(rowOf[std::size_t(standing.team)], name);
    }
    const auto cell = [this](int row, int column, const QString& text, bool bold = false) {
        auto* item = new QStandardItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setEditable(false);
        if (bold)
            item->setFont(sized(13, true));
        cells_->setItem(row, column, item);
    };
    for (const rules::TurnResult& result : results_) {
        cell(rowOf[std::size_t(result.turn.team)], 1 + result.turn.round,
            result.guessedUnder ? QStringLiteral("%1 (%2)").arg(result.points).arg(int(*result.guessedUnder) - 1)
                                : QStringLiteral("odustao"));
    }
    // A round passed over is so for every team that had not played it.
    for (const int round : passedOver_) {
        for (int row = 0; row < teams; ++row) {
            if (!cells_->item(row, 1 + round))
                cell(row, 1 + round, QString::fromStdString(std::string(rules::passedOverMark)));
        }
    }
    for (const rules::Standing& standing : standings)
        cell(rowOf[std::size_t(standing.team)], 0, QString::number(standing.total), true);
    table_->resizeColumnsToContents();

    const std::vector<int> best = rules::winnersOf(totals);
    QStringList winners;
    for (const int team : best)
        winners << teamName(team);
    const QString winnerLine = (winners.size() > 1 ? QStringLiteral("Pobednici: ") : QStringLiteral("Pobednik: "))
        + joined(winners) + QStringLiteral(", %1 poena").arg(totals[std::size_t(best.front())]);
    static_cast<Line*>(winner_)->setWhole(winnerLine);
    setAccessibleName(QStringLiteral("Rezultati. ") + winnerLine);
}

QByteArray Results::csv() const
{
    return QByteArray::fromStdString(rules::resultsCsv(teams_, results_, passedOver_));
}

std::variant<QByteArray, QString> Results::workbook() const
{
    return files::workbook(QStringLiteral("Rezultati"), rules::resultsTable(teams_, results_, passedOver_), rules::resultsHeaderRows);
}

bool Results::save()
{
    // The workbook first: a spreadsheet program opens it as it is, whatever its language; CSV for
    // any other program.
    FileToSave::Form book { QStringLiteral("Tabela (*.xlsx)"), QString::fromLatin1(files::workbookExtension),
        files::workbookMimeType, {}, {} };
    std::variant<QByteArray, QString> made = workbook();
    if (QByteArray* bytes = std::get_if<QByteArray>(&made))
        book.bytes = std::move(*bytes);
    else
        book.error = std::get<QString>(made);
    const QString name = (name_.isEmpty() ? QStringLiteral("kviz") : name_) + QStringLiteral("-rezultati") + book.suffix;
    const Saved done = save_(*this,
        { QStringLiteral("Sacuvaj rezultate"), name,
            { std::move(book), { QStringLiteral("Tabela (*.csv)"), QStringLiteral(".csv"), "text/csv", csv(), {} } } });
    if (done.end == Saved::Failed)
        qtservices::showMessageBox(this, { qtservices::Message::Warning, qtservices::toQString(rules::dialogTitle),
            QStringLiteral("Tabela ne moze da se sacuva: ") + done.error, {} });
    if (done.end != Saved::Written)
        return false;
    saved_ = true;
    Q_EMIT saved();
    return true;
}

} // namespace app
