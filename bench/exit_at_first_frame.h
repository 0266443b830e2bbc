#pragma once

#include "window/nextpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

// Ends the process as soon as the first window shown has its first frame on screen, skipping the
// teardown, which is not part of start-up. A program registers it with
// Q_COREAPP_STARTUP_FUNCTION, so that its own code is unchanged: the two start-up programs stop
// at the same point, detected the same way.
inline void exitAtFirstFrame()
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
                window::afterNextPaint(*widget, [] {
                    std::fflush(nullptr);
                    std::_Exit(EXIT_SUCCESS);
                });
            }
            return false;
        }
    };
    qApp->installEventFilter(new FirstWindow(qApp));
}
