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

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>
#include <variant>

namespace app {

namespace {

const QString title = QStringLiteral("Napravi rundu");

std::vector<std::u16string> answersOf(const QString& text)
{
    std::vector<std::u16string> answers;
    for (const QString& line : text.split(u'\n')) {
        if (!line.isEmpty())
            answers.push_back(qtservices::toText(line));
    }
    return answers;
}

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

Editor::Editor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Editor"));
    // The title's mark shows unsaved changes.
    setWindowTitle(title + QStringLiteral("[*]"));
    setAcceptDrops(true);
    auto* grid = new QGridLayout(this);

    photoButton_ = new QPushButton(QStringLiteral("Izaberi &sliku..."), this);
    photoButton_->setObjectName(QStringLiteral("photoButton"));
    photoProblem_ = new QLabel(this);
    photoProblem_->setObjectName(QStringLiteral("photoProblem"));
    // The photo's buttons one above the other, choosing it and its part (app/photochoice.h); its
    // words, long, wrapped, so that neither widens the window.
    frameButton_ = new QPushButton(QStringLiteral("&Deo slike..."), this);
    frameButton_->setObjectName(QStringLiteral("frameButton"));
    connect(frameButton_, &QPushButton::clicked, this, &Editor::askForFrame);
    photoProblem_->setWordWrap(true);
    auto* photoButtons = new QVBoxLayout;
    photoButtons->addWidget(photoButton_);
    photoButtons->addWidget(frameButton_);
    grid->addLayout(photoButtons, 0, 0);
    grid->addWidget(photoProblem_, 0, 1);
    auto* layers = new QHBoxLayout;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // The uppermost cover first, the photograph last, as the answers take them off.
        auto* layer = new QLabel(this);
        layer->setObjectName(QStringLiteral("layer%1").arg(4 - i));
        layer->setAccessibleName(QStringLiteral("Slika pod %1 pokrivaca").arg(3 - i));
        layer->setFixedSize(files::pictureSize / 4);
        layer->setFrameShape(QFrame::Box);
        layers->addWidget(layer);
        layers_[i] = layer;
    }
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
        auto* caption = new QLabel(QString::fromUtf8(field.caption), this);
        if (field.answers) {
            auto* edit = new QPlainTextEdit(this);
            edit->setTabChangesFocus(true);
            edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4);
            connect(edit, &QPlainTextEdit::textChanged, this, &Editor::check);
            field.edit = edit;
        }
        else {
            auto* edit = new QLineEdit(this);
            connect(edit, &QLineEdit::textChanged, this, &Editor::check);
            field.edit = edit;
        }
        field.edit->setObjectName(QString::fromUtf8(field.name));
        caption->setBuddy(field.edit);
        field.problem = new QLabel(this);
        field.problem->setObjectName(QString::fromUtf8(field.name) + QStringLiteral("Problem"));
        grid->addWidget(caption, row, 0);
        grid->addWidget(field.edit, row, 1);
        grid->addWidget(field.problem, row + 1, 1);
        row += 2;
        fields_.push_back(field);
    }
    lenient_ = new QCheckBox(
        QStringLiteral("&Ne razlikuj velika i mala slova, razmake i kvacice"), this);
    lenient_->setObjectName(QStringLiteral("lenient"));
    grid->addWidget(lenient_, row++, 1);

    auto* buttons = new QHBoxLayout;
    auto* openButton = new QPushButton(QStringLiteral("&Otvori..."), this);
    openButton->setObjectName(QStringLiteral("openButton"));
    saveButton_ = new QPushButton(QStringLiteral("Sa&cuvaj..."), this);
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
    grid->addLayout(buttons, row, 0, 1, 2);

    connect(photoButton_, &QPushButton::clicked, this, &Editor::askForPhoto);
    connect(openButton, &QPushButton::clicked, this, &Editor::askToOpen);
    connect(saveButton_, &QPushButton::clicked, this, &Editor::askToSave);
    connect(tryButton_, &QPushButton::clicked, this, &Editor::tryRound);
    connect(lenient_, &QCheckBox::toggled, this, &Editor::markChanges);
    saved_ = shown();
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

void Editor::check()
{
    const rules::RoundFile::Texts all = texts();
    bool playable = photo_.has_value();
    if (!photo_ && photoProblem_->text().isEmpty())
        photoProblem_->setText(QStringLiteral("izaberite fotografiju (JPEG ili PNG)"));
    for (const Field& field : fields_) {
        const QString problem = field.problemIn(all);
        field.problem->setText(problem);
        field.edit->setAccessibleDescription(problem);
        playable = playable && (problem.isEmpty() || problem.startsWith(QStringLiteral("upozorenje")));
    }
    frameButton_->setEnabled(photo_.has_value());
    saveButton_->setEnabled(playable);
    tryButton_->setEnabled(playable);
    markChanges();
}

void Editor::markChanges()
{
    setWindowModified(shown() != saved_);
}

// True where the editor may set what it shows aside: nothing changed, the changes saved, or the
// teacher lets them go. A save that is cancelled or fails keeps them, as a cancel does.
bool Editor::mayLeaveChanges()
{
    if (shown() == saved_)
        return true;
    QMessageBox box(QMessageBox::Warning, title, QStringLiteral("Sacuvati izmene?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Sacuvaj"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Ne cuvaj"));
    box.button(QMessageBox::Cancel)->setText(qtservices::toQString(rules::cancelButton));
    // A round that the save button cannot save yet is not saved from here either, and Return
    // then keeps the work.
    const bool savable = saveButton_->isEnabled();
    box.button(QMessageBox::Save)->setEnabled(savable);
    box.setDefaultButton(savable ? QMessageBox::Save : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return askToSave();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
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
    auto opened = files::openRound(path);
    if (const auto* error = std::get_if<QString>(&opened)) {
        QMessageBox::warning(this, title, QStringLiteral("Runda ne moze da se otvori.\n\n") + *error);
        return false;
    }
    if (!mayLeaveChanges())
        return false;
    auto& round = std::get<files::OpenedRound>(opened);
    const rules::RoundFile::Texts& texts = round.file->texts();
    for (Field& field : fields_)
        field.setText(field.in(texts));
    lenient_->setChecked(texts.lenientAnswers);
    photo_ = std::move(round.photo);
    fitted_ = std::move(round.fittingRatio1);
    chosen_.reset();
    photoProblem_->setText(QString());
    showLayers();
    saved_ = shown();
    check();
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
        QMessageBox::warning(this, title,
            QStringLiteral("Runda ne moze da se sacuva.\n\n") + qtservices::oneLine(path) + QStringLiteral(": ") + error);
        return false;
    }
    saved_ = shown();
    markChanges();
    Q_EMIT saved(path);
    return true;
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
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Izaberi fotografiju"), QString(), photoFilter());
    if (!path.isEmpty())
        choosePhotoAndFrame(path);
}

void Editor::askToOpen()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Otvori rundu"), QString(),
        QStringLiteral("Runde (*%1 *.tavirna)").arg(QString::fromUtf8(files::bundleExtension)));
    if (!path.isEmpty())
        open(path);
}

bool Editor::askToSave()
{
    const QString extension = QString::fromUtf8(files::bundleExtension);
    const std::optional<SaveTo> chosen = askWhereToSave(*this,
        { QStringLiteral("Sacuvaj rundu"), {}, { { QStringLiteral("Runda u jednoj datoteci (*%1)").arg(extension), extension, {}, {}, {} } } });
    return chosen && saveTo(chosen->path);
}

void Editor::tryRound()
{
    if (!photo_)
        return;
    auto parsed = rules::parseRound(rules::roundText(texts()));
    if (!std::holds_alternative<std::unique_ptr<rules::RoundFile>>(parsed))
        return;
    trial_.reset();
    tried_ = std::get<std::unique_ptr<rules::RoundFile>>(std::move(parsed));
    // The game's end closes the trial's window; the editor stays.
    trial_ = board::openForm1(tried_->round(), board::photographImages(*photo_, fitted_), [](QWidget& form) { form.close(); });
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
