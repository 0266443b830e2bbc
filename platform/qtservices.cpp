#include "platform/qtservices.h"

#include "platform/qttext.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace platform {

QtServices::QtServices(QWidget* window)
    : window_(window)
{
    Q_ASSERT(window);
}

std::u16string QtServices::prompt(std::u16string_view prompt, std::u16string_view title)
{
    bool confirmed = false;
    // getText() guards its dialog, which goes with the window if the window goes first.
    const QString answer = QInputDialog::getText(
        window_, toQString(title), toQString(prompt), QLineEdit::Normal, QString(), &confirmed);
    if (!confirmed || !window_)
        return {};
    return toText(answer);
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
