// Qt's own dialogs as the game opens them after its start-up, in its Serbian: the file dialog's
// labels, buttons and columns (Qt's own dialog, as on a desktop without a platform theme), its
// question before it replaces a file, the standard buttons, and a text field's menu. Each is
// read off the widgets that the player sees.
#include "app/host.h"
#include "app/nighteditor.h"
#include "app/start.h"
#include "player.h"
#include "qtservices/qtservices.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// What each visible widget of type W in a dialog shows, sorted.
template <typename W> QStringList shown(const QWidget& dialog, const std::function<QString(const W&)>& text)
{
    // The order in which findChildren() returns widgets is not the order on screen, so the texts
    // are gathered first and sorted afterwards.
    QStringList texts;
    // The search goes down through nested widgets as well, so a button inside a button box counts
    // as the dialog's.
    for (const W* widget : dialog.findChildren<W*>()) {
        // A dialog also holds widgets that it keeps hidden. isVisible() leaves out those, and any
        // widget whose parent is hidden.
        if (widget->isVisible())
            texts << text(*widget);
    }
    // Expected lists must be written in this same order, which goes by character code: "&Sacuvaj"
    // comes before "Otkazi" because & sorts before the letters.
    texts.sort();
    return texts;
}

// One kind of file is offered. Its title is what the tests expect on the file dialog and on the
// replace question, and its suffix is what turns a typed "rezultati" into "rezultati.csv".
const app::FileToSave results { QStringLiteral("Sacuvaj rezultate"), QStringLiteral("kviz-rezultati.csv"),
    { { QStringLiteral("Tabela (*.csv)"), QStringLiteral(".csv"), "text/csv", "Tim;Poeni\n", {} } } };

// The path chosen in the dialog, or none.
QString chosenPath(QWidget& window)
{
    // A rejected dialog gives no value. The default SaveTo then stands in, and its path compares
    // equal to QString(), which is how the tests tell that nothing was chosen.
    return app::askWhereToSave(window, results).value_or(app::SaveTo {}).path;
}

} // namespace

// The tests set up the answer to a dialog first and then make the call that blocks until that
// dialog closes, so the checks run inside the dialog's own event loop. What an answer collects is
// compared after the call returns. The application is set up once, while each test and each data
// row gets a fresh parent window.
class QtDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first init(), when QTEST_MAIN has already made the
    // application object. The texts checked below depend on this set-up.
    void initTestCase() { app::setUpApplication(app::platformHost()); }
    void init()
    {
        // init() runs before each data row too, so no row inherits a window from the one before.
        window = std::make_unique<QWidget>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Runs after a failed test as well, and takes along any child widget still parented to the
    // window.
    void cleanup() { window.reset(); }

    void fileDialogIsSerbian();
    void replaceQuestionIsSerbian_data();
    void replaceQuestionIsSerbian();
    void standardButtonsAreSerbian_data();
    void standardButtonsAreSerbian();
    void spinBoxMenuIsSerbian();
    void textFieldMenuIsSerbian_data();
    void textFieldMenuIsSerbian();

private:
    std::unique_ptr<QWidget> window;
};

void QtDialogsTest::fileDialogIsSerbian()
{
    // This must exist before chosenPath() blocks. A failed QCOMPARE in the lambda returns from the
    // lambda alone; the dialog is then still open, and ModalAnswer rejects it so that the call
    // below can return.
    const ModalAnswer<QFileDialog> answer([](QFileDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Sacuvaj rezultate"));
        QCOMPARE(shown<QLabel>(dialog, &QLabel::text),
            (QStringList { QStringLiteral("&Ime datoteke:"), QStringLiteral("Trazi u:"),
                QStringLiteral("Vrsta datoteka:") }));
        QCOMPARE(shown<QPushButton>(dialog, &QPushButton::text),
            (QStringList { QStringLiteral("&Sacuvaj"), QStringLiteral("Otkazi") }));
        // buttonNamed() returns a QAbstractButton, which has no isDefault(), so the push button's
        // state is read through its property.
        QVERIFY(buttonNamed(dialog, QStringLiteral("&Sacuvaj"))->property("default").toBool());
        // These buttons show icons, so their words are in the tool tips.
        QCOMPARE(shown<QToolButton>(dialog, &QToolButton::toolTip),
            (QStringList { QStringLiteral("Detalji"), QStringLiteral("Folder iznad"), QStringLiteral("Napravi novi folder"),
                QStringLiteral("Napred"), QStringLiteral("Nazad"), QStringLiteral("Spisak") }));
        // What a screen reader calls the places and the files; the places begin with the whole
        // computer.
        QStringList views;
        QAbstractItemView* places = nullptr;
        for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
            // A header is itself an item view, so the columns' header would otherwise be counted
            // beside the two views expected here.
            if (!view->isVisible() || qobject_cast<QHeaderView*>(view))
                continue;
            views << view->accessibleName();
            // The places are remembered by their name, for the look at their first row below.
            if (view->accessibleName() == QStringLiteral("Bocna traka"))
                places = view;
        }
        views.sort();
        QCOMPARE(views, (QStringList { QStringLiteral("Bocna traka"), QStringLiteral("Datoteke") }));
        // places is set here: had no view carried the name, the comparison above would have failed
        // and left the lambda.
        QCOMPARE(places->model()->index(0, 0).data().toString(), QStringLiteral("Racunar"));

        // The columns, once the player asks for the details.
        for (QToolButton* button : dialog.findChildren<QToolButton*>()) {
            if (button->toolTip() == QStringLiteral("Detalji"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        // The visibility check proves that the click above really switched the view; headers read
        // from a hidden tree would not show that.
        auto* details = dialog.findChild<QTreeView*>();
        QVERIFY(details && details->isVisible());
        QStringList columns;
        // The count comes from the header, so a column more or less than the four expected fails
        // the comparison.
        for (int column = 0; column < details->header()->count(); ++column)
            columns << details->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(columns,
            (QStringList { QStringLiteral("Ime"), QStringLiteral("Velicina"), QStringLiteral("Vrsta"),
                QStringLiteral("Izmenjeno") }));
        // Closes the dialog without a choice, so that the path compared below is empty.
        dialog.reject();
    });
    QCOMPARE(chosenPath(*window), QString());
}

// Qt's dialog asks before it replaces a file that exists: Yes saves over it, No goes back to the
// dialog.
void QtDialogsTest::replaceQuestionIsSerbian_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    // The typed name already exists in the folder. Yes returns its path and closes the file
    // dialog; No returns no path and leaves the dialog open.
    QTest::newRow("Da") << QStringLiteral("rezultati.csv") << QStringLiteral("&Da") << true;
    QTest::newRow("Ne") << QStringLiteral("rezultati.csv") << QStringLiteral("&Ne") << false;
    // The name is the file's once its suffix is added, and asked about as the file's.
    QTest::newRow("Ne, typed without its suffix") << QStringLiteral("rezultati") << QStringLiteral("&Ne") << false;
    // "rezultati" is typed, yet the path expected back is that of "rezultati.csv".
    QTest::newRow("Da, typed without its suffix") << QStringLiteral("rezultati") << QStringLiteral("&Da") << true;
}

void QtDialogsTest::replaceQuestionIsSerbian()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    // The folder and its contents are removed when this goes out of scope, so each row starts with
    // a new one.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("rezultati.csv"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file stays empty, as its existence is enough to raise the question.
    file.close();

    // Set inside the answer, because after chosenPath() returns the dialog is closed in every row.
    bool stayed = false;
    const ModalAnswer<QFileDialog> chosen([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(folder.filePath(typed));
        // The second answer waits inside the first. It must be set up before Return is pressed,
        // since that key press does not come back until the question has been closed. If no
        // question opens, its destructor fails the test.
        const ModalAnswer<QMessageBox> question([&](QMessageBox& box) {
            QCOMPARE(box.windowTitle(), QStringLiteral("Sacuvaj rezultate"));
            // The file's name stands here with its suffix in all four rows, also where it was
            // typed without.
            QCOMPARE(box.text(), QStringLiteral("Datoteka rezultati.csv vec postoji.\nDa li zelite da je zamenite?"));
            QCOMPARE(shown<QPushButton>(box, &QPushButton::text), (QStringList { QStringLiteral("&Da"), QStringLiteral("&Ne") }));
            // No is the default, so a hasty Return does not replace the file.
            QCOMPARE(box.defaultButton(), box.button(QMessageBox::No));
            QTest::mouseClick(buttonNamed(box, answer), Qt::LeftButton);
        });
        QTest::keyClick(name, Qt::Key_Return);
        // The question is closed by now. After No the file dialog is still open, and it must be
        // rejected here to let the outer call end.
        stayed = dialog.isVisible();
        if (stayed)
            dialog.reject();
    });
    // This line runs the dialogs, so it must come before the check of stayed.
    QCOMPARE(chosenPath(*window), replaced ? existing : QString());
    QCOMPARE(stayed, !replaced);
}

// The same in a message box and a dialog's row of buttons, as Qt's input dialog has.
void QtDialogsTest::standardButtonsAreSerbian_data()
{
    QTest::addColumn<QDialogButtonBox::StandardButton>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("OK") << QDialogButtonBox::Ok << QStringLiteral("U redu");
    QTest::newRow("Save") << QDialogButtonBox::Save << QStringLiteral("Sacuvaj");
    QTest::newRow("Discard") << QDialogButtonBox::Discard << QStringLiteral("Odbaci");
    QTest::newRow("Cancel") << QDialogButtonBox::Cancel << QStringLiteral("Otkazi");
    QTest::newRow("Yes") << QDialogButtonBox::Yes << QStringLiteral("&Da");
    QTest::newRow("No") << QDialogButtonBox::No << QStringLiteral("&Ne");
}

void QtDialogsTest::standardButtonsAreSerbian()
{
    QFETCH(QDialogButtonBox::StandardButton, button);
    QFETCH(QString, text);
    // Qt gives the same button the same value in both enums, so one column serves both kinds of
    // box.
    const auto asked = static_cast<QMessageBox::StandardButton>(button);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tavirna melskost"), QStringLiteral("Sacuvati rundu?"),
        asked, window.get());
    // show() does not block as exec() would, so no ModalAnswer is needed. The box must be visible
    // for shown() to count its button.
    box.show();
    QCOMPARE(shown<QPushButton>(box, &QPushButton::text), QStringList { text });
    QCOMPARE(box.button(asked)->text(), text);
    box.hide();

    // This row is never shown, so its text is read straight from the button and not through
    // shown().
    QDialogButtonBox row(button, window.get());
    QCOMPARE(row.button(button)->text(), text);
}

// The menu of the field that the player types into: the game's prompt, and the teams' names.
void QtDialogsTest::textFieldMenuIsSerbian_data()
{
    QTest::addColumn<bool>("teams");
    QTest::newRow("prompt") << false;
    QTest::newRow("teams") << true;
}

void QtDialogsTest::textFieldMenuIsSerbian()
{
    QFETCH(bool, teams);
    QStringList items;
    const ModalAnswer<QInputDialog> answer([&](QInputDialog& dialog) {
        // createStandardContextMenu() leaves the menu to its caller, hence the unique_ptr. The
        // menu is read without being opened.
        std::unique_ptr<QMenu> menu;
        // A dialog may hold an editor that it does not show, so the visible one decides whose menu
        // is read.
        if (auto* lines = dialog.findChild<QPlainTextEdit*>(); lines && lines->isVisible())
            menu.reset(lines->createStandardContextMenu());
        else if (auto* line = dialog.findChild<QLineEdit*>(); line && line->isVisible())
            menu.reset(line->createStandardContextMenu());
        QVERIFY(menu);
        for (const QAction* action : menu->actions()) {
            // An action's text may carry its shortcut after a tab: "&Opozovi" followed by a tab
            // and "Ctrl+Z" is cut to "&Opozovi".
            if (!action->isSeparator())
                items << action->text().section(u'\t', 0, 0);
        }
        dialog.reject();
    });
    // Both calls block until the answer above rejects their dialog. What they return does not
    // matter here, as items is already filled.
    if (teams) {
        app::askTeamsInDialog(window.get(), {});
    }
    else {
        qtservices::QtServices services(window.get());
        services.prompt(u"Na slici je?", u"Tavirna melskost");
    }
    // "Izaberi sve" has no & here, while the spin box's menu below has one; the two come as
    // different texts.
    QCOMPARE(items,
        (QStringList { QStringLiteral("&Opozovi"), QStringLiteral("&Ponovi"), QStringLiteral("Ise&ci"),
            QStringLiteral("&Kopiraj"), QStringLiteral("&Nalepi"), QStringLiteral("Obrisi"),
            QStringLiteral("Izaberi sve") }));
}

// The menu of a number's field, the night editor's turn time: the field's own, and its steps.
void QtDialogsTest::spinBoxMenuIsSerbian()
{
    app::NightEditor editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* seconds = editor.findChild<QSpinBox*>(QStringLiteral("turnSeconds"));
    QVERIFY(seconds);
    QStringList items;
    // ModalAnswer looks for modal dialogs and a menu is a popup, so the test polls for it with a
    // timer of its own.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    items << action->text().section(u'\t', 0, 0);
            }
            // Closing the menu ends its event loop and lets sendEvent() below return.
            menu->close();
        }
    });
    poll.start(std::chrono::milliseconds(10));
    QContextMenuEvent event(QContextMenuEvent::Mouse, seconds->rect().center(), seconds->mapToGlobal(seconds->rect().center()));
    // The spin box builds and runs its menu while it handles this event, so the timer must already
    // be running. Once the call returns, items is complete.
    QApplication::sendEvent(seconds, &event);
    QCOMPARE(items,
        (QStringList { QStringLiteral("&Opozovi"), QStringLiteral("&Ponovi"), QStringLiteral("Ise&ci"),
            QStringLiteral("&Kopiraj"), QStringLiteral("&Nalepi"), QStringLiteral("Obrisi"),
            QStringLiteral("&Izaberi sve"), QStringLiteral("Po&vecaj"), QStringLiteral("S&manji") }));
}

// The moc file is included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(QtDialogsTest)
#include "qtdialogs_test.moc"
