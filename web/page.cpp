#include "web/page.h"

#include "window/nextpaint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace web {

void tellPage(const char* type)
{
    const emscripten::val window = emscripten::val::global("window");
    window.call<bool>("dispatchEvent", emscripten::val::global("Event").new_(emscripten::val(type)));
}

void announceFirstFrame()
{
    class FirstWindow final : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Show && widget && widget->isWindow()) {
                qApp->removeEventFilter(this);
                window::afterNextPaint(*widget, [] { tellPage("tavirna-first-frame"); });
                deleteLater();
            }
            return false;
        }
    };
    qApp->installEventFilter(new FirstWindow(qApp));
}

namespace {

emscripten::val toJs(const QString& text) { return emscripten::val(text.toStdString()); }

// What the page's windows show as text: for each visible window, its title and the object name
// and text of each of its visible labels and buttons. Qt 6.4 gives a page no accessibility tree,
// so this is how a test in the browser reads captions, the score and the dialogs.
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
        shown.set("className", emscripten::val(window->metaObject()->className()));
        shown.set("texts", texts);
        windows.call<void>("push", shown);
    }
    return windows;
}

} // namespace

} // namespace web

EMSCRIPTEN_BINDINGS(tavirna_page)
{
    emscripten::function("tavirnaShownTexts", &web::shownTexts);
}
