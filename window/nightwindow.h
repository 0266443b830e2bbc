#pragma once

#include "qtservices/qtservices.h"
#include "rules/night.h"
#include "window/images.h"
#include "window/night.h"
#include "window/round.h"
#include "window/start.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedLayout;
class QStandardItemModel;
class QTableView;

namespace window {

class Form1;

// A night to play, and whether it starts on a projector's full screen.
struct NightToPlay {
    Night night;
    bool projector = false;
    QString refused; // the line that tells why it cannot be played, if it cannot
};

// A quiz night's window: Form1's board for the turn being played and, beside it, the teams: whose
// turn it is, each team's total and the button with which that team passes ("Odustajem"). Each
// turn plays a round with a round's rules on a new board; where a single round's game would end
// after the guess's message, the next turn follows, and after the last the results take the
// board's place, with a button that saves them as a spreadsheet where the player chooses. F11
// fills the screen with it, scaled, as a projector shows it.
class NightWindow final : public QWidget {
    Q_OBJECT

public:
    // The night must have its teams. end is what finishing the results does; empty, the event
    // loop ends with status 0.
    explicit NightWindow(Night night, qtservices::ProgramEnd end = {});
    ~NightWindow() override;

    // Shows the window with its first turn. A round that cannot be played when its turn comes is
    // told of and passed over.
    void start();

    // Full screen, everything scaled to fill it sharp, or back to a window.
    void setProjector(bool on);
    bool isProjector() const { return projector_; }

    // The board of the turn being played; null once the night is over.
    Form1* board() const { return board_.get(); }
    const std::vector<rules::TurnResult>& results() const { return results_; }
    // The results as they are saved.
    QByteArray resultsCsv() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTeams();
    void buildResults();
    void playTurn();
    void endTurn(std::optional<rules::Layer> guessedUnder, int points);
    void showTeams();
    void showResults();
    void saveResults();

    Night night_;
    qtservices::ProgramEnd end_;
    std::vector<rules::Turn> turns_;
    std::size_t turn_ = 0;
    std::vector<rules::TurnResult> results_;
    bool projector_ = false;
    qreal windowScale_ = 1;

    // The round being played and the next one, opened while this one is played.
    struct Opened {
        int round = -1;
        std::optional<OpenedRound> opened;
        QString error; // when it cannot be
        LayerImages images;
        // The uppermost image, made ahead for the screen's ratio then, so that a new board needs
        // none made before its first frame.
        std::optional<QPixmap> top;
        qreal topRatio = 0;
    };
    Opened open(int round) const;
    void openNext();
    Opened current_, next_;
    rules::Round played_; // the current round's, with the night's cost of a wrong guess
    std::unique_ptr<Form1> board_;

    QStackedLayout* pages_ = nullptr;
    QWidget* boardPlace_ = nullptr;
    QLabel* currentTeam_ = nullptr;
    QLabel* roundNumber_ = nullptr;
    std::vector<QLabel*> teamNames_;
    std::vector<QLabel*> totals_;
    QPushButton* pass_ = nullptr;
    QLabel* winner_ = nullptr;
    QTableView* table_ = nullptr;
    QStandardItemModel* cells_ = nullptr;
};

// Asks for the teams' names, one a line, until they are right; none when the player cancels.
std::optional<std::vector<std::u16string>> askForTeams(QWidget* parent);

// The whole program for a night, as runGame() is for a round: makes the application, asks for
// the teams where the night names none, and plays it, or tells the player of a night refused.
// Returns the program's exit status.
int runNight(int& argc, char** argv, NightToPlay night, const Host& host = {});

} // namespace window
