#include "board/form1.h"

#include "board/controls.h"
#include "board/layers.h"
#include "qtservices/qtservices.h"
#include "qtservices/qttext.h"
#include "rules/quiz.h"

#include <functional>
#include <utility>

namespace board {

namespace {

// The window's dialogs, watched for what the rule made of them: whether the prompt was answered
// (a cancelled one answers the empty text) and whether the guess's message came. The rules
// themselves tell nothing more than they show.
class Watched final : public rules::Services {
public:
    Watched(rules::Services& dialogs, std::function<void()> beforeMessage = {})
        : dialogs_(dialogs)
        , beforeMessage_(std::move(beforeMessage))
    {
    }

    // Where the answer was typed elsewhere, it is the prompt's answer, and no dialog opens.
    void answerWith(std::optional<std::u16string> typed) { typed_ = std::move(typed); }

    std::u16string prompt(std::u16string_view prompt, std::u16string_view title) override
    {
        std::u16string answer = typed_ ? *typed_ : dialogs_.prompt(prompt, title);
        answered_ = !answer.empty();
        return answer;
    }
    void showMessage(std::u16string_view message, std::u16string_view title) override
    {
        told_ = true;
        if (beforeMessage_)
            beforeMessage_();
        dialogs_.showMessage(message, title);
    }
    void endProgram() override { dialogs_.endProgram(); }

    bool answered() const { return answered_; }
    bool told() const { return told_; }

private:
    rules::Services& dialogs_;
    std::function<void()> beforeMessage_;
    std::optional<std::u16string> typed_;
    bool answered_ = false;
    bool told_ = false;
};

QString& layoutFace()
{
    static QString family;
    return family;
}

} // namespace

void drawLayoutFaceWith(const QString& family) { layoutFace() = family; }

const QString& layoutFaceDrawnWith() { return layoutFace(); }

Form1::Form1(const rules::Round& round, qtservices::ProgramEnd end)
    : round_(round)
    , end_(std::move(end))
    , ui_(std::make_unique<Ui::Form1>())
{
    ui_->setupUi(this);
    // Each picture fills its rectangle, its image inside its frame, so whatever lies beneath it
    // need not be painted.
    for (const LayerRow& row : layerRows)
        (ui_.get()->*row.control)->setAttribute(Qt::WA_OpaquePaintEvent);

    // Layout data has whole points only. Its face is Windows' old bitmap one, sharp at a few sizes
    // at 96 dpi only; where the platform draws it with another (drawLayoutFaceWith), so does the
    // game, and elsewhere the platform's sans serif stands in (setUpApplication).
    for (QLabel* label : { static_cast<QLabel*>(ui_->Label1), ui_->Label2 }) {
        QFont font = label->font();
        font.setPointSizeF(13.5);
        if (!layoutFaceDrawnWith().isEmpty() && font.family() == QLatin1String("MS Sans Serif"))
            font.setFamily(layoutFaceDrawnWith());
        label->setFont(font);
    }

    for (const rules::Question& question : round_.questions)
        connect(button(question.button), &QPushButton::clicked, this,
            [this, &question] { ask(question); });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { guess(); });

    ui_->Command1->setFocus();
}

Form1::~Form1() = default;

void Form1::placeDialogs(qtservices::PlaceDialog place) { place_ = std::move(place); }

void Form1::setLayerImage(rules::Layer layer, const QPixmap& image)
{
    picture(layer).setPixmap(image);
}

Picture& Form1::picture(rules::Layer layer) const { return *(ui_.get()->*rowOf(layer).control); }

// The control's own visibility, whether or not the window is shown yet.
bool Form1::isLayerVisible(rules::Layer layer) const { return !picture(layer).isHidden(); }

void Form1::hideLayer(rules::Layer layer)
{
    if (!isLayerVisible(layer))
        return;
    picture(layer).hide();
    picture(rules::topmostVisibleLayer(*this)).announceUncovered();
}

QPushButton* Form1::button(rules::QuestionButton button) const
{
    switch (button) {
    case rules::QuestionButton::Command4:
        return ui_->Command4;
    case rules::QuestionButton::Command3:
        return ui_->Command3;
    case rules::QuestionButton::Command2:
        return ui_->Command2;
    }
    Q_UNREACHABLE();
}

void Form1::hideQuestionButton(rules::QuestionButton button) { this->button(button)->hide(); }

bool Form1::isQuestionOn(rules::QuestionButton button) const { return !this->button(button)->isHidden(); }

bool Form1::askTyped(int question, std::u16string typed)
{
    return ask(round_.questions[std::size_t(question)], std::move(typed));
}

bool Form1::guessTyped(std::u16string typed) { return guess(std::move(typed)); }

std::u16string Form1::scoreText() const { return qtservices::toText(ui_->Label1->text()); }

void Form1::setScoreText(std::u16string_view text)
{
    ui_->Label1->setScore(qtservices::toQString(text));
}

// The services live on this stack frame, not in the window: should the window go away while a
// dialog is open, they outlive it and answer the rule with the empty text.
// The window is touched after the rule only where the prompt was answered, which it is not once
// the window has gone. A right answer always raises the score.
bool Form1::ask(const rules::Question& question, std::optional<std::u16string> typed)
{
    qtservices::QtServices services(this, end_, place_, dialogFont_);
    Watched watched(services);
    watched.answerWith(std::move(typed));
    const std::u16string before = scoreText();
    rules::askQuestion(question, *this, watched);
    if (!watched.answered())
        return false;
    if (scoreText() == before) {
        Q_EMIT answeredWrong();
        return false;
    }
    return true;
}

// A right guess always shows its message; after it, the program may have ended, and nothing
// here touches the window.
bool Form1::guess(std::optional<std::u16string> typed)
{
    qtservices::QtServices services(this, end_, place_, dialogFont_);
    Watched watched(services, [this] { Q_EMIT guessRewarded(); });
    watched.answerWith(std::move(typed));
    guessedUnder_ = rules::topmostVisibleLayer(*this);
    rules::guess(round_.guess, *this, watched);
    if (watched.told())
        return true;
    if (watched.answered()) {
        Q_EMIT answeredWrong();
        Q_EMIT guessedWrong();
    }
    return false;
}

} // namespace board
