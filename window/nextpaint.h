#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace window {

// Runs then() once widget's next Paint event has been processed, and with it the whole paint pass,
// whose backing store Qt flushes to the window before the event loop turns again. For a window
// just shown, that is its first frame on screen. Header-only, so that a program can use it
// without linking the game.
inline void afterNextPaint(QWidget& widget, std::function<void()> then)
{
    class Watch final : public QObject {
    public:
        Watch(QWidget& widget, std::function<void()> then)
            : QObject(&widget)
            , then_(std::move(then))
        {
            widget.installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                // The zero timer runs once this paint pass, flush included, is over.
                QTimer::singleShot(0, watched, std::move(then_));
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void()> then_;
    };
    new Watch(widget, std::move(then)); // owned by widget
}

} // namespace window
