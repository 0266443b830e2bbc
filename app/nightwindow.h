#pragma once

#include "app/host.h"
#include "board/images.h"
#include "files/night.h"
#include "files/round.h"
#include "rules/night.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScreen;
class QStackedLayout;

namespace board {
class Form1;
} // namespace board

namespace app {

class NightPhones;
class Results;

// A quiz night's window: Form1's board for the turn being played and, beside it, the teams: whose
// turn it is, each team's total and the button with which that team passes ("Odustajem"). Each
// turn plays a round with a round's rules on a new board; where a single round's game would end
// after the guess's message, the turn ends. Once no later turn plays its round, the room is shown
// the round's photograph uncovered and its answer until the host goes on ("Dalje"); where another
// team plays the same round next, the board gives way at once to a screen that names that team,
// so that no team sees the photograph or the answer before its own turn. After the last turn the
// results take the board's place. F11 fills the screen with it, scaled, as a projector shows it.
// The night's play itself (whose turn, the results, the end) is rules::NightPlay's; this shows it
// and plays each turn's round.
class NightWindow final : public QWidget {
    Q_OBJECT

public:
    // The night must have its teams. The host's endGame is what finishing the results does;
    // empty, the event loop ends with status 0. Where key is not empty, the night's state is kept
    // in the host's store by it after every change, until its results are saved; from is a state
    // of this night to go on from (see resumable), else it starts from its first turn.
    explicit NightWindow(files::Night night, Host host = {}, QString key = {},
        std::optional<rules::NightPlay> from = std::nullopt);
    ~NightWindow() override;

    // Shows the window with its first turn. A round that cannot be played when its turn comes is
    // told of and passed over for every team.
    void start();

    // The night served to the teams' phones on the local network from now on, its QR code and
    // address shown in the board's place until the host goes on; where it cannot be, the host is
    // told why and the night goes on from the keyboard alone. Whether it is.
    bool startPhones();
    NightPhones* phones() const { return phones_.get(); }

    // Full screen, everything scaled to fill it sharp, or back to a window.
    void setProjector(bool on);
    bool isProjector() const { return projector_; }

    // Whether a night's window on that screen is upright, the panel below the board rather than
    // beside it: where the screen's space is taller than it is wide (a phone held upright, a
    // screen turned, a page's canvas so shaped). The window follows its screen.
    static bool isUpright(const QScreen& screen);
    bool upright() const { return upright_; }

    // The board of the turn being played; null once the night is over.
    board::Form1* board() const { return board_.get(); }
    const rules::NightPlay& play() const { return play_; }
    // The results as they are saved.
    QByteArray resultsCsv() const;

    // Whether the night may end here: before its end, or with its results not saved, once the
    // host has said so.
    bool mayClose();

Q_SIGNALS:
    // No round of the night could be played: the player has been told so (through the host's
    // refused, where it has one), and the night is over with no winner, nothing of it kept.
    void refused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class NightPhones;
    QPushButton* buildPhonesButton();
    void showPhonesJoin();
    void hidePhonesJoin();
    void followPhones();

    void keepState();
    void tellUnderway();
    void refuse(const QString& firstReason);
    void arrange(bool upright);
    void layOutPanel();
    void buildTeams();
    void buildBetweenTurns();
    void buildReveal();
    void playTurn();
    void endTurn(std::optional<rules::Layer> guessedUnder, int points);
    void showReveal();
    void showRevealedPicture();
    void showBetweenTurns();
    QString showTeams(rules::Turn turn);
    void showWrongAnswer();
    void showResults();
    void takeBack();
    void guessedWrong();
    void endBoard();
    void showUndoable();
    void startClock();
    void showTimeLeft();

    files::Night night_;
    Host host_;
    QString key_;
    rules::NightPlay play_;
    bool kept_ = false; // whether the state as it is now is kept
    bool projector_ = false;
    // The window as it was before full screen, to go back to exactly: its scale, its state
    // (maximised stays so) and its place; and whether it covers the screen itself, where nothing
    // gives it full screen.
    qreal windowScale_ = 1;
    Qt::WindowStates windowState_;
    QRect windowGeometry_;
    bool coversScreen_ = false;

    // The round being played and the next one, opened while this one is played.
    struct Opened {
        int round = -1;
        std::optional<files::OpenedRound> opened;
        QString error; // when it cannot be
        board::LayerImages images;
        // The uppermost image, made ahead for the screen's ratio then, so that a new board needs
        // none made before its first frame.
        std::optional<QPixmap> top;
        qreal topRatio = 0;
    };
    Opened open(int round) const;
    void openNext();
    Opened current_, next_;
    rules::Round played_; // the current round's, with the night's cost of a wrong guess
    std::unique_ptr<board::Form1> board_;
    int boards_ = 0; // how many boards have been made, the current one's number

    bool refused_ = false; // no round could be played
    bool upright_ = false;
    bool arranged_ = false;
    QWidget* content_ = nullptr; // the board and the panel, or the results, at their own size
    QStackedLayout* pages_ = nullptr;
    QBoxLayout* turnsRow_ = nullptr; // the board and the panel, side by side or one above the other
    QWidget* panel_ = nullptr;
    int nameRoom_ = 0; // the width of a team's name and total
    std::optional<rules::Turn> shownTurn_; // the turn that the panel shows
    QWidget* boardPlace_ = nullptr;
    // In the board's place: the board, the screen between two teams' turns at a round, or the
    // round's reveal.
    QStackedLayout* turnPlace_ = nullptr;
    QWidget* betweenTurns_ = nullptr;
    QLabel* nextTeam_ = nullptr;
    QPushButton* begin_ = nullptr;
    QWidget* reveal_ = nullptr;
    QLabel* revealPicture_ = nullptr;
    QLabel* revealAnswer_ = nullptr;
    QPushButton* further_ = nullptr;
    QLabel* wrongAnswer_ = nullptr;
    QTimer wrongShown_;
    // The time left of the turn being played, where a turn has a time; it only tells the room
    // that it ran out, and the host decides.
    QLabel* timeLeft_ = nullptr;
    QTimer clock_;
    QDeadlineTimer turnEnds_;
    QLabel* onTurn_ = nullptr;
    QLabel* currentTeam_ = nullptr;
    QLabel* roundNumber_ = nullptr;
    std::vector<QLabel*> teamNames_;
    std::vector<QLabel*> totals_;
    QPushButton* pass_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* accept_ = nullptr;
    // The turn's last wrong guess, as the host may allow it: its layer and the points it would
    // have come to.
    struct Disputed {
        rules::Layer under;
        int points;
    };
    std::optional<Disputed> disputed_;
    QWidget* turnsPage_ = nullptr;
    QLabel* keepFault_ = nullptr;
    Results* results_ = nullptr;
    std::unique_ptr<NightPhones> phones_;
    QPushButton* phonesButton_ = nullptr;
    QWidget* beforeJoin_ = nullptr; // what the join screen shows in place of, to go back to
};

// The night as it is kept between the program's starts, with its state now.
rules::KeptNight keptNight(const files::Night& night, const rules::NightState& state);

// The play that a kept night goes on with, where it is this night's: the same rounds by name and
// order, the same order of turns, and the same teams, or any where the night's are typed at its
// start; else none.
std::optional<rules::NightPlay> resumable(const files::Night& night, const rules::KeptNight& kept);

// The night's window, not yet started. Where the host keeps a state of this night by key, the
// player is asked whether to go on from it (the default) or start anew; a kept state that cannot
// be read, or is another night's, is told of, and the night starts anew. Where the night names no
// teams, they are asked for, unless it goes on with the teams kept. None where the player cancels
// the teams.
std::unique_ptr<NightWindow> openNightWindow(files::Night night, const QString& key, const Host& host, bool onPhones = false);

// The whole program for a night, as runGame() is for a round: makes the application, asks for
// the teams where the night names none, and plays it, or tells the player of a night refused.
// Returns the program's exit status.
int runNight(int& argc, char** argv, files::NightToPlay night, const Host& host = {});

} // namespace app
