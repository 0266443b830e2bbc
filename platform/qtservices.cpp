#include "platform/qtservices.h"

#include "platform/qttext.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <optional>

namespace platform {

QtServices::QtServices(QWidget* window)
    : window_(window)
{
    Q_ASSERT(window);
}

std::u16string QtServices::prompt(std::u16string_view prompt, std::u16string_view title)
{
    // The dialog is made here rather than by getText(), so that its field is named by the prompt
    // for screen readers. It is the window's and deletes itself once closed; should the window go
    // first, it goes with the window, unanswered.
    auto* dialog = new QInputDialog(window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(toQString(title));
    dialog->setLabelText(toQString(prompt));
    dialog->setTextValue(QString());
    dialog->findChild<QLineEdit*>()->setAccessibleName(toQString(prompt));
    std::optional<QString> answer;
    QObject::connect(dialog, &QInputDialog::textValueSelected,
        [&answer](const QString& text) { answer = text; });
    dialog->exec();
    if (!answer || !window_)
        return {};
    return toText(*answer);
}

void QtServices::showMessage(std::u16string_view message, std::u16string_view title)
{
    // The box deletes itself when closed, or goes with the window if the window goes first.
    auto* box = new QMessageBox(
        QMessageBox::NoIcon, toQString(title), toQString(message), QMessageBox::Ok, window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->exec();
}

void QtServices::endProgram() { QCoreApplication::exit(0); }

} // namespace platform
