#include "web/page.h"

#include "app/screenscale.h"
#include "board/nextpaint.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>
#include <string>

namespace {

EM_JS(void, markOnTimeline, (const char* name), { performance.mark(UTF8ToString(name)); });

} // namespace

namespace web {

void tellPage(const char* type)
{
    const emscripten::val window = emscripten::val::global("window");
    window.call<bool>(
        "dispatchEvent", emscripten::val::global("Event").new_(emscripten::val(type)));
}

void announceFirstFrame()
{
    board::afterFirstWindowPaint([] { tellPage("tavirna-first-frame"); });
}

namespace {

emscripten::val toJs(const QString& text) { return emscripten::val(text.toStdString()); }

// The id of the page's mirror of an object, for as long as the object lives.
std::string mirrorId(const QObject* object) { return "a11y-" + std::to_string(reinterpret_cast<std::uintptr_t>(object)); }

emscripten::val shownTexts()
{
    auto windows = emscripten::val::array();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        auto texts = emscripten::val::array();
        const auto add = [&](const QWidget& widget, const QString& text) {
            if (!widget.isVisibleTo(window))
                return;
            auto shown = emscripten::val::object();
            shown.set("name", toJs(widget.objectName()));
            shown.set("text", toJs(text));
            texts.call<void>("push", shown);
        };
        for (const QLabel* label : window->findChildren<QLabel*>())
            add(*label, label->text());
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            add(*button, button->text());
        auto shown = emscripten::val::object();
        shown.set("title", toJs(window->windowTitle()));
        shown.set("active", emscripten::val(window->isActiveWindow()));
        const QWidget* focused = window->focusWidget();
        shown.set("focus", focused ? toJs(focused->objectName()) : emscripten::val::null());
        shown.set("className", emscripten::val(window->metaObject()->className()));
        shown.set("texts", texts);
        windows.call<void>("push", shown);
    }
    return windows;
}

// The ARIA role that the page gives an accessible object of this role, or none for one that the
// page leaves out (and its children with it).
const char* ariaRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Window:
        return "window";
    case QAccessible::Dialog:
        return "dialog";
    case QAccessible::PushButton:
        return "button";
    case QAccessible::StaticText:
        return "text";
    case QAccessible::Graphic:
        return "img";
    case QAccessible::EditableText:
        return "textbox";
    default:
        return nullptr;
    }
}

// An accessible object and its children as the page mirrors them, pushed onto NODES: its role,
// name, description, value (and whether it is one, as the score is) and state, with an id of its
// own for as long as it lives. One of a role that the page leaves out (a button box, a layout's
// group) gives its children in its place; an invisible one gives nothing.
void describe(QAccessibleInterface& object, emscripten::val& nodes)
{
    const QAccessible::State state = object.state();
    if (state.invisible)
        return;
    auto children = emscripten::val::array();
    for (int i = 0; i < object.childCount(); ++i) {
        if (QAccessibleInterface* child = object.child(i))
            describe(*child, children);
    }
    const char* role = ariaRole(object.role());
    if (!role) {
        const int count = children["length"].as<int>();
        for (int i = 0; i < count; ++i)
            nodes.call<void>("push", children[i]);
        return;
    }
    auto node = emscripten::val::object();
    node.set("id", mirrorId(object.object()));
    node.set("role", emscripten::val(role));
    node.set("name", toJs(object.text(QAccessible::Name)));
    node.set("description", toJs(object.text(QAccessible::Description)));
    node.set("value", toJs(object.text(QAccessible::Value)));
    node.set("focused", emscripten::val(bool(state.focused)));
    node.set("hasValue", emscripten::val(object.valueInterface() != nullptr));
    if (QObject* widget = object.object())
        node.set("objectName", toJs(widget->objectName()));
    node.set("children", children);
    nodes.call<void>("push", node);
}

emscripten::val accessibleWindows()
{
    auto windows = emscripten::val::array();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (QAccessibleInterface* object = QAccessible::queryAccessibleInterface(window))
            describe(*object, windows);
    }
    return windows;
}

// A screen reader's activation of a button that the page mirrors (a double tap on a phone is a
// click on the mirror, which the canvas never sees): the program's button is clicked, once the
// page's call is done, as the program cannot wait inside one. A mirror of a button gone, hidden,
// disabled or under a modal window presses nothing.
void pressMirrored(const std::string& id)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button || mirrorId(button) != id || !button->isVisible() || !button->isEnabled())
            continue;
        if (const QWidget* modal = QApplication::activeModalWidget(); modal && button->window() != modal)
            return;
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return;
    }
}

EMSCRIPTEN_BINDINGS(tavirna_page) { emscripten::function("tavirnaPress", &pressMirrored); }

} // namespace

void publishShownTexts()
{
    class Publisher final : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const QEvent::Type type = event->type();
            if ((type == QEvent::Paint || type == QEvent::Show || type == QEvent::Hide
                    || type == QEvent::FocusIn || type == QEvent::WindowActivate)
                && watched->isWidgetType() && !pending_) {
                // Once the event is handled, and once for all that come before the next turn.
                pending_ = true;
                QTimer::singleShot(0, this, [this] {
                    pending_ = false;
                    emscripten::val page = emscripten::val::global("window");
                    page.set("tavirnaShown", shownTexts());
                    page.set("tavirnaAccessible", accessibleWindows());
                    tellPage("tavirna-shown");
                });
            }
            return false;
        }

    private:
        bool pending_ = false;
    };
    qApp->installEventFilter(new Publisher(qApp));
}

void fitWindowToCanvas(QWidget& window)
{
    QScreen* screen = window.screen();
    const QSize size = window.size();
    // The screen's own size is the canvas's, in the browser's CSS pixels. A window whose layout
    // follows the canvas's shape (a quiz night's, upright or not), as it hears of it first, is
    // fitted at the size that it has then.
    const auto fit = [screen, size, &window] {
        const QSize laidOut = window.minimumSizeHint();
        app::setScreenScale(window, app::fittingScale(*screen, laidOut.isValid() ? laidOut : size));
    };
    QObject::connect(screen, &QScreen::geometryChanged, &window, fit);
    fit();
}

void markOnPage(const char* name) { markOnTimeline(name); }

void keepKeyboardInWindow()
{
    class Keeper final : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* dialog = event->type() == QEvent::Hide ? qobject_cast<QDialog*>(watched) : nullptr;
            if (dialog && dialog->isWindow() && dialog->parentWidget()) {
                // Once Qt is done closing it: activated at once, the window would lose the
                // keyboard again to the dialog's end.
                QPointer<QWidget> under = dialog->parentWidget()->window();
                QTimer::singleShot(0, this, [under] {
                    if (under && under->isVisible() && !QApplication::activeModalWidget())
                        under->activateWindow();
                });
            }
            return false;
        }
    };
    qApp->installEventFilter(new Keeper(qApp));
}

} // namespace web
