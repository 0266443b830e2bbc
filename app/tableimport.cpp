/*
 * Turns a CSV table into a night on disk and reports the outcome in one message box.
 * askToImportTable collects the two paths through dialogs and hands them to importTable, which
 * leaves the work to files::importTable and words its result. Cancelling either dialog returns
 * false before anything is imported.
 */
#include "app/tableimport.h"

#include "app/host.h"
#include "files/night.h"
#include "files/table.h"
#include "qtservices/qttext.h"
#include "rules/text.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace app {

namespace {

const QString title = QStringLiteral("Uvezi tabelu");

} // namespace

bool importTable(QWidget& parent, const QString& table, const QString& night)
{
    const auto imported = files::importTable(table, night, files::Existing::Replace);
    if (const auto* lines = std::get_if<QStringList>(&imported)) {
        // The table is named once, above its faults, each of which would name it again.
        const QString ownLine = qtservices::oneLine(table) + QStringLiteral(": ");
        QStringList faults;
        for (const QString& line : *lines)
            faults << (line.startsWith(ownLine) ? line.mid(ownLine.size()) : line);
        // The faults are appended after arg() has run, so a percent sign in one of them is shown
        // as it is.
        QMessageBox::warning(&parent, title,
            QStringLiteral("Tabela %1 nije uvezena; nista nije zapisano.\n\n")
                    .arg(qtservices::oneLine(QFileInfo(table).fileName()))
                + faults.join(u'\n'));
        return false;
    }
    const auto& made = std::get<files::ImportedTable>(imported);
    // Both values go into a single arg() call: a path that itself contains %1 or %2 is not
    // substituted again.
    QMessageBox::information(&parent, title,
        QStringLiteral("Kviz je napravljen iz tabele: %1.\nRunde su sacuvane u folderu kviza.\n\n%2")
            .arg(QString::fromStdString(
                     rules::counted(made.rounds.size(), "runda", "runde", "rundi")),
                qtservices::oneLine(made.night)));
    return true;
}

bool askToImportTable(QWidget& parent)
{
    const QString table = QFileDialog::getOpenFileName(
        &parent, QStringLiteral("Uvezi tabelu rundi"), QString(), QStringLiteral("Tabele (*.csv)"));
    if (table.isEmpty())
        return false;
    const QString suffix = u'.' + QString::fromUtf16(files::nightSuffix);
    // completeBaseName drops only the last suffix, so a table maj.prvi.csv suggests maj.prvi
    // followed by the night's suffix.
    const std::optional<SaveTo> to = askWhereToSave(parent,
        { QStringLiteral("Sacuvaj kviz"), QFileInfo(table).completeBaseName() + suffix,
            { { QStringLiteral("Kviz (*%1)").arg(suffix), suffix, {}, {}, {} } } });
    if (!to)
        return false;
    const QString& night = to->path;
    // A name typed with another suffix is still a night's.
    return importTable(parent, table, files::isNight(night) ? night : night + suffix);
}

} // namespace app
