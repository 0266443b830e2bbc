/*
 * Builds and edits a quiz night: its rounds in playing order, its teams and its rules of play,
 * saved together as one file. The widgets themselves hold the night, and each list item carries
 * its round whole, as bundle bytes under Qt::UserRole, so saving never goes back to the files the
 * rounds came from. Edits lead to check(), which asks problem() whether the night can be saved and
 * compares shown() with saved_ to mark the window as changed. Opening and saving take saved_ anew,
 * and mayLeaveChanges() stands before whatever would replace or close a changed night.
 */
#include "app/nighteditor.h"

#include "app/editor.h"
#include "app/start.h"
#include "files/bundle.h"
#include "files/night.h"
#include "files/nightbundle.h"
#include "files/round.h"
#include "files/writefile.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/quiz.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <variant>

namespace app {

namespace {

const QString title = QStringLiteral("Napravi kviz");

// A round as the night holds it, in one file, whatever it was opened from.
QByteArray bundleOf(const files::OpenedRound& round)
{
    // The round's text names its photograph, and that name must be the entry's that makeBundle
    // stores the bytes under, so the same name goes to both, whatever the photograph was called
    // where the round was opened. addRounds takes an empty result as a bundle that could not be
    // made.
    rules::RoundFile::Texts texts = round.file->texts();
    const QString photo = files::bundlePhotoName(round.photo.format);
    texts.photo = photo.toStdString();
    return files::makeBundle(
        QByteArray::fromStdString(rules::roundText(texts)), photo, round.photo.bytes);
}

// The name that a round of a night is shown by: its file's, less the number that a night in one
// file puts before it.
QString nameOf(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    for (const QString& suffix :
        { QString::fromUtf8(files::bundleExtension), QStringLiteral(".tavirna") }) {
        // At most one suffix comes off, in either case of letters: "Reka.TAVIRNA" is shown as
        // "Reka".
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            name.chop(suffix.size());
            break;
        }
    }
    // Only a path that leads into a night in one file loses its leading number: there "3 Reka"
    // becomes "Reka", while a round in a file of its own called "2024 leto" keeps the whole name.
    if (path.contains(QString::fromUtf8(files::nightBundleExtension) + u'/'))
        name.remove(QRegularExpression(QStringLiteral("^[0-9]+ ?")));
    // A name that was nothing but a number or a suffix is empty by now, and would leave a blank
    // row in the list.
    return name.isEmpty() ? QStringLiteral("runda") : name;
}

// Reads a name from each line, trimmed, and skips blank lines, so "Sove\n\n Lavovi " gives two
// teams. linesOf turns them back into text; the two in turn give the form in which shown()
// compares teams.
std::vector<std::u16string> teamsOf(const QString& text)
{
    std::vector<std::u16string> teams;
    for (const QString& line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            teams.push_back(qtservices::toText(line.trimmed()));
    }
    return teams;
}

QString linesOf(const std::vector<std::u16string>& teams)
{
    QStringList lines;
    for (const std::u16string& team : teams)
        lines << qtservices::toQString(team);
    return lines.join(u'\n');
}

} // namespace

NightEditor::NightEditor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NightEditor"));
    setAcceptDrops(true);
    auto* grid = new QGridLayout(this);

    auto* roundsCaption = new QLabel(QStringLiteral("&Runde, redom kojim se igraju:"), this);
    rounds_ = new QListWidget(this);
    rounds_->setObjectName(QStringLiteral("rounds"));
    rounds_->setAccessibleName(QStringLiteral("Runde kviza"));
    roundsCaption->setBuddy(rounds_);
    grid->addWidget(roundsCaption, 0, 0, 1, 2);
    grid->addWidget(rounds_, 1, 0);

    auto* roundButtons = new QVBoxLayout;
    // Makes one button of the column beside the list. The order of the calls below is the order
    // from top to bottom, and the tab order too.
    const auto button = [&](const char* caption, const char* name) {
        auto* made = new QPushButton(QString::fromUtf8(caption), this);
        made->setObjectName(QString::fromUtf8(name));
        roundButtons->addWidget(made);
        return made;
    };
    QPushButton* add = button("Dod&aj runde...", "addRounds");
    QPushButton* make = button("&Nova runda...", "newRound");
    up_ = button("Na&gore", "up");
    down_ = button("Na&dole", "down");
    remove_ = button("&Ukloni", "remove");
    roundButtons->addStretch();
    grid->addLayout(roundButtons, 1, 1);

    auto* teamsCaption = new QLabel(
        QStringLiteral("&Timovi (jedan u redu; bez njih se upisuju na pocetku):"), this);
    teams_ = new QPlainTextEdit(this);
    teams_->setObjectName(QStringLiteral("teams"));
    // Without this Tab would type a tab character into a team's name, and the keyboard could not
    // leave the field by it.
    teams_->setTabChangesFocus(true);
    teams_->setFixedHeight(teams_->fontMetrics().lineSpacing() * 5);
    teamsCaption->setBuddy(teams_);
    grid->addWidget(teamsCaption, 2, 0, 1, 2);
    grid->addWidget(teams_, 3, 0, 1, 2);

    everyTeam_ = new QCheckBox(QStringLiteral("&Svaki tim igra svaku rundu"), this);
    everyTeam_->setObjectName(QStringLiteral("everyTeamEveryRound"));
    wrongGuess_ = new QCheckBox(QStringLiteral("&Pogresan pogodak skida sledeci pokrivac"), this);
    wrongGuess_->setObjectName(QStringLiteral("wrongGuessCostsACover"));
    grid->addWidget(everyTeam_, 4, 0, 1, 2);
    grid->addWidget(wrongGuess_, 5, 0, 1, 2);
    auto* secondsRow = new QHBoxLayout;
    auto* secondsCaption = new QLabel(QStringLiteral("&Vreme za potez:"), this);
    seconds_ = new QSpinBox(this);
    seconds_->setObjectName(QStringLiteral("turnSeconds"));
    // The text for no limit is shown at the range's minimum, so the minimum has to stay 0, the
    // value that is saved for a night without a time limit.
    seconds_->setRange(0, rules::maxTurnSeconds);
    seconds_->setSuffix(QStringLiteral(" s"));
    seconds_->setSpecialValueText(QStringLiteral("bez ogranicenja"));
    secondsCaption->setBuddy(seconds_);
    secondsRow->addWidget(secondsCaption);
    secondsRow->addWidget(seconds_);
    secondsRow->addStretch();
    grid->addLayout(secondsRow, 6, 0, 1, 2);

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setWordWrap(true);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    grid->addWidget(problem_, 7, 0, 1, 2);
    grid->addWidget(status_, 8, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto* openButton = new QPushButton(QStringLiteral("&Otvori..."), this);
    openButton->setObjectName(QStringLiteral("openButton"));
    openButton->setShortcut(QKeySequence::Open);
    saveButton_ = new QPushButton(QStringLiteral("Sa&cuvaj..."), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveButton_->setShortcut(QKeySequence::Save);
    buttons->addWidget(openButton);
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    grid->addLayout(buttons, 9, 0, 1, 2);

    connect(add, &QPushButton::clicked, this, &NightEditor::askToAdd);
    connect(make, &QPushButton::clicked, this, &NightEditor::makeRound);
    connect(up_, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { move(1); });
    connect(remove_, &QPushButton::clicked, this, &NightEditor::removeRound);
    connect(openButton, &QPushButton::clicked, this, &NightEditor::askToOpen);
    connect(saveButton_, &QPushButton::clicked, this, &NightEditor::askToSave);
    // Connected only now that every widget is made, as check() reads nearly all of them. From here
    // on, filling the list or a field from code runs check() as well, also halfway through open().
    connect(rounds_, &QListWidget::currentRowChanged, this, &NightEditor::check);
    connect(teams_, &QPlainTextEdit::textChanged, this, &NightEditor::check);
    connect(everyTeam_, &QCheckBox::toggled, this, &NightEditor::check);
    connect(wrongGuess_, &QCheckBox::toggled, this, &NightEditor::check);
    connect(seconds_, &QSpinBox::valueChanged, this, &NightEditor::check);
    // Taken before the first check(), so that the empty form counts as unchanged and closing it
    // asks nothing.
    saved_ = shown();
    showTitle();
    check();
    // At least 520 wide, with the height the layout asks for: a hint of 400 by 600 gives 520 by
    // 600.
    resize(sizeHint().expandedTo(QSize(520, 0)));
}

NightEditor::~NightEditor() = default;

Editor* NightEditor::roundEditor() const { return roundEditor_; }

// Gathers what decides whether there is anything to save. The teams go through teamsOf and
// linesOf, so that a blank line or a stray space is no change; a round moved down and up again is
// none either, as the lists compare equal. The path kept by takeRound and the tooltips are left
// out, since they are not saved.
NightEditor::Shown NightEditor::shown() const
{
    Shown shown;
    for (int i = 0; i < rounds_->count(); ++i) {
        shown.names << rounds_->item(i)->text();
        shown.rounds << rounds_->item(i)->data(Qt::UserRole).toByteArray();
    }
    shown.teams = linesOf(teamsOf(teams_->toPlainText()));
    shown.everyTeamEveryRound = everyTeam_->isChecked();
    shown.wrongGuessCostsACover = wrongGuess_->isChecked();
    shown.turnSeconds = seconds_->value();
    return shown;
}

// Gives the first thing that keeps the night from being saved, or an empty string where nothing
// does. check() shows it and sets the save button by it, and saveTo() refuses by it, so a new rule
// added here holds in both places.
QString NightEditor::problem() const
{
    const int rounds = rounds_->count();
    if (rounds == 0)
        return QStringLiteral("Dodajte bar jednu rundu");
    if (rounds > rules::maxNightRounds)
        return QStringLiteral("Kviz moze da ima najvise %1 rundi, a ima ih %2")
            .arg(rules::maxNightRounds)
            .arg(rounds);
    // Summed in 64 bits and compared in bytes, the limit being in megabytes. Only the rounds'
    // bundles are counted, not the night's own text.
    qint64 size = 0;
    for (int i = 0; i < rounds; ++i)
        size += rounds_->item(i)->data(Qt::UserRole).toByteArray().size();
    if (size > qint64(files::maxNightBundleSize) * 1024 * 1024)
        return QStringLiteral("Kviz je sa svim rundama veci od %1 MB")
            .arg(files::maxNightBundleSize);
    const std::vector<std::u16string> teams = teamsOf(teams_->toPlainText());
    // A night without teams may be saved, as they are then typed at its start; the rules on names
    // and turns need teams to judge by, so they are skipped.
    if (teams.empty())
        return {};
    // The teams are typed here as they are at a night's start, and so mended.
    if (const auto problem = rules::teamsProblem(teams))
        return QString::fromStdString(*problem);
    const auto order = everyTeam_->isChecked() ? rules::TurnOrder::EveryTeamEveryRound
                                               : rules::TurnOrder::RoundPerTeam;
    if (const auto problem
        = rules::turnsProblem(rounds, int(teams.size()), order, rules::TeamsFrom::Typed))
        return QString::fromStdString(*problem);
    return {};
}

// Brings everything that depends on the night's content into line with it: the problem told, the
// buttons and the mark of a changed window. It changes none of that content, so it may be called
// at any time and more than once.
void NightEditor::check()
{
    const QString problem = this->problem();
    problem_->setText(problem);
    saveButton_->setAccessibleDescription(problem);
    saveButton_->setEnabled(problem.isEmpty());
    // The row is -1 where no round is chosen, which turns all three buttons off. With three rounds
    // and the last chosen, at is 2: 2 + 1 < 3 fails, so it can go up but not down.
    const int at = rounds_->currentRow();
    up_->setEnabled(at > 0);
    down_->setEnabled(at >= 0 && at + 1 < rounds_->count());
    remove_->setEnabled(at >= 0);
    setWindowModified(shown() != saved_);
}

void NightEditor::showTitle()
{
    // Qt shows the "[*]" as an asterisk while the window is marked as modified, and as nothing
    // otherwise; setWindowModified in check() needs it in the title.
    setWindowTitle(
        (file_.isEmpty() ? QString() : QFileInfo(file_).fileName() + QStringLiteral(" - ")) + title
        + QStringLiteral("[*]"));
}

void NightEditor::addRound(const QString& name, const QString& guess, const QByteArray& bundle)
{
    // Made with the list as its parent, the item is already the last row. Its bundle is set before
    // it becomes the current one, because that change of row runs check(), which measures and
    // compares the bundles.
    auto* item = new QListWidgetItem(name, rounds_);
    item->setData(Qt::UserRole, bundle);
    // Which round it is, for a teacher who named two alike.
    item->setToolTip(guess);
    rounds_->setCurrentItem(item);
}

// Adds what it can: a path that fails is noted and the rest still go in, with all the refusals
// told in one message at the end. True only where none was refused, which takeRound relies on
// before it drops the old copy of a round.
bool NightEditor::addRounds(const QStringList& paths)
{
    QStringList refused;
    for (const QString& path : paths) {
        auto opened = files::openRound(path);
        if (const auto* error = std::get_if<QString>(&opened)) {
            refused << *error;
            continue;
        }
        const auto& round = std::get<files::OpenedRound>(opened);
        const QByteArray bundle = bundleOf(round);
        if (bundle.isEmpty())
            refused << qtservices::oneLine(path)
                    + QStringLiteral(": paket runde ne moze da se napravi");
        else
            addRound(nameOf(path), qtservices::toQString(round.file->texts().guessPrompt), bundle);
    }
    // The line may still say that the night was saved, which no longer describes what is shown.
    status_->clear();
    check();
    if (!refused.isEmpty())
        QMessageBox::warning(this, title,
            (refused.size() == 1 ? QStringLiteral("Ova runda ne moze da se doda.\n\n")
                                 : QStringLiteral("Ove runde ne mogu da se dodaju.\n\n"))
                + refused.join(u'\n'));
    return refused.isEmpty();
}

void NightEditor::takeRound(const QString& path)
{
    // The same round saved again in the editor of rounds is the one the night has, changed.
    const int count = rounds_->count();
    // Only rounds that came through this method carry their path, under Qt::UserRole + 1, and it
    // must match exactly. A round added from the dialog or by a drop has none, so saving its file
    // in the editor of rounds adds a further item.
    for (int i = 0; i < count; ++i) {
        if (rounds_->item(i)->data(Qt::UserRole + 1).toString() == path) {
            // The new copy is added at the end first, so that the old one stays if it cannot be
            // read. With three rounds and i = 1, adding makes four; taking row 1 out leaves three,
            // the new one is then row 2, and it goes back in at row 1.
            if (addRounds({ path })) {
                delete rounds_->takeItem(i);
                QListWidgetItem* changed = rounds_->takeItem(rounds_->count() - 1);
                // addRounds does not set the path; without it here, the next save of the same
                // round would not find this item.
                changed->setData(Qt::UserRole + 1, path);
                rounds_->insertItem(i, changed);
                rounds_->setCurrentRow(i);
                check();
            }
            return;
        }
    }
    addRounds({ path });
    // The count has grown only if the round was taken, and the old count is then the new item's
    // row.
    if (rounds_->count() > count)
        rounds_->item(count)->setData(Qt::UserRole + 1, path);
}

void NightEditor::move(int by)
{
    const int from = rounds_->currentRow();
    const int to = from + by;
    if (from < 0 || to < 0 || to >= rounds_->count())
        return;
    // takeItem hands the item over without deleting it, with its bundle and path still on it, and
    // insertItem gives it back to the list.
    QListWidgetItem* item = rounds_->takeItem(from);
    rounds_->insertItem(to, item);
    rounds_->setCurrentRow(to);
    status_->clear();
    check();
}

void NightEditor::removeRound()
{
    const int at = rounds_->currentRow();
    if (at < 0)
        return;
    // An item taken out no longer belongs to the list, so it has to be deleted here.
    delete rounds_->takeItem(at);
    // The round that moved up into the gap is chosen, or the new last one: after row 2 of three
    // goes, min(2, 1) chooses row 1. Where the only round goes, this gives -1, no choice.
    rounds_->setCurrentRow(std::min(at, rounds_->count() - 1));
    status_->clear();
    check();
}

bool NightEditor::open(const QString& path)
{
    auto opened = files::openNight(path);
    if (const auto* error = std::get_if<QString>(&opened)) {
        QMessageBox::warning(
            this, title, QStringLiteral("Kviz ne moze da se otvori.\n\n") + *error);
        return false;
    }
    // Asked only once the file has been read, so that a night that cannot be opened does not cost
    // the teacher a question, and before the first widget is changed, so that a refusal leaves all
    // as it was.
    if (!mayLeaveChanges())
        return false;
    const files::Night& night = std::get<files::Night>(opened);
    rounds_->clear();
    QStringList refused;
    for (const QString& round : night.rounds) {
        // A night may bring its own way to read its rounds, which goes before reading each as a
        // file. A round that fails is left out and told at the end, and the others are still
        // opened.
        auto read = night.open ? night.open(round) : files::openRound(round);
        if (const auto* error = std::get_if<QString>(&read))
            refused << *error;
        else {
            const auto& opened = std::get<files::OpenedRound>(read);
            addRound(nameOf(round), qtservices::toQString(opened.file->texts().guessPrompt),
                bundleOf(opened));
        }
    }
    teams_->setPlainText(linesOf(night.teams));
    everyTeam_->setChecked(night.order == rules::TurnOrder::EveryTeamEveryRound);
    wrongGuess_->setChecked(night.wrongGuess == rules::WrongGuess::CostsACover);
    seconds_->setValue(night.turnSeconds);
    // addRound leaves the last round chosen; an opened night starts at its first, or at none where
    // no round could be read.
    rounds_->setCurrentRow(rounds_->count() > 0 ? 0 : -1);
    // A night of separate files is saved anew as one, beside it.
    file_ = QFileInfo(path).suffix().compare(
                QStringView(files::nightBundleSuffix), Qt::CaseInsensitive)
            == 0
        ? path
        : QString();
    // Read back from the widgets, not from the file, once all of them are set: seconds that the
    // spin box brings into its range, or names that teamsOf trims, then do not count as the
    // teacher's changes.
    saved_ = shown();
    status_->clear();
    showTitle();
    check();
    if (!refused.isEmpty())
        QMessageBox::warning(this, title,
            QStringLiteral("Ove runde kviza ne mogu da se otvore i izostavljene su.\n\n")
                + refused.join(u'\n'));
    return true;
}

bool NightEditor::saveTo(const QString& path)
{
    // Asked again here, so that the rules hold for every caller, whatever the state of the save
    // button.
    QString error = problem();
    if (error.isEmpty()) {
        rules::NightFile night;
        std::vector<files::ZipEntryRead> rounds;
        for (int i = 0; i < rounds_->count(); ++i) {
            // One name, numbered from 1 by the round's place, goes both into the night's text and
            // onto the bundle's entry. The two must agree, as the text refers to its rounds by
            // these names.
            const QString name = files::nightBundleRoundName(i + 1, rounds_->item(i)->text());
            night.rounds.push_back(name.toStdString());
            rounds.push_back({ name.toUtf8(), rounds_->item(i)->data(Qt::UserRole).toByteArray() });
        }
        night.teams = teamsOf(teams_->toPlainText());
        night.order = everyTeam_->isChecked() ? rules::TurnOrder::EveryTeamEveryRound
                                              : rules::TurnOrder::RoundPerTeam;
        night.wrongGuess
            = wrongGuess_->isChecked() ? rules::WrongGuess::CostsACover : rules::WrongGuess::Free;
        night.turnSeconds = seconds_->value();
        const QByteArray bundle
            = files::makeNightBundle(QByteArray::fromStdString(rules::nightText(night)), rounds);
        // writeWhole gives an empty string on success, so error stays empty only where the bundle
        // was both made and written.
        error = bundle.isEmpty() ? QStringLiteral("paket kviza ne moze da se napravi")
                                 : files::writeWhole(path, bundle, files::Existing::Replace);
    }
    if (!error.isEmpty()) {
        QMessageBox::warning(this, title,
            QStringLiteral("Kviz ne moze da se sacuva.\n\n") + qtservices::oneLine(path)
                + QStringLiteral(": ") + error);
        return false;
    }
    // Reached only after the file is written: a failed save keeps the old file name, and the
    // changes stay marked as unsaved.
    file_ = path;
    saved_ = shown();
    status_->setText(QStringLiteral("Kviz je sacuvan: %1").arg(QFileInfo(path).fileName()));
    showTitle();
    check();
    return true;
}

// True where the editor may set what it shows aside: nothing changed, the changes saved, or the
// teacher lets them go. A save that is cancelled or fails keeps them, as a cancel does.
bool NightEditor::mayLeaveChanges()
{
    // Nothing is asked where nothing changed. The button's state stands for problem() being empty,
    // as check() keeps it so, and a night that cannot be saved is thus not offered for saving.
    return shown() == saved_
        || mayLeaveUnsaved(*this, title, QStringLiteral("Sacuvati izmene kviza?"), saveButton_->isEnabled(),
            [this] { return askToSave(); });
}

void NightEditor::closeEvent(QCloseEvent* event)
{
    if (mayLeaveChanges())
        event->accept();
    else
        event->ignore();
}

void NightEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void NightEditor::dropEvent(QDropEvent* event)
{
    QStringList rounds;
    QString night;
    // Of several nights dropped together the last is opened, and rounds dropped along with a night
    // are passed over, as it would replace them.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (files::isNight(path))
            night = path;
        else
            rounds << path;
    }
    // Rounds dropped join the night; a night dropped replaces it, and may ask first: once the
    // drop has ended, as the drag's source waits for its end while a dialog is open.
    if (!night.isEmpty())
        QTimer::singleShot(0, this, [this, night] { open(night); });
    else if (!rounds.isEmpty())
        QTimer::singleShot(0, this, [this, rounds] { addRounds(rounds); });
    event->acceptProposedAction();
}

void NightEditor::makeRound()
{
    // One editor of rounds at a time: a further click brings the open one to the front with what
    // was typed in it. It has no parent, so it is a window of its own, and it deletes itself when
    // closed.
    if (!roundEditor_) {
        roundEditor_ = new Editor;
        roundEditor_->setAttribute(Qt::WA_DeleteOnClose);
        connect(roundEditor_, &Editor::saved, this, &NightEditor::takeRound);
    }
    roundEditor_->show();
    roundEditor_->raise();
    roundEditor_->activateWindow();
}

void NightEditor::askToAdd()
{
    const QStringList paths
        = QFileDialog::getOpenFileNames(this, QStringLiteral("Dodaj runde"), QString(),
            QStringLiteral("Runde (*%1 *.tavirna)").arg(QString::fromUtf8(files::bundleExtension)));
    if (!paths.isEmpty())
        addRounds(paths);
}

void NightEditor::askToOpen()
{
    const QString path
        = QFileDialog::getOpenFileName(this, QStringLiteral("Otvori kviz"), QString(),
            QStringLiteral("Kvizovi (*%1 *.%2)")
                .arg(QString::fromUtf8(files::nightBundleExtension),
                    QString::fromUtf16(files::nightSuffix)));
    if (!path.isEmpty())
        open(path);
}

bool NightEditor::askToSave()
{
    const QString extension = QString::fromUtf8(files::nightBundleExtension);
    // Only the file's name is offered, which is no absolute path, so askWhereToSave puts it in the
    // user's documents folder.
    const QString name
        = file_.isEmpty() ? QStringLiteral("kviz") + extension : QFileInfo(file_).fileName();
    // The form's type, bytes and error stay empty, as askWhereToSave needs just the filter and
    // suffix; saveTo() makes the bytes once the place is known.
    const std::optional<SaveTo> to = askWhereToSave(*this,
        { QStringLiteral("Sacuvaj kviz"), name,
            { { QStringLiteral("Kviz u jednoj datoteci (*%1)").arg(extension), extension, {}, {}, {} } } });
    // False for a cancel and for a failed write alike, so that mayLeaveChanges() keeps the night
    // in both cases.
    return to && saveTo(to->path);
}

int runNightEditor(int& argc, char** argv, const QString& file, const Host& host)
{
    // The application must exist before the first widget, and being declared first it also
    // outlives the editor. A file that cannot be opened is told, and the editor then starts empty.
    const auto app = startApplication(argc, argv, host);
    NightEditor editor;
    if (!file.isEmpty())
        editor.open(file);
    editor.show();
    return QApplication::exec();
}

} // namespace app
