#pragma once

// The port between a night's window and the room that serves its teams' phones (phones/): plain
// values and two small interfaces, so that the room can be a module of its own, loaded only once
// a night is played with phones, and the game maps none of the network's libraries before.

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace phonesport {

// A night as the phones are shown it now, as the host's window has it.
enum class Stage {
    Joining, // the projector shows how to join; no turn is played
    Turn, // the team on turn plays its round
    BetweenTurns, // the next team is named; nothing of the round shows
    Reveal, // the round's photograph and its answer
    Results,
};

struct TeamShown {
    QString name;
    int total = 0;
    int place = 0; // from 1; teams of one total share it
    // What came of the team's last answer, in its players' words; empty before any.
    QString told;
    int toldCount = 0; // how many times it was told, so that the same words are told again
};

struct RoomState {
    Stage stage = Stage::Joining;
    std::vector<TeamShown> teams;
    int round = 0; // from 1
    int rounds = 0;
    int onTurn = -1; // the team on turn, from 0; none at the results
    // The questions of the turn's board that may be asked now (only the uppermost still on, as the
    // stack shows it), by their number from 0, and their prompts; and the guess's prompt.
    int question = -1;
    QString questionPrompt;
    QString guessPrompt;
    int secondsLeft = -1; // none where a turn has no time
    bool hostBusy = false; // a dialog of the host's is open: the phone waits
    QString answer; // the round's, once the room is shown it
};

// What the room asks of the night: a team's answer, from its leading phone. An empty text back
// is taken; else it says why not, to the phone.
// Where the room is opened with no teams, the night asks for them: a phone names a new one,
// beside the teams named before, and name says why it may not (empty: it may).
struct Night {
    std::function<QString(int team, int question, const QString& answer)> ask;
    std::function<QString(int team, const QString& answer)> guess;
    std::function<QString(const std::vector<QString>& teams, const QString& name)> name;
};

class Room {
public:
    virtual ~Room() = default;
    // The address that the projector shows and its QR code encodes, with the room's code in it.
    virtual QString address() const = 0;
    virtual QString code() const = 0;
    // Black modules on white, one pixel each, with the quiet zone around.
    virtual QImage qrCode() const = 0;
    // The ports of the page and of the phones' connections, on every address listened on,
    // loopback's among them.
    virtual quint16 pagePort() const = 0;
    virtual quint16 socketPort() const = 0;
    // The night as it is now; each phone is told its part where it changed.
    virtual void show(const RoomState& state) = 0;
    // The phones connected now, and which of them lead a team.
    virtual int phones() const = 0;
    virtual std::vector<bool> led() const = 0;
    // The teams as the phones have named them, where the room was opened with none; once the
    // host starts the night, no phone names another.
    virtual std::vector<QString> teams() const = 0;
    virtual void closeNaming() = 0;

protected:
    Room() = default;
    Room(const Room&) = default;
    Room& operator=(const Room&) = default;
};

// The room's one entry: a room listening for phones on the local network's addresses and
// loopback, for a night of these teams, or none with the reason in error.
using OpenRoom = void (*)(const std::vector<QString>& teams, Night night, std::unique_ptr<Room>& room, QString& error);
inline constexpr char openRoomSymbol[] = "tavirna_open_phones_room";

} // namespace phonesport

#ifdef TAVIRNA_PHONES_STATIC
// Linked in where the game is one static executable (Windows).
extern "C" void tavirna_open_phones_room(const std::vector<QString>& teams, phonesport::Night night,
    std::unique_ptr<phonesport::Room>& room, QString& error);
#endif
