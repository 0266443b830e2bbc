#include "app/host.h"

#include "files/writefile.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/quiz.h"

#include <QInputDialog>
#include <QStandardPaths>
#include <QWidget>
// A Qt built for size without file dialogs (the page's) leaves saving to its platform's host.
#if QT_CONFIG(filedialog)
#include <QFileDialog>
#endif

// Qt's own ways of what a platform may do otherwise: the dialogs of every desktop.
namespace app {

QString askWhereToSave(QWidget& parent, const FileToSave& file)
{
#if !QT_CONFIG(filedialog)
    Q_UNUSED(parent);
    Q_UNUSED(file);
    return {};
#else
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(&parent, file.title,
        file.name.isEmpty() || documents.isEmpty() ? file.name : documents + u'/' + file.name, file.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the suffix itself, so that it asks before replacing the file so named too.
    dialog.setDefaultSuffix(file.suffix.mid(1));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
#endif
}

QString saveWithDialog(QWidget& parent, const FileToSave& file)
{
    const QString path = askWhereToSave(parent, file);
    if (path.isEmpty())
        return {};
    return files::writeWhole(path, file.bytes, files::Existing::Replace);
}

std::optional<QStringList> askTeamsInDialog(QWidget* parent, const QStringList& typed)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(qtservices::toQString(rules::dialogTitle));
    dialog.setLabelText(QStringLiteral("Imena timova, svako u svom redu (najvise %1):").arg(rules::maxTeams));
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog.setTextValue(typed.isEmpty() ? QStringLiteral("Tim 1\nTim 2") : typed.join(u'\n'));
    dialog.setOkButtonText(qtservices::toQString(rules::okButton));
    dialog.setCancelButtonText(qtservices::toQString(rules::cancelButton));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().split(u'\n');
}

} // namespace app
