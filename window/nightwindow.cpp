/*
 * Plays a quiz of several rounds between teams, one turn at a time, and then shows and saves the
 * results. The constructor fixes the list of turns, and turn_ points at the one being played.
 * playTurn builds a fresh board for it, endTurn records its result and calls playTurn again, and
 * past the last turn showResults takes over. current_ and next_ hold opened rounds, so that
 * openNext can read ahead while a team is thinking. runNight starts the application, asks for the
 * teams if the night names none, and creates the window once the event loop runs.
 */
#include "window/nightwindow.h"

#include "qtservices/qttext.h"
#include "rules/quiz.h"
#include "window/controls.h"
#include "window/form1.h"
#include "window/images.h"
#include "window/nextpaint.h"
#include "window/screenscale.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <utility>
#ifdef Q_OS_WASM
#include <emscripten/emscripten.h>

// The page saves a file as a browser does, to its downloads.
EM_JS(void, downloadFile, (const char* name, const char* type, const char* bytes, int size), {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], { type: UTF8ToString(type) }));
    link.download = UTF8ToString(name);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});
#else
#include <QFileDialog>
#endif

namespace window {

namespace {

// The panel beside the board, in logical pixels: wide enough for a team's name in type that the
// back of a classroom reads.
constexpr int panelWidth = 300;
constexpr int gap = 12;
constexpr QSize boardSize(521, 525); // Form1's own, in its layout data

QFont sized(qreal points, bool bold = false)
{
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel* label(const QString& name, qreal points, bool bold = false, const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setFont(sized(points, bold));
    // A team's name is shown exactly as typed: one with angle brackets in it must not be taken for
    // markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString teamName(const Night& night, int team)
{
    return qtservices::toQString(night.teams[std::size_t(team)]);
}

// "Plavi", "Plavi i Crveni", "Plavi, Crveni i Zuti".
QString joined(const QStringList& names)
{
    // value(0) gives the only name, or an empty string for an empty list, where back() below would
    // have nothing to return.
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" i ") + names.back();
}

} // namespace

// Builds both pages but plays nothing until start(). turns_ is computed from night_, not from the
// moved-from argument, so night_ has to stay declared before turns_ in the class.
NightWindow::NightWindow(Night night, qtservices::ProgramEnd end)
    : night_(std::move(night))
    , end_(std::move(end))
    , turns_(rules::turnsOf(int(night_.rounds.size()), int(night_.teams.size()), night_.order))
{
    setObjectName(QStringLiteral("night"));
    const QString title = qtservices::toQString(rules::dialogTitle);
    setWindowTitle(night_.name.isEmpty() ? title : night_.name + QStringLiteral(" - ") + title);

    // The board and the panel keep their size; full screen, they stay together in the middle.
    auto* content = new QWidget;
    // 521 + 12 + 300 + 12 makes the content 845 wide, and the height stays the board's 525.
    // setProjector reads this fixed size to find the scale that fills a screen.
    content->setFixedSize(boardSize + QSize(gap + panelWidth + gap, 0));
    pages_ = new QStackedLayout(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content, 0, Qt::AlignCenter);
    // The order gives the pages their numbers: the teams' page is 0, shown first, and the results
    // are 1, which showResults selects by number.
    buildTeams();
    buildResults();
    adjustSize();
}

NightWindow::~NightWindow() = default;

// Lays out the page of play: an empty place for the board, which playTurn fills anew each turn,
// and the panel, whose labels stay blank until showTeams writes them.
void NightWindow::buildTeams()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, gap, 0);
    row->setSpacing(gap);
    // The place has a fixed size of its own, so the panel doesn't jump when one board is destroyed
    // and the next is not there yet.
    boardPlace_ = new QWidget;
    boardPlace_->setFixedSize(boardSize);
    new QVBoxLayout(boardPlace_);
    boardPlace_->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(boardPlace_);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("teams"));
    panel->setFixedWidth(panelWidth);
    panel->setAccessibleName(QStringLiteral("Timovi"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, gap, 0, gap);
    column->addWidget(label(QStringLiteral("onTurn"), 11, false, QStringLiteral("Na potezu")));
    currentTeam_ = label(QStringLiteral("currentTeam"), 24, true);
    currentTeam_->setWordWrap(true);
    column->addWidget(currentTeam_);
    roundNumber_ = label(QStringLiteral("roundNumber"), 13);
    column->addWidget(roundNumber_);
    column->addSpacing(gap);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    for (std::size_t team = 0; team < night_.teams.size(); ++team) {
        // Object names count from 1, so the first team's labels are team1 and total1, while
        // teamNames_ and totals_ are indexed from 0 like night_.teams.
        const QString n = QString::number(team + 1);
        teamNames_.push_back(label(QStringLiteral("team") + n, 15));
        totals_.push_back(label(QStringLiteral("total") + n, 15, true));
        totals_.back()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(teamNames_.back(), int(team), 0);
        grid->addWidget(totals_.back(), int(team), 1);
    }
    column->addLayout(grid);
    column->addStretch();
    pass_ = new QPushButton(QStringLiteral("&Odustajem"));
    pass_->setObjectName(QStringLiteral("pass"));
    pass_->setFont(sized(15));
    pass_->setMinimumHeight(50);
    pass_->setAutoDefault(false);
    pass_->setAccessibleDescription(QStringLiteral("Tim na potezu odustaje od ove runde i dobija 0 poena"));
    // Giving up can end the turn directly: the button belongs to the panel, not to the board that
    // playTurn destroys. A guess, which comes from the board itself, has to wait for a timer.
    connect(pass_, &QPushButton::clicked, this, [this] { endTurn(std::nullopt, 0); });
    column->addWidget(pass_);
    row->addWidget(panel);
    pages_->addWidget(page);
}

// Lays out the page of results with an empty table. Its rows, columns and cells are made by
// showResults, when the results are known.
void NightWindow::buildResults()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("results"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(gap, gap, gap, gap);
    column->addWidget(label(QStringLiteral("resultsTitle"), 22, true, QStringLiteral("Rezultati")));
    winner_ = label(QStringLiteral("winner"), 18, true);
    winner_->setWordWrap(true);
    column->addWidget(winner_);
    table_ = new QTableView;
    // A view does not take ownership of its model, so the table is made the model's parent and
    // deletes it.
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
    connect(save, &QPushButton::clicked, this, &NightWindow::saveResults);
    // The host decides what the end means if it gave an end_; without one, the program's event
    // loop is ended with status 0.
    connect(finish, &QPushButton::clicked, this, [this] {
        if (end_)
            end_(*this);
        else
            QCoreApplication::exit(0);
    });
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(finish);
    column->addLayout(buttons);
    pages_->addWidget(page);
}

// Kept apart from the constructor because playTurn may open message boxes and show the board,
// while runNight first hands the window to the host and may make it full screen.
void NightWindow::start()
{
    playTurn();
}

// Opens a round by its index in night_.rounds. A failure is a result too: the round's number is
// set with the error beside it, so playTurn can report it when its turn comes, even if it was read
// ahead.
NightWindow::Opened NightWindow::open(int round) const
{
    const QString& file = night_.rounds[round];
    auto opened = night_.open ? night_.open(file) : openRound(file);
    if (auto* error = std::get_if<QString>(&opened))
        return { round, std::nullopt, *error, {}, {}, 0 };
    auto& read = std::get<OpenedRound>(opened);
    // The images are made from read before the next line moves it away. The final 0 there is
    // topRatio: no screen has that ratio, so openNext sees that the top image is yet to be
    // decoded.
    LayerImages images = photographImages(read.photo, read.fittingRatio1);
    return { round, std::move(read), {}, std::move(images), {}, 0 };
}

// The round of the next turn that plays another, opened while this one is played, so that it
// follows at once.
void NightWindow::openNext()
{
    // With turns of rounds 0, 0, 1, 1 and the first being played, this finds the third, of round
    // 1. During the second turn it finds the same one, and next_, already holding round 1, is not
    // read again. In the last round it finds nothing.
    const auto later = std::find_if(turns_.begin() + std::ptrdiff_t(turn_), turns_.end(),
        [this](const rules::Turn& turn) { return turn.round != current_.round; });
    if (later != turns_.end() && next_.round != later->round)
        next_ = open(later->round);
    // current_ is prepared as well, since the next team may play the same round. Picture4 is the
    // layer that a board needs for its first frame; it is decoded again only if the window's pixel
    // ratio has changed.
    for (Opened* ahead : { &current_, &next_ }) {
        const qreal ratio = devicePixelRatioF();
        if (ahead->opened && ahead->topRatio != ratio) {
            ahead->top = ahead->images(rules::Layer::Picture4, ratio);
            ahead->topRatio = ratio;
        }
    }
}

// Plays the turn at turn_, or the first one after it whose round opens, and shows the results when
// none is left. It returns as soon as the board is up; the guess or the pass button later leads to
// endTurn, which calls it again.
void NightWindow::playTurn()
{
    // The old board goes first: it was built on played_, which is overwritten below for the new
    // turn.
    board_.reset();
    while (turn_ < turns_.size()) {
        const rules::Turn turn = turns_[turn_];
        // A round stays in current_ while turns of it follow one another. Otherwise the copy read
        // ahead is taken if it is the right one, and the file is opened now if not, as on the
        // first turn.
        if (current_.round != turn.round) {
            current_ = next_.round == turn.round ? std::move(next_) : open(turn.round);
            // A moved-from next_ would still carry its round's number, and a later turn of that
            // round could take the emptied copy for an opened one.
            next_ = {};
        }
        if (current_.opened)
            break;
        QMessageBox::warning(this, qtservices::toQString(rules::dialogTitle),
            QStringLiteral("Runda %1 ne moze da se igra, pa se preskace.\n\n%2")
                .arg(turn.round + 1)
                .arg(current_.error));
        // The skipped turn leaves no entry in results_, so its cell in the table stays blank,
        // unlike that of a team that gave up.
        ++turn_;
    }
    if (turn_ == turns_.size()) {
        showResults();
        return;
    }

    // The night's rule for wrong guesses is set on played_ alone, and current_ keeps the round as
    // it was read.
    played_ = current_.opened->file->round();
    played_.guess.wrongGuess = night_.wrongGuess;
    // The guess's message has closed: the turn ends once the rule that showed it has returned.
    board_ = std::make_unique<Form1>(played_, [this](QWidget&) {
        // The layer and the points are read while the board exists and carried by value. Calling
        // endTurn right here would destroy the board inside its own callback.
        const rules::Layer under = board_->guessedUnder();
        const int points = rules::pointsOfGuess(under, *board_);
        QTimer::singleShot(0, this, [this, under, points] { endTurn(under, points); });
    });
    // The board now has two owners, its parent and board_. That works because board_, a member, is
    // destroyed before the base class deletes the child widgets, and a deleted child leaves its
    // parent's list.
    board_->setParent(boardPlace_);
    boardPlace_->layout()->addWidget(board_.get());
    // A prompt and the message go below the picture, which the room must see while a team
    // answers.
    board_->placeDialogs([this](QWidget& dialog) {
        const QWidget& picture = board_->picture(rules::Layer::Picture1);
        const QPoint below = picture.mapToGlobal(QPoint(picture.width() / 2, picture.height()));
        // Centred under the picture, then moved up or sideways to stay on the screen. On a screen
        // from 0 to 1919, a dialog 400 wide starts at 1519 at most. The inner max keeps the
        // clamp's bounds in order when the dialog is wider than the screen: it then starts at the
        // left edge.
        QRect place(QPoint(below.x() - dialog.width() / 2, below.y()), dialog.size());
        const QRect screen = this->screen()->availableGeometry();
        place.moveBottom(std::min(place.bottom(), screen.bottom()));
        place.moveLeft(std::clamp(place.left(), screen.left(), std::max(screen.left(), screen.right() - place.width())));
        dialog.move(place.topLeft());
    });
    // Needs the new board in board_, since showTeams also writes whose turn it is into the board's
    // accessible name.
    showTeams();
    // Hands over the top image that openNext decoded, provided the ratio asked for is still the
    // one it was decoded for. Other layers, another ratio or a round not prepared yet go to the
    // round's own images.
    const LayerImages images = [images = current_.images, top = current_.top, ratio = current_.topRatio](
                                   rules::Layer layer, qreal at) {
        return layer == rules::Layer::Picture4 && at == ratio && top ? top : images(layer, at);
    };
    if (!showWithImages(*board_, images)) {
        // The top image failed and the player has been told, so the turn is passed over without a
        // result and the next one is tried.
        ++turn_;
        playTurn();
        return;
    }
    // The keyboard comes to the new board where it starts in a single round, on the guess button;
    // a screen reader says the board's name as it enters it: whose turn it is, and the totals.
    board_->findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus();
    // The second zero timer puts openNext behind the decoding of the lower layers, which
    // showWithImages has queued for the same paint: this board is completed before the next round
    // is read.
    afterNextPaint(*board_, [this] { QTimer::singleShot(0, this, [this] { openNext(); }); });
}

// Records the current turn and goes on to the next. A team that gives up has no layer and 0
// points.
void NightWindow::endTurn(std::optional<rules::Layer> guessedUnder, int points)
{
    // After the last turn turn_ equals the number of turns, and a late call would read past the
    // end of turns_.
    if (turn_ >= turns_.size())
        return;
    results_.push_back({ turns_[turn_], points, guessedUnder });
    ++turn_;
    playTurn();
}

// Writes the current team, the round's number and the totals so far into the panel, and the same
// as text for a screen reader into the board. The totals come from results_, which does not hold
// the current turn yet.
void NightWindow::showTeams()
{
    const rules::Turn turn = turns_[turn_];
    const std::vector<int> totals = rules::totalsOf(int(night_.teams.size()), results_);
    currentTeam_->setText(teamName(night_, turn.team));
    roundNumber_->setText(QStringLiteral("Runda %1 od %2").arg(turn.round + 1).arg(night_.rounds.size()));
    QStringList said;
    for (std::size_t team = 0; team < teamNames_.size(); ++team) {
        QLabel* name = teamNames_[team];
        const QString full = teamName(night_, int(team));
        const bool playing = int(team) == turn.team;
        // The font is set before the name is measured, since the playing team's bold type is
        // wider. The name gets the panel's 300 less the gap and the width of four digits; what
        // doesn't fit ends in an ellipsis, and the full name stays in the accessible name.
        name->setFont(sized(15, playing));
        const int room = panelWidth - totals_[team]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) - gap;
        name->setText(name->fontMetrics().elidedText(full, Qt::ElideRight, room));
        name->setAccessibleName(full);
        totals_[team]->setText(QString::number(totals[team]));
        said << full + u' ' + QString::number(totals[team]) + QStringLiteral(" poena");
    }
    board_->setAccessibleName(roundNumber_->text() + QStringLiteral(", na potezu: ") + currentTeam_->text());
    board_->setAccessibleDescription(said.join(QStringLiteral(", ")));
}

// Fills the table from results_, a row for each team, a column for each round and a last one for
// the totals, then names the winners and turns to the results page.
void NightWindow::showResults()
{
    const int rounds = int(night_.rounds.size());
    const int teams = int(night_.teams.size());
    const std::vector<int> totals = rules::totalsOf(teams, results_);
    cells_->setRowCount(teams);
    cells_->setColumnCount(rounds + 1);
    QStringList columns;
    for (int round = 0; round < rounds; ++round)
        columns << QStringLiteral("Runda %1").arg(round + 1);
    columns << QStringLiteral("Ukupno");
    cells_->setHorizontalHeaderLabels(columns);
    QStringList rows;
    for (int team = 0; team < teams; ++team)
        rows << teamName(night_, team);
    cells_->setVerticalHeaderLabels(rows);
    const auto cell = [this](int row, int column, const QString& text, bool bold = false) {
        auto* item = new QStandardItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setEditable(false);
        if (bold)
            item->setFont(sized(13, true));
        cells_->setItem(row, column, item);
    };
    // The bracketed number is the layer's less one, the covers still on the picture: 10 points
    // under Picture4 read "10 (3)", and a guess with only Picture1 left reads "(0)". A turn
    // without a layer was given up.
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
        winners << teamName(night_, team);
    // One total is printed for all the winners, so winnersOf must return at least one team, and
    // only teams that share the same total.
    winner_->setText((winners.size() > 1 ? QStringLiteral("Pobednici: ") : QStringLiteral("Pobednik: "))
        + joined(winners) + QStringLiteral(", %1 poena").arg(totals[std::size_t(best.front())]));
    pages_->setCurrentIndex(1);
    pages_->currentWidget()->setAccessibleName(QStringLiteral("Rezultati. ") + winner_->text());
    pages_->currentWidget()->findChild<QPushButton*>(QStringLiteral("saveResults"))->setFocus();
    // The window may still be hidden here, as when no round could be opened and so no board was
    // ever shown.
    if (!isVisible())
        show();
}

QByteArray NightWindow::resultsCsv() const
{
    return QByteArray::fromStdString(rules::resultsCsv(night_.teams, results_));
}

void NightWindow::saveResults()
{
    const QString name = (night_.name.isEmpty() ? QStringLiteral("kviz") : night_.name) + QStringLiteral("-rezultati.csv");
#ifdef Q_OS_WASM
    const QByteArray csv = resultsCsv();
    // The script copies the bytes out of the program's memory before it returns, so the temporary
    // name and the local csv need to live only for this call.
    downloadFile(name.toUtf8().constData(), "text/csv", csv.constData(), int(csv.size()));
#else
    // The dialog asks before it replaces a file.
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Sacuvaj rezultate"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' + name,
        QStringLiteral("Tabela (*.csv)"));
    if (path.isEmpty())
        return;
    // A typed "skor" becomes "skor.csv", while "skor.CSV" is left as it is.
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    QSaveFile file(path);
    const QByteArray csv = resultsCsv();
    // QSaveFile writes to a temporary file and replaces the chosen one only in commit, so a failed
    // or short write leaves an earlier table as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        QMessageBox::warning(this, qtservices::toQString(rules::dialogTitle),
            QStringLiteral("Tabela ne moze da se sacuva: ") + file.errorString());
#endif
}

void NightWindow::setProjector(bool on)
{
    // A repeated call would otherwise store the full-screen scale in windowScale_, and leaving
    // full screen could no longer bring the window's own scale back.
    if (on == projector_)
        return;
    projector_ = on;
    QWidget* content = layout()->itemAt(0)->widget();
    if (on) {
        windowScale_ = screenScale(*screen());
        // A little room around, so that nothing touches the screen's edge.
        setScreenScale(*this, fittingScale(*screen(), content->size() + QSize(2 * gap, 2 * gap)));
        showFullScreen();
        // Where no window manager makes it so (an X server of its own, a kiosk).
        setGeometry(screen()->geometry());
    }
    else {
        setScreenScale(*this, windowScale_);
        showNormal();
    }
}

void NightWindow::keyPressEvent(QKeyEvent* event)
{
#ifdef Q_OS_WASM
    // The browser has full screen of its own (F11, "Ceo ekran"), and the page fits the game to it.
    const bool projectorKey = false;
#else
    // F11 switches both ways, but Escape only leaves full screen; in a window it goes on to the
    // base class like other keys.
    const bool projectorKey = event->key() == Qt::Key_F11 || (event->key() == Qt::Key_Escape && projector_);
#endif
    if (projectorKey)
        setProjector(!projector_);
    else
        QWidget::keyPressEvent(event);
}

namespace {

// The names in what was typed, separated by sep, blanks at their ends dropped, empty ones left out.
std::vector<std::u16string> namesIn(const QString& typed, QChar sep)
{
    // Typing "Plavi", an empty line and "  Crveni " gives two names, Plavi and Crveni. Duplicates
    // and the number of teams are not looked at here; the callers pass the list to teamsProblem.
    std::vector<std::u16string> teams;
    for (const QString& name : typed.split(sep)) {
        if (!name.trimmed().isEmpty())
            teams.push_back(qtservices::toText(name.trimmed()));
    }
    return teams;
}

// Built by hand rather than with QMessageBox's static functions, so that the button can carry the
// rules' own text.
void tell(QWidget* parent, const QString& problem)
{
    QMessageBox box(QMessageBox::NoIcon, qtservices::toQString(rules::dialogTitle), problem, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(qtservices::toQString(rules::okButton));
    box.exec();
}

} // namespace

#ifdef Q_OS_WASM
// The page's own prompt, a real text field that a phone's keyboard types into, holds one line.
std::optional<std::vector<std::u16string>> askForTeams(QWidget* parent)
{
    QWidget anchor;
    // The prompt is given a widget even when the caller has none, as runNight does; the anchor is
    // never shown.
    qtservices::QtServices services(parent ? parent : &anchor);
    for (;;) {
        const std::u16string typed = services.prompt(
            u"Imena timova, odvojena zarezom (najvise 8):", rules::dialogTitle);
        // An empty answer counts as giving up, and the caller gets no teams. Names that
        // teamsProblem rejects are explained, and the question is asked again.
        if (typed.empty())
            return std::nullopt;
        std::vector<std::u16string> teams = namesIn(qtservices::toQString(typed), u',');
        const auto problem = rules::teamsProblem(teams);
        if (!problem)
            return teams;
        tell(parent, QString::fromStdString(*problem));
    }
}
#else
std::optional<std::vector<std::u16string>> askForTeams(QWidget* parent)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(qtservices::toQString(rules::dialogTitle));
    dialog.setLabelText(QStringLiteral("Imena timova, svako u svom redu (najvise %1):").arg(rules::maxTeams));
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog.setTextValue(QStringLiteral("Tim 1\nTim 2"));
    dialog.setOkButtonText(qtservices::toQString(rules::okButton));
    dialog.setCancelButtonText(qtservices::toQString(rules::cancelButton));
    // The same dialog is run again after a problem, so what was typed is still there to be
    // corrected. Cancelling or closing it ends the loop without teams.
    while (dialog.exec() == QDialog::Accepted) {
        std::vector<std::u16string> teams = namesIn(dialog.textValue(), u'\n');
        const auto problem = rules::teamsProblem(teams);
        if (!problem)
            return teams;
        tell(parent, QString::fromStdString(*problem));
    }
    return std::nullopt;
}
#endif

// Returns the exit status of the event loop, or a failure if no application could be started. A
// night that was refused passes its reason to startApplication.
int runNight(int& argc, char** argv, NightToPlay night, const Host& host)
{
    const auto app = startApplication(argc, argv, host,
        night.refused.isEmpty() ? QString() : QStringLiteral("Ovaj kviz ne moze da se igra.\n\n") + night.refused);
    if (!app)
        return EXIT_FAILURE;
    // Started from the event loop: a page's prompt and its reading of the rounds wait for the
    // browser, which a program can do only once its loop runs. The teams' dialog is no window
    // whose closing ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Declared after app, so that the window is destroyed before the application it needs. The
    // timer's function may refer to these locals because exec below runs it before they go.
    std::unique_ptr<NightWindow> window;
    QTimer::singleShot(0, [&] {
        if (night.night.teams.empty()) {
            auto teams = askForTeams(nullptr);
            if (!teams) {
                // exit has an effect only on a running event loop, which is another reason for
                // asking from inside the timer.
                QCoreApplication::exit(EXIT_SUCCESS);
                return;
            }
            night.night.teams = std::move(*teams);
        }
        window = std::make_unique<NightWindow>(std::move(night.night), host.endGame);
        if (host.opening)
            host.opening(*window);
        // Before start, so that the first board already appears at the scale of the full screen.
        if (night.projector)
            window->setProjector(true);
        window->start();
        // From here on, closing the quiz's window ends the program in the usual way.
        QGuiApplication::setQuitOnLastWindowClosed(true);
    });
    return QApplication::exec();
}

} // namespace window
