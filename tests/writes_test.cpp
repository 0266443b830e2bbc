// Every write of the game where it cannot be done, as a user meets it: a full disk and one only for
// reading (small file systems of the test's own, which linux/tests/small_disks.sh mounts and names
// in TAVIRNA_FULL_DISK and TAVIRNA_READ_ONLY_DISK), a folder that is not there, a name too long and
// a link to nothing. Each writer fails in one Serbian line of its own words and leaves nothing
// behind: no file, no half of one, nothing where a link leads.
#include "app/editor.h"
#include "app/nighteditor.h"
#include "app/results.h"
#include "commandline/commandline.h"
#include "files/writefile.h"
#include "player.h"
#include "qtservices/qttext.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <string_view>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QString ribar = QStringLiteral(TAVIRNA_EXAMPLES "/ribar/ribar.tavirna");

// What the command line wrote on standard error, as a console window would show it.
QString toldOnError;

bool toError(app::Stream stream, const QString& text)
{
    if (stream == app::Stream::Error)
        toldOnError += text;
    return true;
}

QString commandLineTold(const std::function<int(const commandline::Console&)>& command)
{
    toldOnError.clear();
    app::Host host;
    host.toConsole = toError;
    if (command(commandline::Console(host)) != 1)
        return QStringLiteral("(status 0)");
    return toldOnError.endsWith(u'\n') ? toldOnError.chopped(1) : toldOnError + QStringLiteral("(no line's end)");
}

// What a window told in its message box while it did what.
QString windowTold(const std::function<bool()>& write)
{
    QString told;
    const ModalAnswer<QMessageBox> message([&](QMessageBox& box) {
        told = box.text();
        box.accept();
    });
    if (write())
        return QStringLiteral("(written)");
    return told;
}

// Every name in a folder, hidden ones and links included, to see that nothing was left there.
QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class WritesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void refusedInItsOwnWordsLeavingNothing_data();
    void refusedInItsOwnWordsLeavingNothing();
    void permissionsAreTheUsersOwn_data();
    void permissionsAreTheUsersOwn();

private:
    QTemporaryDir folder;
    QString bundle;
    QString table;
};

void WritesTest::initTestCase()
{
    QVERIFY(folder.isValid());
    bundle = folder.filePath(QStringLiteral("ribar.tavirna-paket"));
    QCOMPARE(commandline::packRound(ribar, bundle), 0);
    // A table of one round, for --import.
    QVERIFY(QFile::copy(QFileInfo(ribar).absolutePath() + QStringLiteral("/ribar.jpg"), folder.filePath(QStringLiteral("ribar.jpg"))));
    table = folder.filePath(QStringLiteral("runde.csv"));
    QFile csv(table);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("ribar.jpg;Ko je to?;Cika Djura;Pitanje 1;stap;Pitanje 2;Dunav;Pitanje 3;som\r\n");
}

void WritesTest::refusedInItsOwnWordsLeavingNothing_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("words");
    const QString full = qEnvironmentVariable("TAVIRNA_FULL_DISK");
    const QString readOnly = qEnvironmentVariable("TAVIRNA_READ_ONLY_DISK");
    const QString bundleName = QStringLiteral("/ribar.tavirna-paket");
    const struct {
        const char* name;
        QString disk; // where --unpack writes too, the disk's own folder; none where the place is no disk
        QString path;
        const char* words;
    } places[] = {
        { "a full disk", full, full + bundleName, "na disku nema dovoljno mesta" },
        { "a disk only for reading", readOnly, readOnly + bundleName, "disk je samo za citanje" },
        { "a folder that is not there", {}, folder.filePath(QStringLiteral("nema")) + bundleName, "folder ne postoji" },
        { "a name too long", {}, folder.filePath(QString(300, u'x')), "ime je predugacko" },
#ifdef Q_OS_UNIX // Windows' shortcuts, which QFile::link makes there, are files of their own
        { "a link to nothing", {}, folder.filePath(QStringLiteral("precica")),
            "to ime je precica (link) do drugog mesta; izaberite drugo ime" },
#endif
    };
    for (const auto& place : places) {
        if (place.path.startsWith(bundleName))
            continue; // no small disks here: linux/tests/small_disks.sh gives them
        for (const char* writer : { "--pack", "the editor's save", "the night editor's save", "the results' save", "the results' workbook through the dialog" }) {
            // The dialog itself refuses a name too long for its folder, before anything is written,
            // and adds its suffix to a name without one: the link's name is not the file's.
            if (std::string_view(writer).ends_with("dialog") && QFileInfo(place.path).suffix().isEmpty())
                continue;
            QTest::addRow("%s on %s", writer, place.name)
                << QString::fromLatin1(writer) << place.path << QString::fromLatin1(place.words);
        }
        if (!place.disk.isEmpty()) {
            QTest::addRow("--unpack on %s", place.name)
                << QStringLiteral("--unpack") << place.disk << QString::fromLatin1(place.words);
            QTest::addRow("--import on %s", place.name)
                << QStringLiteral("--import") << place.disk << QString::fromLatin1(place.words);
        }
    }
    // The folders that --unpack and --import made for what they could not write go again.
    if (!full.isEmpty()) {
        QTest::newRow("--unpack into new folders on a full disk")
            << QStringLiteral("--unpack") << full + QStringLiteral("/nova/runda") << QStringLiteral("na disku nema dovoljno mesta");
        QTest::newRow("--import into new folders on a full disk")
            << QStringLiteral("--import") << full + QStringLiteral("/novi/kviz") << QStringLiteral("na disku nema dovoljno mesta");
    }
}

void WritesTest::refusedInItsOwnWordsLeavingNothing()
{
    QFETCH(QString, writer);
    QFETCH(QString, place);
    QFETCH(QString, words);
#ifdef Q_OS_UNIX
    const QString link = folder.filePath(QStringLiteral("precica"));
    QFile::remove(link);
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("nikuda/meta")), link));
#endif
    QString around = writer == u"--unpack" || writer == u"--import" ? place : QFileInfo(place).absolutePath();
    while (!QFileInfo::exists(around))
        around = QFileInfo(around).absolutePath();
    const QStringList before = everythingIn(around);

    QString told;
    if (writer == u"--pack") {
        told = commandLineTold([&](const commandline::Console& console) { return commandline::packRound(ribar, place, console); });
        QCOMPARE(told, qtservices::oneLine(place) + QStringLiteral(": ") + words);
    } else if (writer == u"--unpack") {
        told = commandLineTold([&](const commandline::Console& console) { return commandline::unpackBundle(bundle, place, console); });
        QCOMPARE(told, qtservices::oneLine(place + QStringLiteral("/ribar.jpg")) + QStringLiteral(": ") + words);
    } else if (writer == u"--import") {
        told = commandLineTold([&](const commandline::Console& console) { return commandline::importTable(table, place, console); });
        QCOMPARE(told, qtservices::oneLine(place + QStringLiteral("/01-ribar.tavirna-paket")) + QStringLiteral(": ") + words + u'\n'
                + qtservices::oneLine(table) + QStringLiteral(": tabela nije uvezena; nista nije zapisano"));
    } else if (writer == u"the editor's save") {
        app::Editor editor;
        QVERIFY(editor.open(ribar));
        told = windowTold([&] { return editor.saveTo(place); });
        QCOMPARE(told, QStringLiteral("Runda ne moze da se sacuva.\n\n") + qtservices::oneLine(place) + QStringLiteral(": ") + words);
    } else if (writer == u"the results' workbook through the dialog") {
        app::Results results(QStringLiteral("Petak"), { u"Orlovi", u"Sove" }, app::saveWithDialog);
        results.showResults(1, { { { 0, 0 }, 85, {} }, { { 0, 1 }, 50, {} } });
        told = windowTold([&] {
            saveThroughFileDialog(results.findChild<QPushButton*>(QStringLiteral("saveResults")), place,
                QStringLiteral("Tabela (*.xlsx)"));
            return results.isSaved();
        });
        QCOMPARE(told, QStringLiteral("Tabela ne moze da se sacuva: ") + words);
    } else if (writer == u"the night editor's save") {
        app::NightEditor editor;
        QVERIFY(editor.addRounds({ ribar, bundle }));
        told = windowTold([&] { return editor.saveTo(place); });
        QCOMPARE(told, QStringLiteral("Kviz ne moze da se sacuva.\n\n") + qtservices::oneLine(place) + QStringLiteral(": ") + words);
    } else {
        static QString target;
        target = place;
        app::Results results(QStringLiteral("Petak"), { u"Orlovi", u"Sove" },
            [](QWidget&, const app::FileToSave& file) {
                const QString error = files::writeWhole(target, file.forms.front().bytes, files::Existing::Replace);
                return app::Saved { error.isEmpty() ? app::Saved::Written : app::Saved::Failed, error };
            });
        results.showResults(1, { { { 0, 0 }, 85, {} }, { { 0, 1 }, 50, {} } });
        told = windowTold([&] {
            results.findChild<QPushButton*>(QStringLiteral("saveResults"))->click();
            return false;
        });
        QCOMPARE(told, QStringLiteral("Tabela ne moze da se sacuva: ") + words);
    }
    QCOMPARE(everythingIn(around), before);
    QVERIFY2(!QFileInfo::exists(folder.filePath(QStringLiteral("nikuda"))), "written through the link");
}


// A new file gets what the user's umask leaves of 0666, as any program's does; a file replaced keeps
// its own permissions.
void WritesTest::permissionsAreTheUsersOwn_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("before"); // 0: no file there
    QTest::addColumn<int>("after");
    QTest::newRow("new, a usual umask") << 022 << 0 << 0644;
    QTest::newRow("new, a private umask") << 077 << 0 << 0600;
    QTest::newRow("replaced, its own kept") << 022 << 0640 << 0640;
    QTest::newRow("replaced, wider than the umask") << 077 << 0664 << 0664;
}

void WritesTest::permissionsAreTheUsersOwn()
{
#ifndef Q_OS_UNIX
    QSKIP("the permissions of a Unix file");
#else
    QFETCH(int, umask);
    QFETCH(int, before);
    QFETCH(int, after);
    const QString path = folder.filePath(QString::fromUtf8(QTest::currentDataTag()).remove(u',').replace(u' ', u'-') + QStringLiteral(".csv"));
    if (before) {
        QCOMPARE(files::writeWhole(path, "staro", files::Existing::Refuse), QString());
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(before)) == 0);
    }
    const mode_t usual = ::umask(mode_t(umask));
    const QString error = files::writeWhole(path, "novo", files::Existing::Replace);
    ::umask(usual);
    QCOMPARE(error, QString());
    struct stat written {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &written) == 0);
    QCOMPARE(int(written.st_mode & 07777), after);
#endif
}

QTEST_MAIN(WritesTest)
#include "writes_test.moc"
