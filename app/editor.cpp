#include "app/editor.h"

#include "app/nighteditor.h"
#include "app/photochoice.h"
#include "app/start.h"
#include "app/tableimport.h"
#include "board/form1.h"
#include "board/images.h"
#include "files/bundle.h"
#include "files/round.h"
#include "files/writefile.h"
#include "qtservices/qttext.h"
#include "rules/quiz.h"
#include "rules/text.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <variant>

namespace app {

namespace {

const QString title = QStringLiteral("Napravi rundu");

bool blank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return rules::isBlank(c.unicode()); });
}

// The answers typed, one a line; a line of blanks alone is none, as an empty one.
std::vector<std::u16string> answersOf(const QString& text)
{
    std::vector<std::u16string> answers;
    for (const QString& line : text.split(u'\n')) {
        if (!blank(line))
            answers.push_back(qtservices::toText(line));
    }
    return answers;
}

// An answer quoted in a problem's words, cut short where it is long, so that the words wrap.
QString quoted(const QString& answer)
{
    constexpr qsizetype longest = 40;
    return u'"' + (answer.size() > longest ? QString(answer.left(longest) + QStringLiteral("...")) : answer) + u'"';
}

const char* const photosFolder = "folders/photos";
const char* const roundsFolder = "folders/rounds";

// The form's scroll area as tall and wide as the form wants: the window is sized to it, within the
// screen, where Qt's own would be at most 36 by 24 lines of text.
class FormScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame)
                        : QScrollArea::sizeHint();
    }
};

QString linesOf(const std::vector<std::u16string>& answers)
{
    QStringList lines;
    for (const std::u16string& answer : answers)
        lines << qtservices::toQString(answer);
    return lines.join(u'\n');
}

} // namespace

// A text of the round: its caption, and which question's (none for the guess) prompt or answers.
struct Editor::Field {
    const char* name;
    const char* caption;
    int question; // -1 for the guess
    bool answers;
    QWidget* edit = nullptr;
    QLabel* problem = nullptr;
    // Left once, or asked for at saving: its problem is told from then on.
    bool told = false;

    // The prompt and the answers of the field's question or guess in a round's texts, const or
    // not: the one place where a field meets the round.
    template <typename Texts>
    auto of(Texts& texts) const
    {
        if (question < 0)
            return std::pair(&texts.guessPrompt, &texts.guessAnswers);
        auto& asked = texts.questions[std::size_t(question)];
        return std::pair(&asked.prompt, &asked.answers);
    }
    // What the field edits of a round's texts, as the field shows it: answers a line each.
    QString in(const rules::RoundFile::Texts& texts) const
    {
        const auto [prompt, lines] = of(texts);
        return answers ? linesOf(*lines) : qtservices::toQString(*prompt);
    }
    void into(rules::RoundFile::Texts& texts, const QString& text) const
    {
        const auto [prompt, lines] = of(texts);
        if (answers)
            *lines = answersOf(text);
        else
            *prompt = qtservices::toText(text);
    }

    // What --check says of the field, or of a warning on it, in a round whose other texts have no
    // fault; empty where it has none.
    QString problemIn(const rules::RoundFile::Texts& all) const
    {
        const std::u16string prompt(1, u'?');
        const std::u16string answer(1, u'!');
        rules::RoundFile::Texts alone;
        alone.photo = "slika.jpg";
        alone.guessPrompt = prompt;
        alone.guessAnswers = { answer };
        for (auto& q : alone.questions)
            q = { prompt, { answer } };
        into(alone, in(all));
        const auto parsed = rules::parseRound(rules::roundText(alone));
        if (const auto* error = std::get_if<rules::RoundError>(&parsed))
            return QString::fromStdString(error->message);
        const auto& warnings = std::get<std::unique_ptr<rules::RoundFile>>(parsed)->texts().warnings;
        return warnings.empty() ? QString()
                                : QStringLiteral("upozorenje: ") + QString::fromStdString(warnings.front().message);
    }

    // The field's problem in a teacher's words, and whether it is only a warning: a prompt or the
    // answers missing, an answer with a blank at an end where answers are typed exactly; else
    // what the round's own reading finds, in its words.
    std::pair<QString, bool> problemOf(const rules::RoundFile::Texts& all) const
    {
        const QString shown = text();
        if (!answers && blank(shown)) {
            return { question < 0 ? QStringLiteral("Upisite pitanje za pogodak")
                                  : QStringLiteral("Upisite pitanje %1").arg(question + 1),
                false };
        }
        if (answers) {
            const std::vector<std::u16string> listed = answersOf(shown);
            if (listed.empty())
                return { QStringLiteral("Dodajte bar jedan odgovor"), false };
            for (const std::u16string& answer : listed) {
                if (all.lenientAnswers)
                    break;
                const bool starts = rules::isBlank(answer.front());
                const bool ends = rules::isBlank(answer.back());
                if (starts || ends)
                    return { QStringLiteral("Upozorenje: odgovor %1 %2 razmakom, koji igrac tesko da ce otkucati")
                                 .arg(quoted(qtservices::toQString(answer)),
                                     starts && ends ? QStringLiteral("pocinje i zavrsava se")
                                         : starts   ? QStringLiteral("pocinje")
                                                    : QStringLiteral("se zavrsava")),
                        true };
            }
        }
        const QString rules = problemIn(all);
        return { rules.startsWith(QStringLiteral("upozorenje: ")) ? QString() : rules, false };
    }

    QString text() const
    {
        if (const auto* line = qobject_cast<QLineEdit*>(edit))
            return line->text();
        return static_cast<QPlainTextEdit*>(edit)->toPlainText();
    }
    void setText(const QString& text)
    {
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            line->setText(text);
        else
            static_cast<QPlainTextEdit*>(edit)->setPlainText(text);
    }
};

Editor::Editor(QWidget* parent, const QString& settingsFile)
    : QWidget(parent)
    , settings_(settingsFile.isEmpty()
              // The game's own name, as its data folder has it; the editor's settings apart.
              ? std::make_unique<QSettings>(QCoreApplication::applicationName(), QStringLiteral("urednik"))
              : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat))
{
    setObjectName(QStringLiteral("Editor"));
    setAcceptDrops(true);
    auto* outer = new QVBoxLayout(this);

    auto* menus = new QMenuBar(this);
    fileMenu_ = menus->addMenu(QStringLiteral("Da&toteka"));
    fileMenu_->setObjectName(QStringLiteral("fileMenu"));
    const auto action = [&](const char* name, const QString& text, QKeySequence keys, auto slot) {
        QAction* made = fileMenu_->addAction(text);
        made->setObjectName(QString::fromUtf8(name));
        made->setShortcut(keys);
        connect(made, &QAction::triggered, this, slot);
        // Reached from anywhere in the window, the menu shut.
        addAction(made);
        return made;
    };
    action("newRound", QStringLiteral("&Nova runda"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { newRound(); });
    action("openRound", QStringLiteral("&Otvori..."), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { askToOpen(); });
    action("saveRound", QStringLiteral("&Sacuvaj"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });
    action("saveRoundAs", QStringLiteral("Sacuvaj &kao..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [this] { saveAs(); });
    outer->setMenuBar(menus);

    // The form scrolls where the screen is short; the buttons below it stay in sight.
    scroll_ = new FormScroll(this);
    scroll_->setObjectName(QStringLiteral("form"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The keyboard goes from field to field, each scrolled into sight; the area itself is no stop.
    scroll_->setFocusPolicy(Qt::NoFocus);
    form_ = new QWidget(scroll_);
    auto* grid = new QGridLayout(form_);
    outer->addWidget(scroll_, 1);

    // A problem's words wrap within the width there is, however long they are, and never widen
    // the window.
    const auto problemLabel = [this](const QString& name) {
        auto* label = new QLabel(form_);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->hide();
        return label;
    };
    photoButton_ = new QPushButton(QStringLiteral("Izaberi &sliku..."), form_);
    photoButton_->setObjectName(QStringLiteral("photoButton"));
    photoProblem_ = problemLabel(QStringLiteral("photoProblem"));
    // The photo's buttons one above the other, choosing it and its part (app/photochoice.h); its
    // words, long, wrapped, so that neither widens the window.
    frameButton_ = new QPushButton(QStringLiteral("&Deo slike..."), form_);
    frameButton_->setObjectName(QStringLiteral("frameButton"));
    connect(frameButton_, &QPushButton::clicked, this, &Editor::askForFrame);
    auto* photoButtons = new QVBoxLayout;
    photoButtons->addWidget(photoButton_);
    photoButtons->addWidget(frameButton_);
    grid->addLayout(photoButtons, 0, 0);
    grid->addWidget(photoProblem_, 0, 1);
    auto* layers = new QHBoxLayout;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // The uppermost cover first, the photograph last, as the answers take them off.
        auto* layer = new QLabel(form_);
        layer->setObjectName(QStringLiteral("layer%1").arg(4 - i));
        layer->setAccessibleName(QStringLiteral("Slika pod %1 pokrivaca").arg(3 - i));
        layer->setFixedSize(files::pictureSize / 4);
        layer->setFrameShape(QFrame::Box);
        layers->addWidget(layer);
        layers_[i] = layer;
    }
    layers->addStretch();
    grid->addLayout(layers, 1, 0, 1, 2);

    static const Field table[] = {
        { "guessPrompt", "&Pogodak, pitanje:", -1, false },
        { "guessAnswers", "O&dgovori na pogodak\n(jedan u redu):", -1, true },
        { "question1Prompt", "Pitanje &1:", 0, false },
        { "question1Answers", "Odgovori na pitanje 1:", 0, true },
        { "question2Prompt", "Pitanje &2:", 1, false },
        { "question2Answers", "Odgovori na pitanje 2:", 1, true },
        { "question3Prompt", "Pitanje &3:", 2, false },
        { "question3Answers", "Odgovori na pitanje 3:", 2, true },
    };
    int row = 2;
    for (Field field : table) {
        auto* caption = new QLabel(QString::fromUtf8(field.caption), form_);
        if (field.answers) {
            auto* edit = new QPlainTextEdit(form_);
            edit->setTabChangesFocus(true);
            edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4);
            connect(edit, &QPlainTextEdit::textChanged, this, &Editor::check);
            field.edit = edit;
        }
        else {
            auto* edit = new QLineEdit(form_);
            connect(edit, &QLineEdit::textChanged, this, &Editor::check);
            field.edit = edit;
        }
        field.edit->setObjectName(QString::fromUtf8(field.name));
        field.edit->installEventFilter(this);
        caption->setBuddy(field.edit);
        field.problem = problemLabel(QString::fromUtf8(field.name) + QStringLiteral("Problem"));
        grid->addWidget(caption, row, 0, Qt::AlignTop);
        grid->addWidget(field.edit, row, 1);
        grid->addWidget(field.problem, row + 1, 1);
        row += 2;
        fields_.push_back(field);
    }
    lenient_ = new QCheckBox(
        QStringLiteral("&Ne razlikuj velika i mala slova, razmake, kvacice ni latinicu od cirilice"), form_);
    lenient_->setObjectName(QStringLiteral("lenient"));
    lenient_->setAccessibleDescription(
        QStringLiteral("Odgovor se prihvata i kad se od upisanog razlikuje samo u tome"));
    grid->addWidget(lenient_, row++, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    scroll_->setWidget(form_);
    form_->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    auto* openButton = new QPushButton(QStringLiteral("&Otvori..."), this);
    openButton->setObjectName(QStringLiteral("openButton"));
    saveButton_ = new QPushButton(QStringLiteral("Sa&cuvaj"), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    tryButton_ = new QPushButton(QStringLiteral("P&robaj"), this);
    tryButton_->setObjectName(QStringLiteral("tryButton"));
    buttons->addWidget(openButton);
    // Rounds from a spreadsheet's table, beside the editor's one round (app/tableimport.cpp).
    auto* importButton = new QPushButton(QStringLiteral("Uvezi &tabelu..."), this);
    importButton->setObjectName(QStringLiteral("importButton"));
    buttons->addWidget(importButton);
    connect(importButton, &QPushButton::clicked, this, [this] { askToImportTable(*this); });
    // The night editor, a window of its own, for the rounds made here.
    auto* nightButton = new QPushButton(QStringLiteral("&Kviz..."), this);
    nightButton->setObjectName(QStringLiteral("nightButton"));
    connect(nightButton, &QPushButton::clicked, this, [] {
        auto* night = new NightEditor;
        night->setAttribute(Qt::WA_DeleteOnClose);
        night->show();
    });
    buttons->addWidget(nightButton);
    buttons->addStretch();
    buttons->addWidget(tryButton_);
    buttons->addWidget(saveButton_);
    outer->addLayout(buttons);
    // What was last done with the file, as a screen reader is told it too (its name is its text).
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outer->addWidget(status_);

    connect(photoButton_, &QPushButton::clicked, this, &Editor::askForPhoto);
    connect(openButton, &QPushButton::clicked, this, &Editor::askToOpen);
    connect(saveButton_, &QPushButton::clicked, this, &Editor::save);
    connect(tryButton_, &QPushButton::clicked, this, &Editor::tryRound);
    connect(lenient_, &QCheckBox::toggled, this, &Editor::check);
    // A field reached by its key or by a screen reader is scrolled into sight, as Tab does.
    // Once the form is laid out again: the field left may have shown its problem above.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && form_->isAncestorOf(now))
            QMetaObject::invokeMethod(this, [this, field = QPointer<QWidget>(now)] {
                if (field && field->hasFocus())
                    keepInSight(field);
            }, Qt::QueuedConnection);
    });
    // And once the form has grown or shrunk by a problem told or gone, whatever order the
    // platform lays it out in.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        if (focus && form_->isAncestorOf(focus))
            keepInSight(focus);
    });
    saved_ = shown();
    fileIs({});
    check();
}

Editor::~Editor() = default;

rules::RoundFile::Texts Editor::texts() const
{
    rules::RoundFile::Texts texts;
    if (photo_)
        texts.photo = files::bundlePhotoName(photo_->format).toStdString();
    for (const Field& field : fields_)
        field.into(texts, field.text());
    texts.lenientAnswers = lenient_->isChecked();
    return texts;
}

Editor::Shown Editor::shown() const
{
    Shown shown;
    for (const Field& field : fields_)
        shown.texts << field.text();
    shown.lenient = lenient_->isChecked();
    if (photo_)
        shown.photo = photo_->bytes;
    return shown;
}

// Tells each field's problem once it is to be told, and clears it once the field is right.
void Editor::check()
{
    const rules::RoundFile::Texts all = texts();
    if (!photo_ && photoAsked_ && photoProblem_->text().isEmpty())
        photoProblem_->setText(QStringLiteral("Izaberite fotografiju"));
    photoProblem_->setVisible(!photoProblem_->text().isEmpty());
    photoButton_->setAccessibleDescription(photoProblem_->text());
    for (const Field& field : fields_) {
        const QString problem = field.told ? field.problemOf(all).first : QString();
        field.problem->setText(problem);
        field.problem->setVisible(!problem.isEmpty());
        field.edit->setAccessibleDescription(problem);
    }
    frameButton_->setEnabled(photo_.has_value());
    markChanges();
}

bool Editor::savable() const
{
    if (!photo_)
        return false;
    const rules::RoundFile::Texts all = texts();
    return std::all_of(fields_.begin(), fields_.end(), [&](const Field& field) {
        const auto [problem, warning] = field.problemOf(all);
        return problem.isEmpty() || warning;
    });
}

// True where the round can be saved or tried; else every problem is told, the first field with
// one has the keyboard, and the status line says why nothing was done.
bool Editor::readyOrTold(const QString& notYet)
{
    if (savable())
        return true;
    photoAsked_ = true;
    for (Field& field : fields_)
        field.told = true;
    check();
    QWidget* first = photo_ ? nullptr : photoButton_;
    const rules::RoundFile::Texts all = texts();
    for (const Field& field : fields_) {
        const auto [problem, warning] = field.problemOf(all);
        if (!first && !problem.isEmpty() && !warning)
            first = field.edit;
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
    tell(notYet);
    return false;
}

void Editor::markChanges()
{
    setWindowModified(shown() != saved_);
}

void Editor::tell(const QString& text)
{
    status_->setText(text);
    status_->setToolTip(text);
    if (!text.isEmpty()) {
        QAccessibleEvent told(status_, QAccessible::Alert);
        QAccessible::updateAccessibility(&told);
    }
}

// The title names the file, and marks unsaved changes.
void Editor::fileIs(const QString& path)
{
    named_ = path;
    file_ = path.endsWith(QString::fromUtf8(files::bundleExtension)) ? path : QString();
    setWindowFilePath(path);
    setWindowTitle((path.isEmpty() ? QStringLiteral("Nova runda") : QFileInfo(path).fileName())
        + QStringLiteral("[*] - ") + title);
}

// The folder a dialog opens in: the last one of its kind, else the user's pictures' or documents',
// never the program's own nor the working folder (on Windows the first is the install folder,
// which a teacher may not write to).
QString Editor::folderOf(const char* key, bool photos) const
{
    QStringList candidates { settings_->value(QString::fromUtf8(key)).toString() };
    if (photos)
        candidates << QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    candidates << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) << QDir::homePath();
    for (const QString& folder : std::as_const(candidates)) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

void Editor::remember(const char* key, const QString& file)
{
    settings_->setValue(QString::fromUtf8(key), QFileInfo(file).absolutePath());
}

// True where the editor may set what it shows aside: nothing changed, the changes saved, or the
// teacher lets them go. A save that is cancelled or fails keeps them, as a cancel does.
bool Editor::mayLeaveChanges()
{
    return shown() == saved_
        || mayLeaveUnsaved(*this, title, QStringLiteral("Sacuvati izmene?"), savable(), [this] { return save(); });
}

void Editor::showLayers()
{
    const board::LayerImages images = photo_ ? board::photographImages(*photo_, fitted_) : board::LayerImages();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const auto layer = static_cast<rules::Layer>(4 - i);
        const std::optional<QPixmap> image = images ? images(layer, 1) : std::nullopt;
        layers_[i]->setPixmap(image ? image->scaled(layers_[i]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                    : QPixmap());
    }
}

bool Editor::choosePhoto(const QString& path)
{
    // Any photo that phones give, framed as the board shows it; one refused keeps the one chosen.
    auto taken = takePhoto(path);
    photoAsked_ = true;
    if (const auto* error = std::get_if<QString>(&taken)) {
        photoProblem_->setText(qtservices::oneLine(path) + QStringLiteral(": ") + *error);
        photoButton_->setAccessibleDescription(photoProblem_->text());
        check();
        return false;
    }
    chosen_ = std::make_unique<ChosenPhoto>(std::get<ChosenPhoto>(std::move(taken)));
    showChosen();
    return true;
}

void Editor::showChosen()
{
    photo_ = chosen_->stored;
    fitted_ = chosen_->fitted;
    photoProblem_->setText(qtservices::oneLine(chosen_->words()));
    photoButton_->setAccessibleDescription(photoProblem_->text());
    showLayers();
    check();
}

bool Editor::choosePhotoAndFrame(const QString& path)
{
    if (!choosePhoto(path))
        return false;
    if (chosen_->frame.size() != chosen_->source.image.size())
        askForFrame();
    return true;
}

void Editor::askForFrame()
{
    // Framed on a copy, which replaces the chosen photo only once a part of it is stored.
    auto chosen = chosen_ ? std::make_unique<ChosenPhoto>(*chosen_) : nullptr;
    if (!chosen && photo_) {
        auto taken = takeStored(*photo_);
        if (const auto* error = std::get_if<QString>(&taken)) {
            photoProblem_->setText(*error);
            return;
        }
        chosen = std::make_unique<ChosenPhoto>(std::get<ChosenPhoto>(std::move(taken)));
    }
    QString error;
    if (chosen && app::askForFrame(this, *chosen, &error)) {
        chosen_ = std::move(chosen);
        showChosen();
    }
    else if (!error.isEmpty()) {
        photoProblem_->setText(error);
    }
}

bool Editor::open(const QString& path)
{
    auto opened = files::openRoundToMend(path);
    if (const auto* error = std::get_if<QString>(&opened)) {
        QMessageBox::warning(this, title, QStringLiteral("Runda ne moze da se otvori.\n\n") + *error);
        return false;
    }
    if (!mayLeaveChanges())
        return false;
    auto& round = std::get<files::RoundToMend>(opened);
    for (Field& field : fields_) {
        field.setText(field.in(round.texts));
        // What an opened round lacks is told at once.
        field.told = true;
    }
    lenient_->setChecked(round.texts.lenientAnswers);
    photo_ = std::move(round.photo);
    fitted_ = std::move(round.fittingRatio1);
    chosen_.reset();
    photoProblem_->setText(QString());
    photoAsked_ = true;
    showLayers();
    // A round read in part differs from its file until it is saved.
    saved_ = round.faults.isEmpty() ? shown() : Shown {};
    fileIs(path);
    remember(roundsFolder, path);
    check();
    if (round.faults.isEmpty()) {
        tell(QStringLiteral("Otvoreno: %1").arg(QFileInfo(path).fileName()));
        return true;
    }
    tell(QStringLiteral("Runda nije procitana cela: dopunite je i sacuvajte."));
    QMessageBox::warning(this, title,
        QStringLiteral("Runda nije procitana cela. Otvoreno je ono sto je moglo da se procita; "
                       "dopunite ostalo i sacuvajte je.\n\n")
            + round.faults.join(u'\n'));
    return true;
}

bool Editor::saveTo(const QString& path)
{
    const rules::RoundFile::Texts all = texts();
    const QByteArray bundle = photo_
        ? files::makeBundle(QByteArray::fromStdString(rules::roundText(all)), QString::fromStdString(all.photo), photo_->bytes)
        : QByteArray();
    const QString error = bundle.isEmpty() ? QStringLiteral("paket ne moze da se napravi")
                                           : files::writeWhole(path, bundle, files::Existing::Replace);
    if (!error.isEmpty()) {
        tell(QStringLiteral("Runda nije sacuvana."));
        QMessageBox::warning(this, title,
            QStringLiteral("Runda ne moze da se sacuva.\n\n") + qtservices::oneLine(path) + QStringLiteral(": ") + error);
        return false;
    }
    saved_ = shown();
    fileIs(path);
    markChanges();
    Q_EMIT saved(path);
    tell(QStringLiteral("Sacuvano u %1 (%2)")
             .arg(QFileInfo(path).fileName(), QTime::currentTime().toString(QStringLiteral("HH:mm"))));
    return true;
}

// Ctrl+S: to the round in one file that was opened or saved, else where the teacher chooses.
bool Editor::save()
{
    if (!readyOrTold(QStringLiteral("Runda nije sacuvana: ispravite oznacena polja.")))
        return false;
    return file_.isEmpty() ? saveAs() : saveTo(file_);
}

// Ctrl+Shift+S: where the teacher chooses, offered the folder and the name of the file opened or
// saved (a round file's own name as a round in one file).
bool Editor::saveAs()
{
    if (!readyOrTold(QStringLiteral("Runda nije sacuvana: ispravite oznacena polja.")))
        return false;
    const QString extension = QString::fromUtf8(files::bundleExtension);
    const QString offered = named_.isEmpty()
        ? QString(folderOf(roundsFolder, false) + u'/')
        : QString(QFileInfo(named_).absolutePath() + u'/' + QFileInfo(named_).completeBaseName() + extension);
    const std::optional<SaveTo> chosen = askWhereToSave(*this,
        { QStringLiteral("Sacuvaj rundu"), offered,
            { { QStringLiteral("Runda u jednoj datoteci (*%1)").arg(extension), extension, {}, {}, {} } } });
    if (!chosen)
        return false;
    remember(roundsFolder, chosen->path);
    return saveTo(chosen->path);
}

void Editor::newRound()
{
    if (!mayLeaveChanges())
        return;
    for (Field& field : fields_) {
        field.setText(QString());
        field.told = false;
    }
    lenient_->setChecked(false);
    photo_.reset();
    fitted_ = QImage();
    photoProblem_->setText(QString());
    photoAsked_ = false;
    showLayers();
    saved_ = shown();
    fileIs({});
    check();
    tell(QString());
    scroll_->ensureVisible(0, 0);
    fields_.front().edit->setFocus(Qt::OtherFocusReason);
}

void Editor::placeOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is known once the window is shown; before, the title bar is what the style says.
    QSize frame = frameGeometry().size() - geometry().size();
    if (!isVisible() || frame.isEmpty())
        frame = frame.expandedTo(QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    const QSize room = area.size() - frame;
    const QSize size = sizeHint().expandedTo(minimumSizeHint()).boundedTo(room);
    resize(size);
    move(area.topLeft() + QPoint((area.width() - size.width() - frame.width()) / 2,
                              (area.height() - size.height() - frame.height()) / 2));
}

void Editor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (placed_ || isMaximized() || isFullScreen())
        return;
    placed_ = true;
    placeOnScreen();
    // Again once the window system has put its frame around it.
    QTimer::singleShot(0, this, [this] {
        if (!frameGeometry().size().isEmpty() && !screen()->availableGeometry().contains(frameGeometry()))
            placeOnScreen();
    });
}

// The whole field in sight, where ensureWidgetVisible() would show only a text field's cursor.
void Editor::keepInSight(QWidget* field)
{
    const QRect place(field->mapTo(form_, QPoint(0, 0)), field->size());
    const QPoint centre = place.center();
    constexpr int margin = 8;
    scroll_->ensureVisible(centre.x(), centre.y(), place.width() / 2 + margin, place.height() / 2 + margin);
}

// A field left is a field whose problem is told from then on.
bool Editor::eventFilter(QObject* watched, QEvent* event)
{
    // A problem told or gone moves the fields below it: the one with the keyboard stays in sight.
    if (watched == form_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && form_->isAncestorOf(focus))
            QMetaObject::invokeMethod(this, [this, field = QPointer<QWidget>(focus)] {
                if (field && field->hasFocus())
                    keepInSight(field);
            }, Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Not when the window or a menu takes the keyboard away for a while.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (Field& field : fields_) {
                if (field.edit == watched && !field.told) {
                    field.told = true;
                    check();
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Editor::closeEvent(QCloseEvent* event)
{
    if (mayLeaveChanges())
        event->accept();
    else
        event->ignore();
}

void Editor::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Editor::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    const QString path = urls.front().toLocalFile();
    // A round replaces the work, and may ask first: once the drop has ended, as the drag's
    // source waits for its end while a dialog is open.
    if (path.endsWith(QString::fromUtf8(files::bundleExtension)) || path.endsWith(QStringLiteral(".tavirna")))
        QTimer::singleShot(0, this, [this, path] { open(path); });
    else
        choosePhoto(path);
    event->acceptProposedAction();
}

void Editor::askForPhoto()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Izaberi fotografiju"),
        folderOf(photosFolder, true), photoFilter());
    if (path.isEmpty())
        return;
    remember(photosFolder, path);
    choosePhotoAndFrame(path);
}

void Editor::askToOpen()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Otvori rundu"), folderOf(roundsFolder, false),
        QStringLiteral("Runde (*%1 *.tavirna)").arg(QString::fromUtf8(files::bundleExtension)));
    if (!path.isEmpty())
        open(path);
}

void Editor::tryRound()
{
    if (!readyOrTold(QStringLiteral("Runda jos ne moze da se proba: ispravite oznacena polja.")))
        return;
    auto parsed = rules::parseRound(rules::roundText(texts()));
    if (!std::holds_alternative<std::unique_ptr<rules::RoundFile>>(parsed))
        return;
    trial_.reset();
    tried_ = std::get<std::unique_ptr<rules::RoundFile>>(std::move(parsed));
    // The game's end closes the trial's window; the editor stays.
    trial_ = board::openForm1(tried_->round(), board::photographImages(*photo_, fitted_), [](QWidget& form) { form.close(); });
}

bool mayLeaveUnsaved(QWidget& parent, const QString& title, const QString& question, bool savable,
    const std::function<bool()>& save)
{
    QMessageBox box(QMessageBox::Warning, title, question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &parent);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Sacuvaj"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Ne cuvaj"));
    box.button(QMessageBox::Cancel)->setText(qtservices::toQString(rules::cancelButton));
    // Work that cannot be saved yet is not saved from here either, and Return then keeps it.
    box.button(QMessageBox::Save)->setEnabled(savable);
    box.setDefaultButton(savable ? QMessageBox::Save : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

int runEditor(int& argc, char** argv, const QString& file, const Host& host)
{
    const auto app = startApplication(argc, argv, host);
    Editor editor;
    // A photograph starts a new round, framed once the window is shown.
    const bool photo = isPhotoFile(file);
    if (!file.isEmpty() && !photo)
        editor.open(file);
    editor.show();
    if (photo)
        QTimer::singleShot(0, &editor, [&editor, file] { editor.choosePhotoAndFrame(file); });
    return QApplication::exec();
}

} // namespace app
