#pragma once

#include <QSize>

class QScreen;
class QWidget;

// A whole screen drawn larger, as a projector shows a quiz night and a page fits the game to its
// canvas: every window on it, dialogs included, drawn sharp at the new scale, each in its own
// logical pixels.
namespace app {

// The scale at which size, in logical pixels, just fits the screen's own pixels.
qreal fittingScale(const QScreen& screen, QSize size);

// The screen's scale now, device pixels per logical pixel.
qreal screenScale(const QScreen& screen);

// Draws window's screen at that scale, window repainted whole at once; a shown window keeps its
// size in its own logical pixels until it is resized.
void setScreenScale(QWidget& window, qreal scale);

// After setScreenScale, a shown window whose platform keeps its size in the screen's pixels (a
// desktop's): its widgets told its size in logical pixels at the new scale, laid out and drawn
// anew over the whole of it, and its size limits told the window manager at that scale, before it
// next sizes the window.
void followScreenScale(QWidget& window);

} // namespace app
