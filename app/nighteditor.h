#pragma once

#include "app/host.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace app {

class Editor;

// The editor of quiz nights, a window of its own: the night's rounds in the order they are
// played (added as files, chosen or dropped, made on the spot in the editor of rounds, moved up
// and down, taken out), its teams (none: typed at the start), whether every team plays every round, whether a
// wrong guess costs a cover, and a turn's time; checked with the rules' own checks as they change,
// and saved as a night in one file that holds its rounds (files::makeNightBundle). It writes only
// the file that the user chose, whole or not at all, and asks before it sets unsaved changes
// aside, as the editor of rounds does.
class NightEditor final : public QWidget {
    Q_OBJECT

public:
    explicit NightEditor(QWidget* parent = nullptr);
    ~NightEditor() override;

    // Fills the editor from a night (its file, in one file, a folder of rounds), once the teacher
    // has let go of the unsaved changes that it replaces; false, with the teacher told, where it
    // cannot be opened. A round of it that cannot be opened is told of and left out.
    bool open(const QString& path);
    // Adds each round (a round's file or one in one file) after the rounds, in that order; false,
    // with the teacher told of those left out, where any cannot be opened.
    bool addRounds(const QStringList& paths);
    // Writes the night in one file to path; false, with the user told, where it cannot be.
    bool saveTo(const QString& path);
    // What keeps the night from being saved, in the rules' words; empty where nothing does.
    QString problem() const;
    // The editor of rounds that "Nova runda..." opened, while it is open: each round it saves is
    // added to the night.
    Editor* roundEditor() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What the editor shows, as it is compared with what was last opened or saved.
    struct Shown {
        QStringList names;
        QList<QByteArray> rounds; // each a round in one file
        QString teams;
        bool everyTeamEveryRound = false;
        bool wrongGuessCostsACover = false;
        int turnSeconds = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const;
    void addRound(const QString& name, const QString& guess, const QByteArray& bundle);
    void check();
    bool mayLeaveChanges();
    void move(int by);
    void removeRound();
    void makeRound();
    void takeRound(const QString& path);
    void askToAdd();
    void askToOpen();
    bool askToSave();
    void showTitle();

    QListWidget* rounds_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPlainTextEdit* teams_ = nullptr;
    QCheckBox* everyTeam_ = nullptr;
    QCheckBox* wrongGuess_ = nullptr;
    QSpinBox* seconds_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    Shown saved_;
    QString file_; // the night opened or saved last, for the title and the next save
    QPointer<Editor> roundEditor_;
};

// The editor of nights in a window of its own, with the night at file where one is given, until
// it is closed; the desktop's --edit-night.
int runNightEditor(int& argc, char** argv, const QString& file, const Host& host = {});

} // namespace app
