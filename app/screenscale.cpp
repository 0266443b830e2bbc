#include "app/screenscale.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <private/qfont_p.h>
#include <private/qguiapplication_p.h>
#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

namespace {

// Qt's flag that some screen has been given a scale of its own, which it never clears. Taken
// through an explicit instantiation, which alone may name a private member.
template <bool* flag>
struct ScreenScaled {
    friend bool* screenScaledFlag() { return flag; }
};
bool* screenScaledFlag();
template struct ScreenScaled<&QHighDpiScaling::m_screenFactorSet>;

// Once any screen has had a scale of its own, Qt takes scaling for on for good and draws every
// text from then on unhinted: a window given back from a projector's full screen would not be drawn
// as it was. Where no screen is scaled any more, Qt is told so, and the fonts made meanwhile are
// made anew.
void unscaleWhereNoScreenIs()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!std::all_of(screens.begin(), screens.end(),
            [](const QScreen* screen) { return qFuzzyCompare(QHighDpiScaling::factor(screen), qreal(1)); }))
        return;
    *screenScaledFlag() = false;
    // Scales that the environment gives (QT_SCREEN_SCALE_FACTORS) are set again.
    QHighDpiScaling::updateHighDpiScaling();
    QFontCache::instance()->clear();
}

} // namespace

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
    unscaleWhereNoScreenIs();
    // The style draws a button's face once for its size in logical pixels, at the largest ratio of
    // any screen, which Qt works out once: both found anew, or the faces would be drawn from the old
    // scale, blurred or too fine.
    QGuiApplicationPrivate::resetCachedDevicePixelRatio();
    QPixmapCache::clear();
    QWindow* shown = window.isVisible() ? window.windowHandle() : nullptr;
    if (!shown)
        return;
    // Once shown, the window keeps its size in its own pixels, so Qt resizes nothing and would
    // draw the old pixels scaled: the backing store is made anew at the new ratio, and everything
    // repainted in it, as Qt does when a window moves to another screen (a slot of Qt's own
    // window for widgets). A window shown but not drawn yet has none of a size yet: its first
    // frame sizes it.
    if (QBackingStore* store = window.backingStore(); store && store->size().isValid())
        store->resize(store->size());
    if (!QMetaObject::invokeMethod(shown, "handleScreenChange"))
        qWarning("The window is not repainted at the new scale");
}

void followScreenScale(QWidget& window)
{
    QWindow* shown = window.isVisible() ? window.windowHandle() : nullptr;
    if (!shown || !shown->handle())
        return;
    // The window's size in logical pixels is its own pixels' at the new scale, but the widgets
    // keep the one that they last heard of: the part of the window beyond it would be neither laid
    // out nor drawn, and keep the old pixels. Told as the platform tells a resize.
    QResizeEvent resized(shown->size(), window.size());
    QCoreApplication::sendEvent(shown, &resized);
    // The minimum size goes to the window manager in its pixels, at the scale when it was told:
    // stale, a window going back from full screen would be kept as large as the full screen's
    // board.
    shown->handle()->propagateSizeHints();
    window.update();
}

} // namespace app
