#pragma once

#include "qtservices/qtservices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <vector>

class QWidget;

// What differs from one platform that the game runs on to another, as one host that the
// platform's folder gives (platformHost): every call that is not the same everywhere. What a
// platform leaves as it is, Qt's own way, is the same on every desktop.
namespace app {

// A file that the user saves where they choose, in one of the forms that it is offered in (the
// results: a workbook or CSV): the name suggested, and each form's bytes and how a file dialog
// offers it.
struct FileToSave {
    struct Form {
        QString filter; // "Tabela (*.xlsx)"
        QString suffix; // ".xlsx", which the dialog adds where the name chosen has none
        QByteArray type; // its MIME type, for a browser's download
        QByteArray bytes;
        QString error; // why the bytes could not be made, where they could not: saving it fails so
    };
    QString title; // of the dialog
    QString name; // suggested, with the first form's suffix
    std::vector<Form> forms; // in the order offered, the first chosen unless the user chooses another
};

// Where the user chose to save, and in which of the forms.
struct SaveTo {
    QString path;
    std::size_t form = 0;
};

// Asks where to save with Qt's file dialog, which asks before it replaces a file, offering name
// in the user's documents (or where it says, an absolute path) and each form by its filter, and
// adding the suffix of the form chosen where the name chosen has none (before it asks); a name
// that ends in another form's suffix is saved in that form, so that the file is what its name
// says. None when the user cancels.
std::optional<SaveTo> askWhereToSave(QWidget& parent, const FileToSave& file);

// How saving a file ended: written, not written as the user cancelled, or not written for the
// error told.
struct Saved {
    enum End { Written, Cancelled, Failed };
    End end = Written;
    QString error; // Failed only
};

// Saves the file where the user chooses (askWhereToSave), in the form chosen, whole or not at all.
Saved saveWithDialog(QWidget& parent, const FileToSave& file);

// How a platform saves a file that the user names.
using SaveFile = Saved (*)(QWidget& parent, const FileToSave& file);

// Where a quiz night's state is kept between the program's starts, by a key of the night (see
// NightWindow), so that a night closed by mistake can go on.
struct NightStore {
    // What is kept for the key: none where nothing is; else its bytes, empty where they cannot be
    // read within rules::maxKeptNightSize (which is no night).
    std::optional<QByteArray> (*load)(const QString& key) = nullptr;
    // Keeps bytes for the key, whole, in place of what was kept: the error, or empty once kept.
    QString (*keep)(const QString& key, const QByteArray& bytes) = nullptr;
    // Forgets what is kept for the key, if anything is.
    void (*forget)(const QString& key) = nullptr;
};

// The desktop's: a file for each night in the user's own data folder (keptNightPath), which is
// made where it is missing.
std::optional<QByteArray> loadFromDataFolder(const QString& key);
QString keepInDataFolder(const QString& key, const QByteArray& bytes);
void forgetInDataFolder(const QString& key);
// The file: named by the key's SHA-256, so that any key makes a name that every file system takes;
// empty where the user has no data folder.
QString keptNightPath(const QString& key);

// Asks for the teams' names in Qt's dialog, a name a line, showing what was typed before (or two
// names to start from): the lines, or none when the player cancels.
std::optional<QStringList> askTeamsInDialog(QWidget* parent, const QStringList& typed);

enum class Stream { Output, Error };

struct Host {
    // Sets the application's font where the system's is not the one the game is drawn with.
    // Called once the application exists, before it is set up.
    void (*setFonts)() = nullptr;
    // Called once the application is set up, before the first window is made.
    void (*started)() = nullptr;
    // Called with the game's or the night's window once it is made, before it is first shown.
    void (*opening)(QWidget& window) = nullptr;
    // What the guess that ends the game does last; empty, the event loop ends with status 0.
    qtservices::ProgramEnd endGame = {};
    // The rules' prompt; empty, Qt's dialog.
    qtservices::Prompt prompt = {};
    // Every message, the rules' and the night's; empty, Qt's message box.
    qtservices::MessageBox messageBox = {};
    // Tells the player, in place of the message, that the round or night asked for cannot be
    // played, and why, where the platform offers more than a message (a page: the built-in
    // round); empty, the message box. The program ends with status 1 after it.
    void (*refused)(const QString& why) = nullptr;
    // Asks for the teams' names once, as the player types them, each name apart (blanks and empty
    // names included); none when the player cancels. typed is what it gave the time before, which
    // was refused, or none the first time.
    std::optional<QStringList> (*askTeams)(QWidget* parent, const QStringList& typed) = askTeamsInDialog;
    // Saves a file that the user names.
    SaveFile saveFile = saveWithDialog;
    // Keeps a quiz night's state.
    NightStore nights { loadFromDataFolder, keepInDataFolder, forgetInDataFolder };
    // Told whether a quiz night is under way, from its start until its end (or its refusal), after
    // every turn: where a window can be left without its asking first (a page's tab, reloaded or
    // closed), the platform asks itself while one is.
    void (*nightUnderway)(bool underway) = nullptr;
    // Whether the platform has a full screen of its own (a browser's) that F11 is left to.
    bool ownFullScreen = false;
    // Whether a window asked for full screen is made so by the platform (a window manager, a
    // compositor, Windows); false where nothing would (an X server without a window manager), and
    // the window covers the screen itself. Empty: it is.
    bool (*fullScreenGiven)() = nullptr;
    // Writes text to the console of the command line that started the program, where the
    // platform's consoles are written otherwise than its standard streams; false where there is
    // none, and the text goes to the stream as UTF-8.
    bool (*toConsole)(Stream stream, const QString& text) = nullptr;
};

// The host of the platform that the program is built for, defined in that platform's folder.
const Host& platformHost();

} // namespace app
