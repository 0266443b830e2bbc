#pragma once

#include "app/phonesport.h"
#include "rules/night.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace app {

class NightWindow;

// Where the room of phones is loaded from, where it is a module: the path of
// tavirna-melskost-phones.so; empty, beside the game and in its library folder (the package's).
void setPhonesModule(const QString& path);

// Where a night played with phones asks for its teams: the room opens at once, its screen shows
// how to join, and the phones name the teams (each phone leads the team it named), until the host
// starts the night ("Pocni"). The teams named, the room kept open for the night's window, whose
// NightPhones::open takes it; none where the host closes the screen, or where the room cannot
// open, with the reason in error.
std::optional<std::vector<std::u16string>> gatherTeamsOnPhones(int rounds, rules::TurnOrder order, QString& error);
// The room in which phones name their teams now, while gatherTeamsOnPhones runs; else none.
phonesport::Room* roomGathering();

// The room of a night played with phones, as the night's window runs it: what its phones are
// shown, from the window's night after every change, and what a team's leading phone answers, fed
// to the turn's board as the keyboard's prompt would be, for the team on turn only. The host's
// keyboard keeps the night: it may answer, pass or take a turn back at any time, and the phones
// follow.
class NightPhones final : public QObject {
public:
    // The room opened for the window's night, listening, or none with the reason in error.
    // The room that gatherTeamsOnPhones kept is taken where its teams are the night's.
    static std::unique_ptr<NightPhones> open(NightWindow& window, QString& error);
    ~NightPhones() override;

    phonesport::Room& room() const { return *room_; }
    // The screen that tells the room how to join: the QR code, the address and the room's code,
    // and which teams have a phone.
    QWidget* joinPage() const { return joinPage_; }
    // The phones are told of the night as it is now, once the event loop turns.
    void follow();
    phonesport::RoomState stateNow() const;
    // Whether the phones named the night's teams, and joined before it started.
    bool teamsNamed() const { return teamsNamed_; }

private:
    friend std::optional<std::vector<std::u16string>> gatherTeamsOnPhones(int, rules::TurnOrder, QString&);
    // What a room calls back, into these phones once they exist.
    static phonesport::Night callsOf(const std::shared_ptr<NightPhones*>& calls, int rounds, rules::TurnOrder order);
    NightPhones(NightWindow& window, std::unique_ptr<phonesport::Room> room);
    void buildJoinPage();
    void tellPhones();
    // Why the team cannot answer now, or nothing.
    QString refusal(int team) const;
    QString ask(int team, int question, const QString& answer);
    QString guess(int team, const QString& answer);

    NightWindow& window_;
    std::unique_ptr<phonesport::Room> room_;
    void tell(int team, const QString& told);

    std::vector<QString> told_;
    std::vector<int> toldCount_;
    QTimer soon_;
    QTimer tick_; // the time left, and what the keyboard changed on the board
    QWidget* joinPage_ = nullptr;
    QLabel* joined_ = nullptr;
    bool teamsNamed_ = false;
};

} // namespace app
