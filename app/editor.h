#pragma once

#include "app/host.h"
#include "files/photo.h"
#include "rules/round.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSettings;

namespace board {
class Form1;
} // namespace board

namespace app {

struct ChosenPhoto;

// The editor of rounds, a window beside the game: a photograph chosen (or dropped) and shown as
// its four layers, the game's own covers over it; the guess's and each question's prompt and
// answers, one answer a line, each field's problem told beside it in a teacher's words once the
// field has been left or the round is to be saved; played in the game's own window ("Probaj") and
// saved as a round in one file, to the file it was opened from or saved to (Ctrl+S) or where the
// teacher chooses (Ctrl+Shift+S). The form scrolls inside a window placed and sized to fit the
// screen's free area; the buttons stay in sight below it. It writes only the file that the user
// chose, whole or not at all, and its settings (the last folders of photographs and rounds).
// Before it closes, or another round replaces what it shows, it asks whether to save what was
// changed since the round was opened or saved.
class Editor final : public QWidget {
    Q_OBJECT

public:
    // Keeps its settings in the platform's place for them, or in the INI file settingsFile where
    // one is given (a test's own).
    explicit Editor(QWidget* parent = nullptr, const QString& settingsFile = {});
    ~Editor() override;

    // Fills the editor from a round or a round in one file, once the teacher has let go of the
    // unsaved changes that it replaces; false, with the teacher told, where it cannot be opened,
    // and where the changes are kept. A round that does not read whole is opened with what could
    // be read, and the rest told.
    bool open(const QString& path);
    // Takes the photograph at path; false, with the problem shown beside it, where it is none.
    bool choosePhoto(const QString& path);
    // The same, and where the photo's shape is not the board's, its frame asked for at once.
    bool choosePhotoAndFrame(const QString& path);
    // Writes the round in one file to path; false, with the user told, where it cannot be.
    bool saveTo(const QString& path);
    // Sizes the window to what it shows, within the free area of its screen (less the frame), and
    // centres it there.
    void placeOnScreen();
    // The menu of the round's file, for what else the editor opens or makes.
    QMenu* fileMenu() const { return fileMenu_; }

Q_SIGNALS:
    // A round saved, at path: the night editor that asked for it adds it.
    void saved(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Field;
    // What the fields, the lenient box and the photograph show, as they are compared with what
    // was last opened or saved: a text typed and deleted again is no change.
    struct Shown {
        QStringList texts;
        bool lenient = false;
        QByteArray photo;
        bool operator==(const Shown&) const = default;
    };
    rules::RoundFile::Texts texts() const;
    Shown shown() const;
    void check();
    void markChanges();
    bool mayLeaveChanges();
    bool savable() const;
    bool readyOrTold(const QString& notYet);
    void showLayers();
    void askForPhoto();
    void askToOpen();
    void newRound();
    bool save();
    bool saveAs();
    void tryRound();
    // Photos as they come (app/photochoice.h): the one taken, kept for its frame to be moved.
    void showChosen();
    void askForFrame();
    std::unique_ptr<ChosenPhoto> chosen_;
    QPushButton* frameButton_ = nullptr;
    void fileIs(const QString& path);
    void keepInSight(QWidget* field);
    void tell(const QString& text);
    QString folderOf(const char* key, bool photos) const;
    void remember(const char* key, const QString& file);

    std::unique_ptr<QSettings> settings_;
    QMenu* fileMenu_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* form_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<Field> fields_;
    // Whether the photograph's problem is told yet: once one was chosen, or at saving.
    bool photoAsked_ = false;
    bool placed_ = false;
    // The file that Ctrl+S writes: the round in one file opened or saved last; empty for a new
    // round, or one opened from a round file beside its photograph, which is saved as asked.
    QString file_;
    // The file the round was opened from or saved to, which the title names and a save offers.
    QString named_;
    QPushButton* photoButton_ = nullptr;
    QLabel* photoProblem_ = nullptr;
    std::array<QLabel*, 4> layers_ {};
    QCheckBox* lenient_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* tryButton_ = nullptr;
    std::optional<files::Photo> photo_;
    QImage fitted_;
    // What the editor showed when its round was last opened or saved, or the empty form.
    Shown saved_;
    // The round being tried, and its window, for as long as it is open.
    std::unique_ptr<rules::RoundFile> tried_;
    std::unique_ptr<board::Form1> trial_;
};

// Whether work whose changes are not saved may be left, asked over parent in a box of its own
// ("Sacuvaj", "Ne cuvaj", "Otkazi"): saved by save where the player saves it, which the box offers
// only where the work is savable (else Return keeps the work), or left unsaved where the player says
// so. The editors' one question before a close or another file.
bool mayLeaveUnsaved(QWidget& parent, const QString& title, const QString& question, bool savable,
    const std::function<bool()>& save);

// The editor in a window of its own, with the round or bundle at file where one is given, or a new
// round of the photograph there, until it is closed; the desktop's --edit.
int runEditor(int& argc, char** argv, const QString& file, const Host& host = {});

} // namespace app
