#include "board/accessibility.h"

#include "board/controls.h"
#include "board/form1.h"
#include "rules/board.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace board {

namespace {

// The pictures' name while covers of them remain.
QString pictureName(int covers)
{
    switch (covers) {
    case 0:
        return QStringLiteral("Slika bez pokrivaca");
    case 1:
        return QStringLiteral("Slika pod 1 pokrivacem");
    default:
        return QStringLiteral("Slika pod %1 pokrivaca").arg(covers);
    }
}

int coversOn(const rules::Board& board)
{
    int on = 0;
    for (const rules::Layer cover : rules::covers)
        on += board.isLayerVisible(cover);
    return on;
}

// Form1: a window, named by its caption; in a quiz night's window, the board, a group.
class Form1Accessible final : public QAccessibleWidget {
public:
    explicit Form1Accessible(QWidget* form)
        : QAccessibleWidget(form, QAccessible::Window)
    {
    }

    QAccessible::Role role() const override
    {
        return widget()->isWindow() ? QAccessible::Window : QAccessible::Grouping;
    }
};

// The Form1 that a control is part of, or null.
const Form1* formOf(const QWidget* widget)
{
    while (widget && !qobject_cast<const Form1*>(widget))
        widget = widget->parentWidget();
    return static_cast<const Form1*>(widget);
}

// Label1: the score, as a value. Its name comes from the layout data.
class ScoreAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScoreAccessible(Score* score)
        : QAccessibleWidget(score, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? score() : QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return score().toDouble(); } // "" reads as 0
    void setCurrentValue(const QVariant&) override { } // only the rules change the score
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return {}; }

private:
    QString score() const { return static_cast<const Score*>(widget())->text(); }
};

// Picture1 to Picture4: one image to a screen reader. The covered ones say they are not shown.
class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(Picture* picture)
        : QAccessibleWidget(picture, QAccessible::Graphic)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return pictureName(coversOn(board()));
        case QAccessible::Description:
            return QStringLiteral("Fotografija osobe koju treba pogoditi");
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (&form().picture(rules::topmostVisibleLayer(form())) != widget())
            state.invisible = true;
        return state;
    }

private:
    const rules::Board& board() const { return form(); }
    const Form1& form() const { return *formOf(widget()); }
};

// Qt asks with the name of each class of the object in turn, its own first.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    const auto is
        = [&](const QMetaObject& meta) { return className == QLatin1String(meta.className()); };
    if (is(Form1::staticMetaObject))
        return new Form1Accessible(static_cast<Form1*>(object));
    // Only on a Form1 do they know the board they are part of.
    auto* widget = qobject_cast<QWidget*>(object);
    if (!formOf(widget))
        return nullptr;
    if (is(Score::staticMetaObject))
        return new ScoreAccessible(static_cast<Score*>(object));
    if (is(Picture::staticMetaObject))
        return new PictureAccessible(static_cast<Picture*>(object));
    return nullptr;
}

} // namespace

void installAccessibility() { QAccessible::installFactory(interfaceFor); }

} // namespace board
