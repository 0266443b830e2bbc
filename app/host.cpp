#include "app/host.h"

#include "files/strangersfile.h"
#include "files/writefile.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/quiz.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
// A Qt built for size without file dialogs (the page's) leaves saving to its platform's host.
#if QT_CONFIG(filedialog)
#include <QFileDialog>
#endif

// Qt's own ways of what a platform may do otherwise: the dialogs of every desktop.
namespace app {

std::optional<SaveTo> askWhereToSave(QWidget& parent, const FileToSave& file)
{
#if !QT_CONFIG(filedialog)
    Q_UNUSED(parent);
    Q_UNUSED(file);
    return std::nullopt;
#else
    if (file.forms.empty())
        return std::nullopt;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QStringList filters;
    for (const FileToSave::Form& form : file.forms)
        filters << form.filter;
    // A name with its folder (the editor's, of the round opened) is offered as it is.
    const bool inDocuments = !file.name.isEmpty() && !documents.isEmpty() && !QDir::isAbsolutePath(file.name);
    QFileDialog dialog(&parent, file.title, inDocuments ? documents + u'/' + file.name : file.name,
        filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the suffix itself, so that it asks before replacing the file so named too;
    // the suffix is the form's that is chosen.
    dialog.setDefaultSuffix(file.forms.front().suffix.mid(1));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        if (const qsizetype form = filters.indexOf(filter); form >= 0)
            dialog.setDefaultSuffix(file.forms[std::size_t(form)].suffix.mid(1));
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    SaveTo chosen { dialog.selectedFiles().value(0), std::size_t(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()))) };
    for (std::size_t form = 0; form < file.forms.size(); ++form) {
        if (chosen.path.endsWith(file.forms[form].suffix, Qt::CaseInsensitive))
            chosen.form = form;
    }
    return chosen;
#endif
}

Saved saveWithDialog(QWidget& parent, const FileToSave& file)
{
    const std::optional<SaveTo> chosen = askWhereToSave(parent, file);
    if (!chosen)
        return { Saved::Cancelled, {} };
    const FileToSave::Form& form = file.forms[chosen->form];
    if (!form.error.isEmpty())
        return { Saved::Failed, form.error };
    const QString error = files::writeWhole(chosen->path, form.bytes, files::Existing::Replace);
    return { error.isEmpty() ? Saved::Written : Saved::Failed, error };
}

// A night's state is this machine's, not to roam with a Windows profile: %LOCALAPPDATA%, and
// ~/.local/share (XDG_DATA_HOME) elsewhere.
QString keptNightPath(const QString& key)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Without a home there is no such folder, and no path that would not be another's.
    if (folder.isEmpty())
        return {};
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder + QStringLiteral("/kvizovi/") + QString::fromLatin1(name) + QStringLiteral(".stanje");
}

std::optional<QByteArray> loadFromDataFolder(const QString& key)
{
    const QString path = keptNightPath(key);
    if (path.isEmpty())
        return std::nullopt;
    // The folder is the user's, but what lies in it is read as anyone's file would be.
    files::StrangersFile read = files::readStrangersFile(path, qint64(rules::maxKeptNightSize));
    if (read.fault == files::StrangersFile::Missing)
        return std::nullopt;
    return std::move(read.bytes);
}

QString keepInDataFolder(const QString& key, const QByteArray& bytes)
{
    const QString path = keptNightPath(key);
    if (path.isEmpty())
        return QStringLiteral("korisnik nema folder za podatke");
    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder))
        return QStringLiteral("folder %1 ne moze da se napravi").arg(QDir::toNativeSeparators(folder));
    return files::writeWhole(path, bytes, files::Existing::Replace);
}

void forgetInDataFolder(const QString& key)
{
    if (const QString path = keptNightPath(key); !path.isEmpty())
        QFile::remove(path);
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
