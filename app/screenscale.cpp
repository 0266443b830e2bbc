#include "app/screenscale.h"

#include <QBackingStore>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

namespace app {

qreal fittingScale(const QScreen& screen, QSize size)
{
    const QSizeF own = screen.handle()->geometry().size();
    return std::min(own.width() / size.width(), own.height() / size.height());
}

qreal screenScale(const QScreen& screen) { return QHighDpiScaling::factor(&screen); }

void setScreenScale(QWidget& window, qreal scale)
{
    QScreen* screen = window.screen();
    if (scale <= 0 || qFuzzyCompare(scale, QHighDpiScaling::factor(screen)))
        return;
    QHighDpiScaling::setScreenFactor(screen, scale);
    QWindow* shown = window.isVisible() ? window.windowHandle() : nullptr;
    if (!shown)
        return;
    // Once shown, the window keeps its size in its own pixels, so Qt resizes nothing and would
    // draw the old pixels scaled: the backing store is made anew at the new ratio, and everything
    // repainted in it, as Qt does when a window moves to another screen (a slot of Qt's own
    // window for widgets).
    if (QBackingStore* store = window.backingStore())
        store->resize(store->size());
    if (!QMetaObject::invokeMethod(shown, "handleScreenChange"))
        qWarning("The window is not repainted at the new scale");
}

} // namespace app
