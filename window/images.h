#pragma once

#include "rules/board.h"

#include <QString>
#include <functional>

namespace window {

class Form1;

// The file of a layer's image built into the program, for a screen of the device pixel ratio:
// above 1, the one at twice the size.
QString builtInImage(rules::Layer layer, qreal ratio);

// Where each layer's image is read from, for a screen of the ratio.
using ImageFiles = std::function<QString(rules::Layer layer, qreal ratio)>;

// Gives form its images and its icon, for the ratio of the screen it is on, and shows it. Only
// the uppermost image is decoded before the window is shown; the others and the icon follow right
// after its first frame, before the player can answer a question. Moved to a screen of another
// ratio, the window takes that screen's images. An image that cannot be decoded (a deployment
// without Qt's JPEG plugin, say) would leave the board unplayable: instead the player is told in a
// message box which image failed and why. For the uppermost, the window is then not shown and the
// result is false, for the caller to exit with a failure status; for the others, which fail once
// the event loop runs, the loop is ended with status 1.
bool showWithImages(Form1& form, const ImageFiles& files = builtInImage);

} // namespace window
