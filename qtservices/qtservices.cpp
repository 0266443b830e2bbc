#include "qtservices/qtservices.h"

#include "qtservices/qttext.h"
#include "rules/quiz.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace qtservices {

namespace {

Prompt& installedPrompt()
{
    static Prompt prompt;
    return prompt;
}

MessageBox& installedMessageBox()
{
    static MessageBox box;
    return box;
}

// Each new prompt's buttons get new icons from the style where it gives buttons icons (X11 does),
// and the pixmaps of each new icon fill Qt's pixmap cache anew, a little with every prompt, up to
// the cache's limit. One icon for each kind of button serves every prompt instead. The icons go
// with the application.
void shareButtonIcons(QDialogButtonBox& buttons)
{
    static std::map<QDialogButtonBox::StandardButton, QIcon> shared;
    static const bool cleared = [] {
        qAddPostRoutine([] { shared.clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    for (QAbstractButton* button : buttons.buttons()) {
        if (button->icon().isNull())
            continue;
        const auto [icon, first]
            = shared.try_emplace(buttons.standardButton(button), button->icon());
        if (!first)
            button->setIcon(icon->second);
    }
}

} // namespace

void installPrompt(Prompt prompt) { installedPrompt() = std::move(prompt); }

void installMessageBox(MessageBox box) { installedMessageBox() = std::move(box); }

int showMessageBox(QWidget* window, const Message& message, const std::optional<QFont>& font, const PlaceDialog& place)
{
    if (const MessageBox& installed = installedMessageBox())
        return installed(window, message, font);
    static constexpr QMessageBox::Icon icons[] = { QMessageBox::NoIcon, QMessageBox::Question, QMessageBox::Warning,
        QMessageBox::Critical };
    // The box deletes itself when closed, or goes with the window if the window goes first.
    auto* box = new QMessageBox(icons[message.kind], message.title, message.text, QMessageBox::NoButton, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    std::vector<QPushButton*> buttons;
    if (message.answers.isEmpty()) {
        buttons.push_back(box->addButton(QMessageBox::Ok));
        buttons.front()->setText(toQString(rules::okButton));
    }
    for (const QString& answer : message.answers)
        buttons.push_back(box->addButton(answer, QMessageBox::ActionRole));
    box->setDefaultButton(buttons.front());
    box->setEscapeButton(buttons.front());
    if (font)
        box->setFont(*font);
    if (place) {
        box->adjustSize();
        place(*box);
    }
    int given = 0;
    QObject::connect(box, &QMessageBox::buttonClicked, box, [&given, buttons](QAbstractButton* button) {
        const auto clicked = std::find(buttons.begin(), buttons.end(), button);
        given = clicked == buttons.end() ? 0 : int(clicked - buttons.begin());
    });
    box->exec();
    return given;
}

void translateQt()
{
    // Built in (qt_sr_Latn.ts, compiled by lrelease), so it is the same on every platform and
    // whatever the system's language: the game is in Serbian alone.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const bool loaded = translator->load(QStringLiteral(":/qtservices/qt_sr_Latn.qm"));
    Q_ASSERT(loaded);
    Q_UNUSED(loaded);
    QCoreApplication::installTranslator(translator);
}

QtServices::QtServices(QWidget* window, ProgramEnd end, PlaceDialog place, std::optional<QFont> font)
    : window_(window)
    , end_(std::move(end))
    , place_(std::move(place))
    , font_(std::move(font))
{
    Q_ASSERT(window);
}

std::u16string QtServices::prompt(std::u16string_view prompt, std::u16string_view title)
{
    const std::optional<QString> answer = ask(toQString(prompt), toQString(title));
    if (!answer || !window_)
        return {};
    // The same letters typed as one character or as a letter and its mark are the same answer.
    return toText(answer->normalized(QString::NormalizationForm_C));
}

std::optional<QString> QtServices::ask(const QString& prompt, const QString& title)
{
    if (const Prompt& installed = installedPrompt())
        return installed(*window_, prompt, title, font_);
    // The dialog is made here rather than by getText(), so that its field is named by the prompt
    // for screen readers. It is the window's and deletes itself once closed; should the window go
    // first, it goes with the window, unanswered.
    auto* dialog = new QInputDialog(window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (font_)
        dialog->setFont(*font_);
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setTextValue(QString());
    // The rules' own words for the buttons, as every platform's prompt shows them.
    dialog->setOkButtonText(toQString(rules::okButton));
    dialog->setCancelButtonText(toQString(rules::cancelButton));
    dialog->findChild<QLineEdit*>()->setAccessibleName(prompt);
    // The dialog lays itself out, buttons and all, when first asked for its size. A question too
    // long for one line of the window's width is wrapped to it.
    dialog->adjustSize();
    if (dialog->width() > window_->width()) {
        auto* label = dialog->findChild<QLabel*>();
        label->setWordWrap(true);
        const int besideLabel = dialog->width() - label->width();
        label->setFixedWidth(window_->width() - besideLabel);
        dialog->adjustSize();
    }
    shareButtonIcons(*dialog->findChild<QDialogButtonBox*>());
    if (place_)
        place_(*dialog);
    std::optional<QString> answer;
    QObject::connect(dialog, &QInputDialog::textValueSelected,
        [&answer](const QString& text) { answer = text; });
    dialog->exec();
    return answer;
}

void QtServices::showMessage(std::u16string_view message, std::u16string_view title)
{
    showMessageBox(window_, { Message::Plain, toQString(title), toQString(message), {} }, font_, place_);
}

void QtServices::endProgram()
{
    if (!end_)
        QCoreApplication::exit(0);
    else if (window_)
        end_(*window_);
}

} // namespace qtservices
