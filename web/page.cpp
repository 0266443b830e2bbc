#include "web/page.h"

#include "window/nextpaint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <emscripten/val.h>

namespace web {

void tellPage(const char* type)
{
    const emscripten::val window = emscripten::val::global("window");
    window.call<bool>(
        "dispatchEvent", emscripten::val::global("Event").new_(emscripten::val(type)));
}

void announceFirstFrame()
{
    window::afterFirstWindowPaint([] { tellPage("tavirna-first-frame"); });
}

namespace {

emscripten::val toJs(const QString& text) { return emscripten::val(text.toStdString()); }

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
                    emscripten::val::global("window").set("tavirnaShown", shownTexts());
                });
            }
            return false;
        }

    private:
        bool pending_ = false;
    };
    qApp->installEventFilter(new Publisher(qApp));
}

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
