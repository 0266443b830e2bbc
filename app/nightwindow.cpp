#include "app/nightwindow.h"

#include "app/nightlook.h"
#include "app/phones.h"
#include "app/results.h"
#include "app/screenscale.h"
#include "app/start.h"
#include "app/teams.h"
#include "board/controls.h"
#include "board/form1.h"
#include "board/nextpaint.h"
#include "qtservices/qttext.h"
#include "rules/quiz.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace app {

using nightlook::gap;
using nightlook::label;
using nightlook::roomPoints;
using nightlook::sized;

namespace {

// The panel beside the board, in logical pixels: wide enough for a team's name in type that the
// back of a classroom reads.
constexpr int panelWidth = 300;
constexpr QSize boardSize(521, 525); // Form1's own, in its layout data
// Upright, the panel is below the board, as wide: the team on turn and its round beside the
// totals, room for eight teams, and the buttons under them.
constexpr int uprightPanelHeight = 360;

QString teamName(const files::Night& night, int team)
{
    return qtservices::toQString(night.teams[std::size_t(team)]);
}

// Asks a question of the night, with its answers as buttons in that order: the first is the
// default, and what Escape and the dialog's close box answer, so that a key pressed by mistake
// loses nothing. The number of the answer given.
int ask(QWidget* parent, const QString& question, std::initializer_list<QString> answers)
{
    return qtservices::showMessageBox(
        parent, { qtservices::Message::Question, qtservices::toQString(rules::dialogTitle), question, answers });
}

// The keys that go on from a screen of the night's own as its button does: those of a keyboard
// and those that a presenter's remote sends. Only while the panel is shown, and once a press: a
// key held down would go on into the next board's buttons.
void goesOnWithKeys(QWidget& panel, QPushButton& button)
{
    auto* keys = new QShortcut(&panel);
    keys->setKeys({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Space),
        QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Right) });
    keys->setContext(Qt::WindowShortcut);
    keys->setAutoRepeat(false);
    QObject::connect(keys, &QShortcut::activated, &button, &QPushButton::click);
}

QPushButton* bigButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setFont(sized(15));
    button->setMinimumHeight(50);
    button->setAutoDefault(false);
    return button;
}

void tell(QWidget* parent, const QString& text)
{
    qtservices::showMessageBox(parent, { qtservices::Message::Warning, qtservices::toQString(rules::dialogTitle), text, {} });
}

// Where a kept night stopped, and each team's total: "Runda 3 od 4, na potezu: Plavi" and
// "Plavi 85 poena, Crveni 0 poena".
QString progressOf(const rules::KeptNight& kept, const rules::NightPlay& play)
{
    QStringList totals;
    const std::vector<int> points = play.totals();
    for (std::size_t team = 0; team < kept.teams.size(); ++team)
        totals << qtservices::toQString(kept.teams[team]) + u' ' + QString::number(points[team]) + QStringLiteral(" poena");
    if (play.over())
        return totals.join(QStringLiteral(", "));
    const rules::Turn turn = play.current();
    return QStringLiteral("Runda %1 od %2, na potezu: %3\n")
               .arg(turn.round + 1)
               .arg(kept.state.rounds)
               .arg(qtservices::toQString(kept.teams[std::size_t(turn.team)]))
        + totals.join(QStringLiteral(", "));
}

} // namespace

rules::KeptNight keptNight(const files::Night& night, const rules::NightState& state)
{
    rules::KeptNight kept { {}, night.teams, state };
    // By their files' names, which a page's rounds and a desktop's have alike, wherever the
    // night's folder has moved.
    for (const QString& round : night.rounds)
        kept.rounds.push_back(QFileInfo(round).fileName().toStdString());
    return kept;
}

std::optional<rules::NightPlay> resumable(const files::Night& night, const rules::KeptNight& kept)
{
    if (kept.state.order != night.order || kept.rounds != keptNight(night, {}).rounds)
        return std::nullopt;
    if (!night.teams.empty() && kept.teams != night.teams)
        return std::nullopt;
    return rules::NightPlay::resume(kept.state);
}

namespace {

// A kept night that the player goes on with: its play and its teams.
struct GoingOn {
    rules::NightPlay play;
    std::vector<std::u16string> teams;
};

std::optional<rules::KeptNight> keptIn(const QByteArray& bytes)
{
    return rules::parseKeptNight(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Where the host keeps the key of the night that is over with its results not saved: they are
// kept until they are saved or another night starts. No night's key begins so.
const QString overNightKey = QStringLiteral("tavirna:zavrsen-kviz");

// Forgets the results that another night left unsaved, now that this one starts.
void forgetAnotherNightOver(const QString& key, const Host& host)
{
    if (key.isEmpty() || !host.nights.load || !host.nights.forget)
        return;
    const std::optional<QByteArray> named = host.nights.load(overNightKey);
    if (!named)
        return;
    const QString other = QString::fromUtf8(*named);
    if (other == key)
        return;
    // Only while it is still over: it may have been started anew since, and be played again.
    if (const std::optional<QByteArray> bytes = other.isEmpty() ? std::nullopt : host.nights.load(other)) {
        const auto kept = keptIn(*bytes);
        const auto play = kept ? rules::NightPlay::resume(kept->state) : std::nullopt;
        if (play && play->over())
            host.nights.forget(other);
    }
    host.nights.forget(overNightKey);
}

// What the night goes on with, once the player has said so; none where nothing of it is kept, or
// the player starts anew.
std::optional<GoingOn> goingOn(const files::Night& night, const QString& key, const Host& host)
{
    if (key.isEmpty() || !host.nights.load)
        return std::nullopt;
    const std::optional<QByteArray> bytes = host.nights.load(key);
    if (!bytes)
        return std::nullopt;
    const auto kept = keptIn(*bytes);
    if (!kept) {
        tell(nullptr, QStringLiteral("Sacuvano stanje kviza ne moze da se procita, pa kviz pocinje iz pocetka."));
        return std::nullopt;
    }
    auto play = resumable(night, *kept);
    if (!play) {
        tell(nullptr, QStringLiteral("Kviz je promenjen otkad je sacuvano njegovo stanje, pa pocinje iz pocetka."));
        return std::nullopt;
    }
    // Where no turn was played yet, there is nothing to go on with, nor to ask about.
    if (play->results().empty())
        return std::nullopt;
    // A night over is kept until its results are saved: it goes on to them.
    const QString question = play->over() ? QStringLiteral("Kviz je zavrsen, a rezultati nisu sacuvani. Prikazati rezultate?")
                                          : QStringLiteral("Nastaviti kviz od mesta gde je stao?");
    const QString goOn = play->over() ? QStringLiteral("Prikazi rezultate") : QStringLiteral("Nastavi");
    if (ask(nullptr, question + QStringLiteral("\n\n") + progressOf(*kept, *play), { goOn, QStringLiteral("Od pocetka") }) != 0)
        return std::nullopt;
    return GoingOn { std::move(*play), kept->teams };
}

} // namespace

std::unique_ptr<NightWindow> openNightWindow(files::Night night, const QString& key, const Host& host, bool onPhones)
{
    forgetAnotherNightOver(key, host);
    std::optional<rules::NightPlay> from;
    if (std::optional<GoingOn> kept = goingOn(night, key, host)) {
        from = std::move(kept->play);
        night.teams = std::move(kept->teams);
    }
    if (night.teams.empty()) {
        auto teams = askForTeams(nullptr, int(night.rounds.size()), night.order, host, onPhones);
        if (!teams)
            return nullptr;
        night.teams = std::move(*teams);
    }
    return std::make_unique<NightWindow>(std::move(night), host, key, std::move(from));
}

NightWindow::NightWindow(files::Night night, Host host, QString key, std::optional<rules::NightPlay> from)
    : night_(std::move(night))
    , host_(std::move(host))
    , key_(std::move(key))
    , play_(from ? std::move(*from) : rules::NightPlay(int(night_.rounds.size()), int(night_.teams.size()), night_.order))
{
    setObjectName(QStringLiteral("night"));
    const QString title = qtservices::toQString(rules::dialogTitle);
    setWindowTitle(night_.name.isEmpty() ? title : night_.name + QStringLiteral(" - ") + title);

    // The board and the panel keep their size; full screen, they stay together in the middle.
    content_ = new QWidget;
    pages_ = new QStackedLayout(content_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content_, 0, Qt::AlignCenter);
    buildTeams();
    results_ = new Results(night_.name, night_.teams, host_.saveFile);
    connect(results_, &Results::saved, this, [this] {
        if (!key_.isEmpty() && host_.nights.forget) {
            host_.nights.forget(key_);
            host_.nights.forget(overNightKey);
        }
        kept_ = false;
    });
    connect(results_, &Results::finished, this, [this] {
        if (!mayClose())
            return;
        if (host_.endGame)
            host_.endGame(*this);
        else
            QCoreApplication::exit(0);
    });
    pages_->addWidget(results_);
    // From the board, either screen after a turn, and the results.
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    undoKey->setContext(Qt::WindowShortcut);
    undoKey->setAutoRepeat(false);
    connect(undoKey, &QShortcut::activated, this, &NightWindow::takeBack);
    // Upright where its screen is (a phone, a screen turned), and again whenever that changes (a
    // phone turned, a page's canvas given another shape); before anything else that follows the
    // screen hears of it, as a page's fit to its canvas, which then fits the new arrangement.
    arrange(isUpright(*screen()));
    for (auto changed : { &QScreen::geometryChanged, &QScreen::availableGeometryChanged })
        connect(screen(), changed, this, [this] { arrange(isUpright(*screen())); });
}

bool NightWindow::isUpright(const QScreen& screen)
{
    const QSize space = screen.availableGeometry().size();
    return space.height() > space.width();
}

void NightWindow::arrange(bool upright)
{
    if (arranged_ && upright == upright_)
        return;
    arranged_ = true;
    upright_ = upright;
    content_->setFixedSize(upright ? QSize(boardSize.width(), boardSize.height() + uprightPanelHeight)
                                   : boardSize + QSize(gap + panelWidth + gap, 0));
    turnsRow_->setDirection(upright ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    turnsRow_->setContentsMargins(0, 0, upright ? 0 : gap, 0);
    turnsRow_->setSpacing(upright ? 0 : gap);
    layOutPanel();
    results_->setUpright(upright);
    // The names cut short to their new room.
    if (shownTurn_)
        showTeams(*shownTurn_);
    adjustSize();
}

// The panel's widgets, laid out anew for the arrangement: beside the board a column, top to
// bottom; below it two columns, the team on turn and its round beside the totals, over a row of
// the buttons.
void NightWindow::layOutPanel()
{
    delete panel_->layout();
    auto* column = new QVBoxLayout(panel_);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    for (std::size_t team = 0; team < teamNames_.size(); ++team) {
        grid->addWidget(teamNames_[team], int(team), 0);
        grid->addWidget(totals_[team], int(team), 1);
    }
    if (!upright_) {
        panel_->setMinimumSize(panelWidth, 0);
        panel_->setMaximumSize(panelWidth, QWIDGETSIZE_MAX);
        nameRoom_ = panelWidth;
        column->setContentsMargins(0, gap, 0, gap);
        column->addWidget(onTurn_);
        column->addWidget(currentTeam_);
        column->addWidget(roundNumber_);
        column->addWidget(timeLeft_);
        column->addSpacing(gap);
        column->addLayout(grid);
        column->addSpacing(gap);
        column->addWidget(wrongAnswer_);
        column->addStretch();
        column->addWidget(accept_);
        column->addWidget(keepFault_);
        column->addWidget(pass_);
        // The host's own hand, in one row, so that the buttons above keep their places.
        auto* hostRow = new QHBoxLayout;
        hostRow->addWidget(undo_);
        if (phonesButton_)
            hostRow->addWidget(phonesButton_);
        column->addLayout(hostRow);
        return;
    }
    panel_->setFixedSize(boardSize.width(), uprightPanelHeight);
    nameRoom_ = (boardSize.width() - 3 * gap) / 2;
    column->setContentsMargins(gap, gap, gap, gap);
    auto* halves = new QHBoxLayout;
    halves->setSpacing(gap);
    auto* left = new QVBoxLayout;
    left->addWidget(onTurn_);
    left->addWidget(currentTeam_);
    left->addWidget(roundNumber_);
    left->addWidget(timeLeft_);
    left->addWidget(wrongAnswer_);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(grid);
    right->addStretch();
    right->addWidget(keepFault_);
    halves->addLayout(left, 1);
    halves->addLayout(right, 1);
    column->addLayout(halves, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pass_, 2);
    buttons->addWidget(accept_, 2);
    buttons->addWidget(undo_, 1);
    if (phonesButton_)
        buttons->addWidget(phonesButton_, 1);
    column->addLayout(buttons);
}

NightWindow::~NightWindow() = default;

void NightWindow::buildTeams()
{
    auto* page = new QWidget;
    turnsRow_ = new QBoxLayout(QBoxLayout::LeftToRight, page);
    boardPlace_ = new QWidget;
    boardPlace_->setFixedSize(boardSize);
    turnPlace_ = new QStackedLayout(boardPlace_);
    turnPlace_->setContentsMargins(0, 0, 0, 0);
    buildBetweenTurns();
    buildReveal();
    turnsRow_->addWidget(boardPlace_);

    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("teams"));
    panel_->setAccessibleName(QStringLiteral("Timovi"));
    // The widgets here; where each goes, in layOutPanel().
    onTurn_ = label(QStringLiteral("onTurn"), 11, false, QStringLiteral("Na potezu"));
    currentTeam_ = label(QStringLiteral("currentTeam"), 24, true);
    currentTeam_->setWordWrap(true);
    roundNumber_ = label(QStringLiteral("roundNumber"), 13);
    // Where a turn has a time: as large as the team on turn, which the room reads as it answers.
    timeLeft_ = label(QStringLiteral("timeLeft"), 24, true);
    timeLeft_->setWordWrap(true);
    timeLeft_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the two lines that running out takes, so that the totals below stay in place.
    timeLeft_->setMinimumHeight(2 * timeLeft_->fontMetrics().lineSpacing());
    timeLeft_->setVisible(night_.turnSeconds > 0);
    clock_.setInterval(std::chrono::milliseconds(200));
    connect(&clock_, &QTimer::timeout, this, &NightWindow::showTimeLeft);
    for (std::size_t team = 0; team < night_.teams.size(); ++team) {
        const QString n = QString::number(team + 1);
        teamNames_.push_back(label(QStringLiteral("team") + n, roomPoints));
        totals_.push_back(label(QStringLiteral("total") + n, roomPoints, true));
        totals_.back()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // A wrong answer's sign, which holds nothing up: it goes after a while, or with the turn.
    wrongAnswer_ = label(QStringLiteral("wrongAnswer"), roomPoints, true, QStringLiteral("Netacno"));
    QPalette red = wrongAnswer_->palette();
    red.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    wrongAnswer_->setPalette(red);
    QSizePolicy keepsItsPlace = wrongAnswer_->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    wrongAnswer_->setSizePolicy(keepsItsPlace);
    wrongAnswer_->hide();
    wrongShown_.setSingleShot(true);
    wrongShown_.setInterval(std::chrono::seconds(4));
    connect(&wrongShown_, &QTimer::timeout, wrongAnswer_, &QWidget::hide);
    pass_ = bigButton(QStringLiteral("pass"), QStringLiteral("&Odustajem"));
    pass_->setAccessibleDescription(QStringLiteral("Tim na potezu odustaje od ove runde i dobija 0 poena"));
    connect(pass_, &QPushButton::clicked, this, [this] { endTurn(std::nullopt, 0); });
    // The host's hand: a guess said right but typed wrong counts as the covers on then gave it.
    accept_ = bigButton(QStringLiteral("acceptGuess"), QStringLiteral("P&riznaj pogodak"));
    accept_->setAccessibleDescription(QStringLiteral("Netacan pogodak ovog tima se priznaje kao tacan"));
    accept_->hide();
    connect(accept_, &QPushButton::clicked, this, [this] {
        if (disputed_)
            endTurn(disputed_->under, disputed_->points);
    });
    undo_ = new QPushButton(QStringLiteral("&Vrati potez"));
    undo_->setObjectName(QStringLiteral("undo"));
    undo_->setFont(sized(11));
    undo_->setAutoDefault(false);
    undo_->setAccessibleDescription(QStringLiteral("Poslednji odigrani potez se igra ponovo"));
    undo_->setEnabled(false);
    connect(undo_, &QPushButton::clicked, this, &NightWindow::takeBack);
    // The night goes on where its state cannot be kept; the host, who would lose it by closing,
    // reads why here, and again in the question that closing asks, and the room's turn is not held
    // up by a dialog.
    keepFault_ = label(QStringLiteral("keepFault"), 11);
    keepFault_->setWordWrap(true);
    keepFault_->hide();
    // The room of phones' button, where it is built (phonesButton_), beside "Vrati potez".
    buildPhonesButton();
    turnsRow_->addWidget(panel_);
    pages_->addWidget(page);
    turnsPage_ = page;
}

// Between two teams' turns at the same round: the next team named, and nothing of the round.
void NightWindow::buildBetweenTurns()
{
    betweenTurns_ = new QWidget;
    betweenTurns_->setObjectName(QStringLiteral("betweenTurns"));
    auto* column = new QVBoxLayout(betweenTurns_);
    column->setContentsMargins(gap, gap, gap, gap);
    column->addStretch();
    nextTeam_ = label(QStringLiteral("nextTeam"), 24, true);
    nextTeam_->setWordWrap(true);
    nextTeam_->setAlignment(Qt::AlignCenter);
    column->addWidget(nextTeam_);
    column->addStretch();
    begin_ = bigButton(QStringLiteral("begin"), QStringLiteral("&Pocni"));
    connect(begin_, &QPushButton::clicked, this, [this] { playTurn(); });
    goesOnWithKeys(*betweenTurns_, *begin_);
    column->addWidget(begin_);
    turnPlace_->addWidget(betweenTurns_);
}

// A round's end for the room: its photograph uncovered, as its board shows it, and its answer.
void NightWindow::buildReveal()
{
    reveal_ = new QWidget;
    reveal_->setObjectName(QStringLiteral("reveal"));
    auto* column = new QVBoxLayout(reveal_);
    column->setContentsMargins(0, gap, 0, gap);
    revealPicture_ = new QLabel;
    revealPicture_->setObjectName(QStringLiteral("revealedPicture"));
    revealPicture_->setFixedSize(512, 345);
    revealPicture_->setAccessibleName(QStringLiteral("Slika bez pokrivaca"));
    revealPicture_->setAccessibleDescription(QStringLiteral("Fotografija osobe koju je trebalo pogoditi"));
    column->addWidget(revealPicture_, 0, Qt::AlignHCenter);
    // Larger than the totals, which the room reads from as far.
    revealAnswer_ = label(QStringLiteral("answer"), 24, true);
    revealAnswer_->setWordWrap(true);
    revealAnswer_->setAlignment(Qt::AlignCenter);
    column->addWidget(revealAnswer_, 1);
    further_ = bigButton(QStringLiteral("further"), QStringLiteral("&Dalje"));
    connect(further_, &QPushButton::clicked, this, [this] { playTurn(); });
    goesOnWithKeys(*reveal_, *further_);
    column->addWidget(further_);
    turnPlace_->addWidget(reveal_);
}

void NightWindow::start()
{
    // The state of the night's start takes the place of one kept before.
    keepState();
    playTurn();
}

NightWindow::Opened NightWindow::open(int round) const
{
    const QString& file = night_.rounds[round];
    auto opened = night_.open ? night_.open(file) : files::openRound(file);
    if (auto* error = std::get_if<QString>(&opened))
        return { round, std::nullopt, *error, {}, {}, 0 };
    auto& read = std::get<files::OpenedRound>(opened);
    board::LayerImages images = board::photographImages(read.photo, read.fittingRatio1);
    return { round, std::move(read), {}, std::move(images), {}, 0 };
}

// The round of the next turn that plays another, opened while this one is played, so that it
// follows at once.
void NightWindow::openNext()
{
    const std::optional<int> later = play_.nextOtherRound();
    if (later && next_.round != *later)
        next_ = open(*later);
    for (Opened* ahead : { &current_, &next_ }) {
        const qreal ratio = devicePixelRatioF();
        if (ahead->opened && ahead->topRatio != ratio) {
            ahead->top = ahead->images(rules::Layer::Picture4, ratio);
            ahead->topRatio = ratio;
        }
    }
}

void NightWindow::playTurn()
{
    endBoard();
    revealPicture_->clear();
    // Each round passed over is told once the night knows that it goes on: where none can be
    // played, the night is refused instead.
    std::vector<std::pair<int, QString>> passedOver;
    while (!play_.over()) {
        const rules::Turn turn = play_.current();
        if (current_.round != turn.round) {
            current_ = next_.round == turn.round ? std::move(next_) : open(turn.round);
            next_ = {};
        }
        if (current_.opened)
            break;
        passedOver.emplace_back(turn.round, current_.error);
        play_.passOver();
    }
    if (play_.refused()) {
        refuse(passedOver.empty() ? QString() : passedOver.front().second);
        return;
    }
    for (const auto& [round, error] : passedOver)
        tell(this, QStringLiteral("Runda %1 ne moze da se igra, pa se preskace za sve timove.\n\n%2").arg(round + 1).arg(error));
    if (!passedOver.empty())
        keepState();
    showUndoable();
    if (play_.over()) {
        showResults();
        return;
    }

    played_ = current_.opened->file->round();
    played_.guess.wrongGuess = night_.wrongGuess;
    // The guess's message has closed: the turn ends once the rule that showed it has returned.
    // A turn taken back before the end comes leaves it to no board.
    const int board = ++boards_;
    board_ = std::make_unique<board::Form1>(played_, [this, board](QWidget&) {
        const rules::Layer under = board_->guessedUnder();
        const int points = rules::pointsOfGuess(under, *board_);
        QTimer::singleShot(0, this, [this, under, points, board] {
            if (board == boards_)
                endTurn(under, points);
        });
    });
    // Where other teams are still to play this round, the room sees only the message of a right
    // guess, not the photograph that it uncovered; the board's own state stays as the rules left it.
    connect(board_.get(), &board::Form1::guessRewarded, this, [this] {
        if (!play_.lastOfItsRound())
            board_->hide();
    });
    connect(board_.get(), &board::Form1::answeredWrong, this, &NightWindow::showWrongAnswer);
    connect(board_.get(), &board::Form1::guessedWrong, this, &NightWindow::guessedWrong);
    for (QPushButton* button : board_->findChildren<QPushButton*>())
        button->installEventFilter(this);
    board_->setParent(boardPlace_);
    turnPlace_->addWidget(board_.get());
    turnPlace_->setCurrentWidget(board_.get());
    pass_->setEnabled(true);
    // A prompt and the message go below the picture, which the room must see while a team
    // answers, in the room's type: the room reads them with the team.
    board_->setDialogFont(nightlook::roomFont());
    board_->placeDialogs([this](QWidget& dialog) {
        const QWidget& picture = board_->picture(rules::Layer::Picture1);
        const QPoint below = picture.mapToGlobal(QPoint(picture.width() / 2, picture.height()));
        QRect place(QPoint(below.x() - dialog.width() / 2, below.y()), dialog.size());
        const QRect screen = this->screen()->availableGeometry();
        place.moveBottom(std::min(place.bottom(), screen.bottom()));
        place.moveLeft(std::clamp(place.left(), screen.left(), std::max(screen.left(), screen.right() - place.width())));
        dialog.move(place.topLeft());
    });
    board_->setAccessibleDescription(showTeams(play_.current()));
    board_->setAccessibleName(roundNumber_->text() + QStringLiteral(", na potezu: ") + currentTeam_->text());
    const board::LayerImages images = [images = current_.images, top = current_.top, ratio = current_.topRatio](
                                   rules::Layer layer, qreal at) {
        return layer == rules::Layer::Picture4 && at == ratio && top ? top : images(layer, at);
    };
    if (!board::showWithImages(*board_, images)) {
        play_.passOver();
        keepState();
        playTurn();
        return;
    }
    // The keyboard comes to the new board where it starts in a single round, on the guess button;
    // a screen reader says the board's name as it enters it: whose turn it is, and the totals.
    board_->findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus();
    startClock();
    board::afterNextPaint(*board_, [this] { QTimer::singleShot(0, this, [this] { openNext(); }); });
}

void NightWindow::endTurn(std::optional<rules::Layer> guessedUnder, int points)
{
    if (play_.over() || !board_)
        return;
    const rules::Turn ended = play_.current();
    const bool reveal = play_.lastOfItsRound();
    if (guessedUnder)
        play_.guessed(*guessedUnder, points);
    else
        play_.passed();
    // Kept before the screen that follows: a night stopped there goes on with the next turn.
    keepState();
    endBoard();
    showUndoable();
    if (reveal) {
        showTeams(ended);
        showReveal();
    }
    else {
        showTeams(play_.current());
        showBetweenTurns();
    }
}

// The round just played is still the one opened as current: the next is opened at the next turn.
void NightWindow::showReveal()
{
    const std::vector<std::u16string>& answers = current_.opened->file->texts().guessAnswers;
    const QString answer = answers.empty() ? QString() : qtservices::toQString(answers.front());
    showRevealedPicture();
    revealAnswer_->setText(answer);
    reveal_->setAccessibleName(QStringLiteral("Odgovor: ") + answer);
    further_->setAccessibleDescription(QStringLiteral("Odgovor je %1. Dalje, na sledeci potez").arg(answer));
    pass_->setEnabled(false);
    turnPlace_->setCurrentWidget(reveal_);
    further_->setFocus();
    followPhones();
}

void NightWindow::showRevealedPicture()
{
    revealPicture_->setPixmap(current_.images(rules::Layer::Picture1, devicePixelRatioF()).value_or(QPixmap()));
}

void NightWindow::showBetweenTurns()
{
    const QString next = QStringLiteral("Na potezu: ") + teamName(night_, play_.current().team);
    nextTeam_->setText(next);
    betweenTurns_->setAccessibleName(next);
    begin_->setAccessibleDescription(QStringLiteral("Tim na potezu pocinje ovu rundu"));
    pass_->setEnabled(false);
    turnPlace_->setCurrentWidget(betweenTurns_);
    begin_->setFocus();
    followPhones();
}

// The teams as they stand at the turn: whose it is, the round and the totals; the totals as a
// screen reader says them.
QString NightWindow::showTeams(rules::Turn turn)
{
    shownTurn_ = turn;
    const std::vector<int> totals = play_.totals();
    currentTeam_->setText(teamName(night_, turn.team));
    roundNumber_->setText(QStringLiteral("Runda %1 od %2").arg(turn.round + 1).arg(night_.rounds.size()));
    QStringList said;
    for (std::size_t team = 0; team < teamNames_.size(); ++team) {
        QLabel* name = teamNames_[team];
        const QString full = teamName(night_, int(team));
        const bool playing = int(team) == turn.team;
        name->setFont(nightlook::roomFont(playing));
        const int room = nameRoom_ - totals_[team]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) - gap;
        name->setText(name->fontMetrics().elidedText(full, Qt::ElideRight, room));
        name->setAccessibleName(full);
        totals_[team]->setText(QString::number(totals[team]));
        said << full + u' ' + QString::number(totals[team]) + QStringLiteral(" poena");
    }
    followPhones();
    return said.join(QStringLiteral(", "));
}

void NightWindow::showWrongAnswer()
{
    wrongAnswer_->show();
    wrongShown_.start();
    QAccessibleEvent told(wrongAnswer_, QAccessible::Alert);
    QAccessible::updateAccessibility(&told);
}

// Allowing a wrong guess is the night's decision: the board's rules have done with it as with
// any wrong guess, a cover that it cost included.
void NightWindow::guessedWrong()
{
    const rules::Layer under = board_->guessedUnder();
    disputed_ = Disputed { under, rules::pointsOfGuessAllowed(under, *board_) };
    accept_->show();
}

// The last turn played again from its start, on a new board, with the totals as before it; from
// the board it is the turn before the one being played, and from the results the night is not
// over any more.
void NightWindow::takeBack()
{
    if (!play_.undo())
        return;
    keepState();
    pages_->setCurrentWidget(turnsPage_);
    playTurn();
}

// The turn's board goes, and with it what was shown of that turn: a wrong answer's sign and a
// guess to be allowed.
void NightWindow::endBoard()
{
    board_.reset();
    wrongAnswer_->hide();
    disputed_.reset();
    accept_->hide();
    clock_.stop();
    timeLeft_->clear();
}

void NightWindow::startClock()
{
    if (night_.turnSeconds <= 0)
        return;
    turnEnds_.setRemainingTime(std::chrono::seconds(night_.turnSeconds));
    timeLeft_->setPalette(palette());
    clock_.start();
    showTimeLeft();
}

// The seconds left, counted up to the whole second as a clock shows them ("1:00", "0:59", ...),
// until they run out: then the room is told, once, and the turn goes on until the host ends it.
void NightWindow::showTimeLeft()
{
    const auto left = std::chrono::ceil<std::chrono::seconds>(turnEnds_.remainingTimeAsDuration()).count();
    if (left > 0) {
        const QString shown = QStringLiteral("%1:%2").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0'));
        if (timeLeft_->text() != shown) {
            timeLeft_->setText(shown);
            timeLeft_->setAccessibleName(QStringLiteral("Preostalo vreme: ")
                + QString::fromStdString(rules::counted(left, "sekunda", "sekunde", "sekundi")));
        }
        return;
    }
    clock_.stop();
    QPalette red = timeLeft_->palette();
    red.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    timeLeft_->setPalette(red);
    timeLeft_->setText(QStringLiteral("Vreme je isteklo!"));
    timeLeft_->setAccessibleName(timeLeft_->text());
    QApplication::beep();
    QAccessibleEvent told(timeLeft_, QAccessible::Alert);
    QAccessible::updateAccessibility(&told);
}

void NightWindow::showUndoable() { undo_->setEnabled(play_.undoable()); }

// The keys that move a button's focus on to the next would take it under the stack of question
// buttons, to a question whose turn has not come; a presenter's remote sends them to go on. On the
// board they do nothing; Tab still goes where it always has.
bool NightWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A night in which no round can be played is no night to win: it is refused, as a night that
// cannot be read is, and nothing of it is kept.
void NightWindow::refuse(const QString& firstReason)
{
    refused_ = true;
    if (!key_.isEmpty() && host_.nights.forget)
        host_.nights.forget(key_);
    kept_ = false;
    tellUnderway();
    // Told as a night that cannot be read is told: where the platform offers more than a message
    // (a page, the built-in round), in its own way.
    const QString why = QStringLiteral("Ovaj kviz ne moze da se igra.\n\n")
        + QString::fromStdString(rules::noRoundPlayable(int(night_.rounds.size()), firstReason.toStdString()));
    if (host_.refused)
        host_.refused(why);
    else
        tell(this, why);
    Q_EMIT refused();
}

void NightWindow::showResults()
{
    results_->showResults(int(night_.rounds.size()), play_.results(), play_.passedOver());
    pages_->setCurrentWidget(results_);
    results_->findChild<QPushButton*>(QStringLiteral("saveResults"))->setFocus();
    if (!isVisible())
        show();
    followPhones();
}

void NightWindow::tellUnderway()
{
    if (host_.nightUnderway)
        host_.nightUnderway(!refused_ && !play_.over());
}

void NightWindow::keepState()
{
    tellUnderway();
    if (key_.isEmpty() || !host_.nights.keep)
        return;
    const std::string text = rules::keptNightText(keptNight(night_, play_.state()));
    const QString error = host_.nights.keep(key_, QByteArray::fromStdString(text));
    kept_ = error.isEmpty();
    if (kept_ && play_.over())
        host_.nights.keep(overNightKey, key_.toUtf8());
    keepFault_->setText(kept_ ? QString() : QStringLiteral("Stanje kviza ne moze da se sacuva: ") + error);
    keepFault_->setVisible(!kept_);
}

bool NightWindow::mayClose()
{
    // Before the first turn, there is nothing to lose.
    if (play_.results().empty())
        return true;
    if (!play_.over()) {
        return ask(this,
                   QStringLiteral("Kviz jos nije zavrsen. Prekinuti ga?\n\n")
                       + (kept_ ? QStringLiteral("Stanje je sacuvano, pa kviz moze da se nastavi kad se ponovo pokrene.")
                                : QStringLiteral("Stanje kviza nije sacuvano, pa se zatvaranjem gubi.")),
                   { QStringLiteral("Nastavi igru"), QStringLiteral("Prekini") })
            == 1;
    }
    if (results_->isSaved())
        return true;
    const int answer = ask(this,
        QStringLiteral("Rezultati nisu sacuvani u tabelu. Zatvoriti bez cuvanja?")
            + (kept_ ? QStringLiteral("\n\nOstaju zapamceni, pa se prikazuju kad se kviz ponovo pokrene.") : QString()),
        { QStringLiteral("Nazad"), QStringLiteral("Sacuvaj tabelu..."), QStringLiteral("Zatvori bez cuvanja") });
    return answer == 2 || (answer == 1 && results_->save());
}

void NightWindow::closeEvent(QCloseEvent* event)
{
    if (mayClose())
        event->accept();
    else
        event->ignore();
}

QByteArray NightWindow::resultsCsv() const
{
    return results_->csv();
}

void NightWindow::setProjector(bool on)
{
    if (on == projector_)
        return;
    projector_ = on;
    // Asked of the platform (a window manager's _NET_WM_STATE, a compositor's, Windows'), which
    // gives the screen and its window back as they were. Where nothing would (an X server without
    // a window manager), the window covers the screen itself; anywhere else a geometry set would
    // take the full screen back.
    if (on) {
        coversScreen_ = host_.fullScreenGiven && !host_.fullScreenGiven();
        windowScale_ = screenScale(*screen());
        windowState_ = windowState() & ~(Qt::WindowFullScreen | Qt::WindowActive);
        if (!coversScreen_)
            setWindowState(windowState() | Qt::WindowFullScreen);
        // Shown at its own scale, so that the window given back from --projector is the one that
        // would have opened without; already full screen where it is asked of the platform.
        if (!isVisible())
            show();
        windowGeometry_ = geometry();
        // A little room around, so that nothing touches the screen's edge.
        setScreenScale(*this, fittingScale(*screen(), content_->size() + QSize(2 * gap, 2 * gap)));
        followScreenScale(*this);
        if (coversScreen_)
            setGeometry(screen()->geometry());
    }
    else {
        // The scale first: the window manager sizes the window back within its size limits at its
        // own scale.
        setScreenScale(*this, windowScale_);
        followScreenScale(*this);
        if (coversScreen_)
            setGeometry(windowGeometry_);
        else
            setWindowState((windowState() & ~Qt::WindowFullScreen) | windowState_);
    }
    if (turnPlace_->currentWidget() == reveal_)
        showRevealedPicture();
}

void NightWindow::keyPressEvent(QKeyEvent* event)
{
    // Where the platform has a full screen of its own (a browser's), F11 is its.
    const bool projectorKey = !host_.ownFullScreen
        && (event->key() == Qt::Key_F11 || (event->key() == Qt::Key_Escape && projector_));
    if (projectorKey)
        setProjector(!projector_);
    else
        QWidget::keyPressEvent(event);
}

// Only where the room of phones is built (not in a page, which is a phone itself).
QPushButton* NightWindow::buildPhonesButton()
{
#ifndef TAVIRNA_PHONES
    return nullptr;
#else
    phonesButton_ = new QPushButton(QStringLiteral("Igraj sa &telefonima"));
    phonesButton_->setObjectName(QStringLiteral("phones"));
    phonesButton_->setFont(sized(11));
    phonesButton_->setAutoDefault(false);
    phonesButton_->setAccessibleDescription(QStringLiteral("Timovi odgovaraju sa svojih telefona, preko lokalne mreze"));
    connect(phonesButton_, &QPushButton::clicked, this, [this] {
        if (phones_)
            showPhonesJoin();
        else
            startPhones();
    });
    return phonesButton_;
#endif
}

bool NightWindow::startPhones()
{
    if (phones_) {
        showPhonesJoin();
        return true;
    }
    QString error;
    phones_ = NightPhones::open(*this, error);
    if (!phones_) {
        tell(this, error);
        return false;
    }
    turnPlace_->addWidget(phones_->joinPage());
    if (phonesButton_) {
        phonesButton_->setText(QStringLiteral("&Telefoni: kod %1").arg(phones_->room().code()));
        phonesButton_->setAccessibleDescription(QStringLiteral("Prikazuje kako se telefoni povezuju"));
    }
    // Teams that named themselves on their phones have joined: the night begins.
    if (phones_->teamsNamed())
        followPhones();
    else
        showPhonesJoin();
    return true;
}

void NightWindow::showPhonesJoin()
{
    if (turnPlace_->currentWidget() != phones_->joinPage())
        beforeJoin_ = turnPlace_->currentWidget();
    turnPlace_->setCurrentWidget(phones_->joinPage());
    // A turn's time runs while its board is shown, and the join screen covers it.
    clock_.stop();
    phones_->joinPage()->findChild<QPushButton*>(QStringLiteral("phonesContinue"))->setFocus();
    followPhones();
}

// Back to what the join screen stood in for: the turn's board, the next team's name or the
// round's answer, whichever is still the night's.
void NightWindow::hidePhonesJoin()
{
    QWidget* back = beforeJoin_;
    const bool stillThere = back && (back == betweenTurns_ || back == reveal_ || back == board_.get());
    turnPlace_->setCurrentWidget(stillThere ? back : (board_ ? board_.get() : betweenTurns_));
    // The board that the join screen covered has its whole time again.
    if (board_ && turnPlace_->currentWidget() == board_.get())
        startClock();
    if (QWidget* focus = turnPlace_->currentWidget() == board_.get() ? board_->findChild<QPushButton*>(QStringLiteral("Command1"))
                         : turnPlace_->currentWidget() == reveal_      ? static_cast<QWidget*>(further_)
                                                                       : static_cast<QWidget*>(begin_))
        focus->setFocus();
    followPhones();
}

void NightWindow::followPhones()
{
    if (phones_)
        phones_->follow();
}

int runNight(int& argc, char** argv, files::NightToPlay night, const Host& host)
{
    const auto app = startApplication(argc, argv, host,
        night.refused.isEmpty() ? QString() : QStringLiteral("Ovaj kviz ne moze da se igra.\n\n") + night.refused);
    if (!app)
        return EXIT_FAILURE;
    // Started from the event loop: a page's prompt and its reading of the rounds wait for the
    // browser, which a program can do only once its loop runs. The teams' dialog is no window
    // whose closing ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<NightWindow> window;
    QTimer::singleShot(0, [&] {
        window = openNightWindow(std::move(night.night), night.key, host, night.phones);
        if (!window) {
            QCoreApplication::exit(EXIT_SUCCESS);
            return;
        }
        // As a night that cannot be read ends it: not the game's end, which a page offers to play
        // again.
        QObject::connect(window.get(), &NightWindow::refused, [] { QCoreApplication::exit(EXIT_FAILURE); });
        if (host.opening)
            host.opening(*window);
        if (night.projector)
            window->setProjector(true);
        window->start();
        if (night.phones)
            window->startPhones();
        QGuiApplication::setQuitOnLastWindowClosed(true);
    });
    return QApplication::exec();
}

} // namespace app
