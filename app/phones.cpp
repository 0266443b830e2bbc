/*
 * Runs a night's room of phones: it opens the room, shows how to join, sends the night's state out
 * and plays the answers that come back. gatherTeamsOnPhones() may open the room first, so that
 * phones name the teams, and park it in gathered() for NightPhones::open(); otherwise open() opens
 * one itself. The room needs its callbacks before a NightPhones exists, so both share a pointer
 * cell that open() fills last. Outward, follow() or the one-second tick leads to tellPhones(),
 * which sends stateNow(). Inward, ask() and guess() check refusal(), let the event loop turn,
 * check again, play on the board and report through tell().
 */
#include "app/phones.h"

#include "app/modules.h"
#include "app/nightlook.h"
#include "app/nightwindow.h"
#include "app/results.h"
#include "board/form1.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/phones.h"
#include "rules/quiz.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>
#include <chrono>
#include <tuple>
#include <utility>

namespace app {

using nightlook::label;

namespace {

QString& phonesModule()
{
    static QString path;
    return path;
}

// The room's entry: linked in, or from the module, which stays loaded once loaded.
phonesport::OpenRoom openRoomEntry(QString& error)
{
#ifdef TAVIRNA_PHONES_STATIC
    Q_UNUSED(error);
    return &tavirna_open_phones_room;
#elif defined(TAVIRNA_PHONES) && QT_CONFIG(library)
    const QString name = QStringLiteral("tavirna-melskost-phones.so");
    if (auto entry = reinterpret_cast<phonesport::OpenRoom>(moduleEntry(name, phonesport::openRoomSymbol, phonesModule())))
        return entry;
    error = QStringLiteral("Igra sa telefonima nije instalirana (%1).").arg(name);
    return nullptr;
#else
    error = QStringLiteral("Ovde nema igre sa telefonima.");
    return nullptr;
#endif
}

using Calls = std::shared_ptr<NightPhones*>;

// The room that the phones named the teams in, until the night's window takes it.
struct Gathered {
    std::unique_ptr<phonesport::Room> room;
    // The same cell that the room's callbacks hold. It must travel with its room, or open() could
    // not connect them to the new NightPhones.
    Calls calls;
};
std::optional<Gathered>& gathered()
{
    static std::optional<Gathered> room;
    return room;
}

// Borrowed, not owned: set just while gatherTeamsOnPhones() runs its event loop, and null again
// before the room can be moved or destroyed.
phonesport::Room*& gathering()
{
    static phonesport::Room* room = nullptr;
    return room;
}

// The screen on which the phones name their teams, which the host closes or starts the night from.
class GatherScreen final : public QWidget {
public:
    std::function<void()> closed;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        if (closed)
            closed();
    }
};

// The QR code, each module a whole number of pixels, so that a phone's camera reads it from afar.
QLabel* qrLabel(const phonesport::Room& room)
{
    const QImage code = room.qrCode();
    auto* qr = new QLabel;
    qr->setObjectName(QStringLiteral("phonesQr"));
    // Whole division keeps the modules even: a code 33 pixels wide gets 250 / 33 = 7 and is shown
    // 231 wide. One wider than 250 would get 0, hence the minimum of 1, and a null image, whose
    // width is 0, must not reach the division.
    const int scale = code.isNull() ? 1 : std::max(1, 250 / code.width());
    qr->setPixmap(QPixmap::fromImage(code.scaled(code.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    qr->setAccessibleName(QStringLiteral("QR kod adrese za telefone"));
    return qr;
}

// How a phone joins, in ON: TITLE, the QR code of the room's address, the address, the room's
// code, the teams so far (the label named TEAMS) and the screen's one button (BUTTON, named
// BUTTONNAME), whose label and button it gives back.
std::pair<QLabel*, QPushButton*> joinColumn(QWidget& on, const phonesport::Room& room, const QString& title,
    const QString& teams, const QString& button, const QString& buttonName)
{
    auto* column = new QVBoxLayout(&on);
    column->setContentsMargins(nightlook::gap, nightlook::gap, nightlook::gap, nightlook::gap);
    column->addWidget(label(QStringLiteral("phonesTitle"), nightlook::roomPoints, true, title), 0, Qt::AlignHCenter);
    column->addWidget(qrLabel(room), 0, Qt::AlignHCenter);
    QLabel* address = label(QStringLiteral("phonesAddress"), nightlook::roomPoints, false, room.address());
    address->setWordWrap(true);
    address->setAlignment(Qt::AlignCenter);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(address);
    column->addWidget(label(QStringLiteral("phonesCode"), 24, true, QStringLiteral("Kod sobe: ") + room.code()), 0,
        Qt::AlignHCenter);
    QLabel* named = label(teams, nightlook::roomPoints);
    named->setWordWrap(true);
    named->setAlignment(Qt::AlignCenter);
    column->addWidget(named);
    column->addStretch();
    auto* pressed = new QPushButton(button);
    pressed->setObjectName(buttonName);
    pressed->setFont(nightlook::sized(15));
    pressed->setMinimumHeight(50);
    pressed->setAutoDefault(false);
    column->addWidget(pressed);
    return { named, pressed };
}

} // namespace

// Waits in an event loop of its own until the host presses the button with a team named, or closes
// the screen. Both a failed opening and a closed screen return none, but closing writes nothing to
// error, which lets a caller tell them apart.
std::optional<std::vector<std::u16string>> gatherTeamsOnPhones(int rounds, rules::TurnOrder order, QString& error)
{
    gathered().reset();
    const phonesport::OpenRoom entry = openRoomEntry(error);
    if (!entry)
        return std::nullopt;
    // Null for as long as the teams are gathered: ask and guess then return an empty text and do
    // nothing, while name works without the cell.
    auto calls = std::make_shared<NightPhones*>(nullptr);
    std::unique_ptr<phonesport::Room> room;
    entry({}, NightPhones::callsOf(calls, rounds, order), room, error);
    if (!room)
        return std::nullopt;

    GatherScreen screen;
    screen.setObjectName(QStringLiteral("phonesGather"));
    screen.setWindowTitle(QStringLiteral("Timovi se prijavljuju sa telefona - ") + qtservices::toQString(rules::dialogTitle));
    screen.setAccessibleName(QStringLiteral("Timovi se prijavljuju sa telefona na adresi %1, kod sobe %2")
                                 .arg(room->address(), room->code()));
    QLabel* named = nullptr;
    QPushButton* start = nullptr;
    std::tie(named, start) = joinColumn(screen, *room, QStringLiteral("Timovi se prijavljuju sa telefona"),
        QStringLiteral("phonesTeams"), QStringLiteral("&Pocni"), QStringLiteral("phonesStart"));

    QEventLoop loop;
    bool started = false;
    std::vector<QString> teams;
    // The room tells nothing of a new team: the screen looks again a few times a second.
    QTimer look;
    look.setInterval(std::chrono::milliseconds(100));
    const auto refresh = [&] {
        const std::vector<QString> now = room->teams();
        // The label's text is tested too because a first pass that finds no team compares equal to
        // the empty list here; without the test it would return before writing the words and
        // disabling the button.
        if (now == teams && !named->text().isEmpty())
            return;
        teams = now;
        QStringList names;
        for (const QString& team : teams)
            names << team;
        named->setText(names.isEmpty() ? QStringLiteral("Jos nijedan tim nije prijavljen.")
                                       : QStringLiteral("Prijavljeni timovi: ") + names.join(QStringLiteral(", ")));
        start->setEnabled(!teams.empty());
    };
    QObject::connect(&look, &QTimer::timeout, &screen, refresh);
    QObject::connect(start, &QPushButton::clicked, &screen, [&] {
        refresh();
        if (teams.empty())
            return;
        started = true;
        loop.quit();
    });
    screen.closed = [&] { loop.quit(); };
    refresh();
    look.start();
    screen.resize(screen.sizeHint().expandedTo(QSize(640, 720)));
    screen.show();
    start->setFocus();
    gathering() = room.get();
    loop.exec();
    gathering() = nullptr;
    look.stop();
    // The hook captures the loop, which is declared after the screen and so destroyed before it;
    // once cleared, a later close cannot call into it.
    screen.closed = {};
    if (!started)
        return std::nullopt;
    // The names as the phones have them now: none may be named after this.
    room->closeNaming();
    // Asked of the room once more instead of using the screen's list, since a phone may have named
    // a team between the last look and closeNaming().
    std::vector<std::u16string> result;
    for (const QString& team : room->teams())
        result.push_back(qtservices::toText(team));
    gathered() = Gathered { std::move(room), std::move(calls) };
    return result;
}

// The ask and guess callbacks hold the cell, not the NightPhones itself, so the room can be opened
// first and they begin to work once open() writes the pointer. The name callback needs just the
// rounds and the turn order, which is why it can judge names while the cell is still null.
phonesport::Night NightPhones::callsOf(const std::shared_ptr<NightPhones*>& calls, int rounds, rules::TurnOrder order)
{
    return {
        [calls](int team, int question, const QString& answer) {
            return *calls ? (*calls)->ask(team, question, answer) : QString();
        },
        [calls](int team, const QString& answer) { return *calls ? (*calls)->guess(team, answer) : QString(); },
        [rounds, order](const std::vector<QString>& teams, const QString& name) -> QString {
            std::vector<std::u16string> named;
            for (const QString& team : teams)
                named.push_back(qtservices::toText(team));
            // The rules for names come first. The next check counts the newcomer in: with three
            // teams named, it asks whether the rounds suffice for four.
            if (auto problem = rules::newTeamProblem(named, qtservices::toText(name)))
                return QString::fromStdString(*problem);
            // A team that would have no turn is no team of this night.
            if (auto problem = rules::turnsProblem(rounds, int(teams.size()) + 1, order, rules::TeamsFrom::Typed))
                return QString(QStringLiteral("Nema mesta za jos jedan tim: ") + QString::fromStdString(*problem) + u'.');
            return QString();
        },
    };
}

phonesport::Room* roomGathering() { return gathering(); }

void setPhonesModule(const QString& path) { phonesModule() = path; }

std::unique_ptr<NightPhones> NightPhones::open(NightWindow& window, QString& error)
{
    std::vector<QString> teams;
    for (const std::u16string& team : window.night_.teams)
        teams.push_back(qtservices::toQString(team));
    // The room calls back into the phones, which are made only once it listens.
    Calls calls;
    std::unique_ptr<phonesport::Room> room;
    bool named = false;
    // The exchange empties gathered() whether or not the room fits, so a stale one cannot reach a
    // later night. One whose teams differ, in name or order, is destroyed at the end of this if,
    // before a new room is opened below.
    if (std::optional<Gathered> kept = std::exchange(gathered(), std::nullopt); kept && kept->room->teams() == teams) {
        room = std::move(kept->room);
        calls = std::move(kept->calls);
        named = true;
    }
    if (!room) {
        const phonesport::OpenRoom entry = openRoomEntry(error);
        if (!entry)
            return nullptr;
        calls = std::make_shared<NightPhones*>(nullptr);
        entry(teams, callsOf(calls, int(window.night_.rounds.size()), window.night_.order), room, error);
        if (!room)
            return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it. The cell is filled only
    // after construction, so no callback can reach a half-built object.
    std::unique_ptr<NightPhones> phones(new NightPhones(window, std::move(room)));
    phones->teamsNamed_ = named;
    *calls = phones.get();
    return phones;
}

NightPhones::NightPhones(NightWindow& window, std::unique_ptr<phonesport::Room> room)
    : window_(window)
    , room_(std::move(room))
    , told_(window.night_.teams.size())
    , toldCount_(window.night_.teams.size(), 0)
{
    // Single-shot at 0 ms: several follow() calls within one pass of the event loop restart the
    // same timer and end in one tellPhones().
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, &NightPhones::tellPhones);
    tick_.setInterval(std::chrono::seconds(1));
    connect(&tick_, &QTimer::timeout, this, &NightPhones::tellPhones);
    tick_.start();
    buildJoinPage();
}

NightPhones::~NightPhones() = default;

void NightPhones::buildJoinPage()
{
    // Made without a parent. stateNow() knows the Joining stage by this very widget being current
    // in the window's turnPlace_.
    joinPage_ = new QWidget;
    joinPage_->setObjectName(QStringLiteral("phonesJoin"));
    joinPage_->setAccessibleName(QStringLiteral("Telefoni se povezuju na adresi %1, kod sobe %2")
                                     .arg(room_->address(), room_->code()));
    QPushButton* back = nullptr;
    std::tie(joined_, back) = joinColumn(*joinPage_, *room_, QStringLiteral("Timovi igraju sa svojih telefona"),
        QStringLiteral("phonesJoined"), QStringLiteral("&Nastavi"), QStringLiteral("phonesContinue"));
    connect(back, &QPushButton::clicked, &window_, [this] { window_.hidePhonesJoin(); });
}

void NightPhones::follow() { soon_.start(); }

void NightPhones::tellPhones()
{
    room_->show(stateNow());
    const std::vector<bool> led = room_->led();
    QStringList teams;
    for (std::size_t team = 0; team < told_.size(); ++team)
        if (led[team])
            teams << qtservices::toQString(window_.night_.teams[team]);
    const QString joined = teams.isEmpty() ? QStringLiteral("Jos nijedan tim nije povezan.")
                                           : QStringLiteral("Povezani timovi: ") + teams.join(QStringLiteral(", "));
    if (joined_->text() != joined)
        joined_->setText(joined);
}

// Derives the state from the window each time and keeps nothing of its own but the told texts and
// their counts, so it cannot drift from what the projector shows. The stage follows from the
// widget now current, and the order of the tests matters: the results come before play_.current(),
// and Turn is left for last.
phonesport::RoomState NightPhones::stateNow() const
{
    const NightWindow& w = window_;
    phonesport::RoomState state;
    const std::vector<int> totals = w.play_.totals();
    state.teams.resize(totals.size());
    // standing.team is the place in the list, so the teams stay in the night's order whatever
    // order the standings come in.
    for (const rules::Standing& standing : rules::standingsOf(totals)) {
        phonesport::TeamShown& team = state.teams[std::size_t(standing.team)];
        team.name = qtservices::toQString(w.night_.teams[std::size_t(standing.team)]);
        team.total = standing.total;
        team.place = standing.place;
        team.told = told_[std::size_t(standing.team)];
        team.toldCount = toldCount_[std::size_t(standing.team)];
    }
    state.rounds = int(w.night_.rounds.size());
    state.hostBusy = QApplication::activeModalWidget() != nullptr;
    if (w.play_.over() || w.pages_->currentWidget() == w.results_) {
        state.stage = phonesport::Stage::Results;
        state.round = state.rounds;
        // The last round's, which the room saw last.
        state.answer = w.revealAnswer_->text();
        return state;
    }
    const rules::Turn turn = w.play_.current();
    state.round = turn.round + 1;
    state.onTurn = turn.team;
    QWidget* shown = w.turnPlace_->currentWidget();
    if (shown == joinPage_)
        state.stage = phonesport::Stage::Joining;
    else if (shown == w.reveal_) {
        state.stage = phonesport::Stage::Reveal;
        state.answer = w.revealAnswer_->text();
        // The round revealed is the one just played.
        state.round = w.current_.round + 1;
    }
    else if (shown == w.betweenTurns_ || !w.board_ || shown != w.board_.get())
        state.stage = phonesport::Stage::BetweenTurns;
    else {
        state.stage = phonesport::Stage::Turn;
        // Stops at the first question still on, the single one that ask() will accept; when none
        // is on, question stays -1.
        for (std::size_t question = 0; question < w.played_.questions.size(); ++question)
            if (w.board_->isQuestionOn(w.played_.questions[question].button)) {
                state.question = int(question);
                state.questionPrompt = qtservices::toQString(w.played_.questions[question].prompt);
                break;
            }
        state.guessPrompt = qtservices::toQString(w.played_.guess.prompt);
        // Rounded up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2 and 1 ms still gives
        // 1, so 0 appears only when the time is out. A negative remaining time is held at 0, and a
        // night without turn time keeps -1.
        if (w.night_.turnSeconds > 0)
            state.secondsLeft = int(std::max<qint64>(0, (w.turnEnds_.remainingTime() + 999) / 1000));
    }
    return state;
}

void NightPhones::tell(int team, const QString& told)
{
    told_[std::size_t(team)] = told;
    ++toldCount_[std::size_t(team)];
    follow();
}

// Judged from a fresh stateNow(), so it also refuses between turns, at the reveal or under a
// host's dialog. An empty result means that the board exists and is the widget shown.
QString NightPhones::refusal(int team) const
{
    const phonesport::RoomState state = stateNow();
    if (state.stage != phonesport::Stage::Turn || state.onTurn != team)
        return QStringLiteral("Vas tim nije na potezu.");
    if (state.hostBusy)
        return QStringLiteral("Voditelj je otvorio pitanje na projektoru. Sacekajte.");
    return {};
}

// Played once the event loop turns, not inside the room's reading of the message: the guess's
// message waits for the host, and the room goes on meanwhile. Asked again then, as the keyboard
// may have moved the night on.
QString NightPhones::ask(int team, int question, const QString& answer)
{
    if (QString why = refusal(team); !why.isEmpty())
        return why;
    if (stateNow().question != question)
        return QStringLiteral("To pitanje sada ne moze da se postavi.");
    // Phones may send an accented letter as two characters, such as c and U+0301; form C joins
    // them into U+0107 before the board gets the text.
    const std::u16string typed = qtservices::toText(answer.normalized(QString::NormalizationForm_C));
    QTimer::singleShot(0, this, [this, team, question, typed] {
        // Dropped without a word to the phone, which already has its reply; the state sent next
        // shows where the night is.
        if (!refusal(team).isEmpty() || stateNow().question != question)
            return;
        const bool right = window_.board_->askTyped(question, typed);
        tell(team, right ? QStringLiteral("Tacno! +%1 poena").arg(rules::pointsPerQuestion)
                         : QStringLiteral("Netacno: \"%1\" nije odgovor na pitanje %2.").arg(qtservices::toQString(typed)).arg(question + 1));
    });
    return {};
}

QString NightPhones::guess(int team, const QString& answer)
{
    if (QString why = refusal(team); !why.isEmpty())
        return why;
    const std::u16string typed = qtservices::toText(answer.normalized(QString::NormalizationForm_C));
    QTimer::singleShot(0, this, [this, team, typed] {
        if (!refusal(team).isEmpty())
            return;
        board::Form1* board = window_.board_.get();
        // The message waits for the host: the phone is told as it shows.
        const auto rewarded = connect(board, &board::Form1::guessRewarded, this, [this, team, board] {
            tell(team, QStringLiteral("Pogodak! Osvojeno %1 poena").arg(rules::pointsOfGuess(board->guessedUnder(), *board)));
        });
        // The signal was connected first because guessTyped() may emit it before it returns.
        const bool right = board->guessTyped(typed);
        if (!right) {
            // Left connected, a later right guess on the same board would set off this handler
            // too, and the team would be told twice.
            disconnect(rewarded);
            tell(team, QStringLiteral("Netacno: na slici nije \"%1\".").arg(qtservices::toQString(typed)));
        }
    });
    return {};
}

} // namespace app
