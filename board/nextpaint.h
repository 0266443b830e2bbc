#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace board {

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

// Runs then() once the first window that the application paints has its first frame on screen:
// for a program's own first frame, seen from outside the program's code (a start-up function, a
// page that waits for it). It watches the whole application, whose filters see an event before
// the window's own do, so that then() comes before any other work that waits for that frame.
inline void afterFirstWindowPaint(std::function<void()> then)
{
    class FirstWindow final : public QObject {
    public:
        FirstWindow(QObject* application, std::function<void()> then)
            : QObject(application)
            , then_(std::move(then))
        {
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Paint && widget && widget->isWindow()) {
                // It stays with the application: a deferred delete posted before a browser
                // page's QApplication::exec() would never be delivered, and that pending event
                // would keep every dialog's loop from waiting.
                QCoreApplication::instance()->removeEventFilter(this);
                QTimer::singleShot(0, widget, std::move(then_));
            }
            return false;
        }

    private:
        std::function<void()> then_;
    };
    QCoreApplication::instance()->installEventFilter(
        new FirstWindow(QCoreApplication::instance(), std::move(then)));
}

} // namespace board
