#pragma once

#include "rules/services.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace qtservices {

// What ending the program does where the game runs, given the window the game was played in.
// Empty, the event loop ends with status 0. A program that cannot end where it runs (a page in a
// browser, whose tab stays open) tells its host instead.
using ProgramEnd = std::function<void(QWidget& window)>;

// Where a dialog goes, once laid out and before it is shown; empty, the toolkit's own place.
using PlaceDialog = std::function<void(QWidget& dialog)>;

// Asks for one line of text with the window as the dialog's parent: the answer as typed, or none
// when the player cancels. font is the type of the dialogs that the window asks for (a quiz
// night's, which the room reads), or none for the platform's own.
using Prompt = std::function<std::optional<QString>(
    QWidget& window, const QString& prompt, const QString& title, const std::optional<QFont>& font)>;

// The prompt of every QtServices from now on, where the platform asks otherwise than with Qt's
// dialog (a page in its own text field); empty, Qt's dialog again. Set once, at start-up, as the
// platform is for the whole process.
void installPrompt(Prompt prompt);

// A message, with its answers as buttons in that order: the first is the default, and what Escape
// and a close box answer, so that a key pressed by mistake loses nothing. No answers: the rules'
// "U redu" alone. Its kind is the icon that the desktop shows beside it.
struct Message {
    enum Kind { Plain, Question, Warning, Critical };
    Kind kind = Plain;
    QString title;
    QString text;
    QStringList answers;
};

// Shows a message modal over the window (none: over none) and returns once it is closed: the
// number of the answer given. font is as the prompt's.
using MessageBox = std::function<int(QWidget* window, const Message& message, const std::optional<QFont>& font)>;

// The message box of every message from now on, where the platform shows one otherwise than with
// Qt's (a page, in its own dialog); empty, Qt's again. Set once, at start-up, as the prompt is.
void installMessageBox(MessageBox box);

// Shows the message in the message box installed, or in Qt's, placed by place where one is given:
// the number of the answer given.
int showMessageBox(
    QWidget* window, const Message& message, const std::optional<QFont>& font = std::nullopt, const PlaceDialog& place = {});

// Installs on the application the game's Serbian for Qt's own texts in the dialogs that it opens
// (the file dialog and its questions, the standard buttons, a text field's menu), which Qt does
// not ship. Once, at start-up; the translation goes with the application.
void translateQt();

// The dialogs and program end, with Qt Widgets. Cheap to make: a rule's caller makes one for the
// window the rule was started from, on its own stack, so that it outlives the window should the
// window go away while a dialog is open.
class QtServices final : public rules::Services {
public:
    // window must not be null; the dialogs are modal, with window as their parent. font is the
    // type of the dialogs' texts, field and buttons; none, the window's.
    explicit QtServices(
        QWidget* window, ProgramEnd end = {}, PlaceDialog place = {}, std::optional<QFont> font = std::nullopt);

    std::u16string prompt(std::u16string_view prompt, std::u16string_view title) override;
    void showMessage(std::u16string_view message, std::u16string_view title) override;
    void endProgram() override;

private:
    // The player's answer as typed, or none when the prompt was cancelled: Qt's dialog, or the
    // prompt installed.
    std::optional<QString> ask(const QString& prompt, const QString& title);

    QPointer<QWidget> window_;
    ProgramEnd end_;
    PlaceDialog place_;
    std::optional<QFont> font_;
};

} // namespace qtservices
