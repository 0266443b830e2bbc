/*
 * Qt asks the factory here for an accessible interface to an object; it answers for Form1, its
 * score label and its pictures, and null leaves the object to Qt's other factories. The interfaces
 * keep no copy of the game's state: they read the board and the label afresh at each query. So the
 * announce functions belong after the change they tell of, when a reader that asks back gets the
 * new values.
 */
#include "window/accessibility.h"

#include "rules/board.h"
#include "window/form1.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLabel>
#include <mutex>
#include <optional>
#include <span>

namespace window {

namespace {

// Which layer a picture is, by its name; nullopt for any other widget.
std::optional<rules::Layer> layerOf(const QObject& object)
{
    // The layer's value is the number in the name: the layer of value 2 matches "Picture2".
    for (const rules::Layer layer : rules::layers)
        if (object.objectName() == QStringLiteral("Picture%1").arg(int(layer)))
            return layer;
    return std::nullopt;
}

int coversOn(const rules::Board& board)
{
    int covers = 0;
    // The first layer is skipped, being no cover. Each visible cover adds 1, so two left on give
    // 2.
    for (const rules::Layer cover : std::span(rules::layers).subspan(1))
        covers += board.isLayerVisible(cover);
    return covers;
}

// Form1: a window, named by its caption.
class Form1Accessible final : public QAccessibleWidget {
public:
    explicit Form1Accessible(QWidget* form)
        : QAccessibleWidget(form, QAccessible::Window)
    {
    }
};

// Label1: the score, as a value. Its name comes from the layout data.
class ScoreAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScoreAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? score() : QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the value interface is a second base, at another address than this,
        // and a void pointer cannot be adjusted later.
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return score().toDouble(); } // "" reads as 0
    void setCurrentValue(const QVariant&) override { } // only the rules change the score
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return {}; }

private:
    QString score() const { return static_cast<const QLabel*>(widget())->text(); }
};

// Picture1 to Picture4: one image to a screen reader. The covered ones say they are not shown.
class PictureAccessible final : public QAccessibleWidget {
public:
    PictureAccessible(QWidget* picture, rules::Layer layer)
        : QAccessibleWidget(picture, QAccessible::Graphic)
        , layer_(layer)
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
        // Added to Qt's own state, so that of the stacked pictures just the topmost visible one
        // can be reported as visible.
        if (rules::topmostVisibleLayer(board()) != layer_)
            state.invisible = true;
        return state;
    }

private:
    // The cast is unchecked: it holds because interfaceFor() makes this interface only for widgets
    // whose window() is a Form1.
    const rules::Board& board() const { return *static_cast<const Form1*>(widget()->window()); }

    rules::Layer layer_;
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // A dialog over Form1 is its own window(), so its widgets get null here.
    if (!widget || !qobject_cast<Form1*>(widget->window()))
        return nullptr;
    if (className == QLatin1String(Form1::staticMetaObject.className()))
        return new Form1Accessible(widget);
    if (widget->objectName() == QLatin1String("Label1"))
        return new ScoreAccessible(widget);
    if (const auto layer = layerOf(*widget))
        return new PictureAccessible(widget, *layer);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(interfaceFor); });
}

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

void announceUncovered(QWidget& picture)
{
    QAccessible::State changed;
    // In a state change event a set flag means that the flag has changed, not that it now holds.
    // The reader learns the new value from state(). The name changes too, as it counts the covers
    // left.
    changed.invisible = true;
    QAccessibleStateChangeEvent shown(&picture, changed);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent renamed(&picture, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void announceScore(QWidget& label)
{
    // Read from the label itself, so its text must be set first; an empty text gives 0, as in
    // currentValue().
    QAccessibleValueChangeEvent changed(&label, static_cast<QLabel&>(label).text().toDouble());
    QAccessible::updateAccessibility(&changed);
}

} // namespace window
