#pragma once

#include "files/photo.h"
#include "qtservices/qtservices.h"
#include "rules/board.h"
#include "rules/quiz.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace board {

class Form1;

// The file of a layer's image built into the program, for a screen of the device pixel ratio:
// above 1, the one at twice the size.
QString builtInImage(rules::Layer layer, qreal ratio);

// Where each layer's image is read from, for a screen of the ratio.
using ImageFiles = std::function<QString(rules::Layer layer, qreal ratio)>;

// A layer's image for a screen of the ratio, 512 x 345 logical pixels and opaque; nothing when it
// cannot be had, once the player has been told why.
using LayerImages = std::function<std::optional<QPixmap>(rules::Layer layer, qreal ratio)>;

// The images built into the program, decoded from files: at ratio 1 and 2 pixel for pixel, in
// between the larger one smoothly scaled to the screen's own pixels. An image that cannot be
// decoded (a deployment without Qt's JPEG plugin, say) is reported in a message box that names
// it and says why.
LayerImages builtInImages(const ImageFiles& files = builtInImage);

// A round's images: its photograph shown whole, scaled from its own pixels to fit 512 x 345 at
// the ratio, centred on white, and the covers faded from that. fittingRatio1 is the photograph
// decoded for ratio 1 (decodePhoto); for a larger ratio, it is decoded again, once, at that size,
// and a failure is reported in a message box, as for a built-in image.
LayerImages photographImages(files::Photo photo, QImage fittingRatio1);

// What a layer's fade makes of a photograph of any size: the way each cover is made.
QImage layerImageFrom(const QImage& photo, rules::Layer layer);

// Gives form its images and its window its icon, for the ratio of the screen it is on, and shows
// it, and the window it is in. Only
// the uppermost image is made before the window is shown; the others and the icon follow right
// after its first frame, before the player can answer a question. Moved to a screen of another
// ratio, the window takes images for that screen. When the uppermost image cannot be had, the
// window is not shown and the result is false, for the caller to exit with a failure status; when
// another cannot, once the event loop runs, the loop is ended with status 1.
bool showWithImages(Form1& form, const LayerImages& images);

// Builds Form1 for the round and shows it with its images (see showWithImages), with opening
// called before; null when its uppermost image cannot be had, which the player has been told
// of. round must outlive the window.
std::unique_ptr<Form1> openForm1(const rules::Round& round = rules::builtInRound, const LayerImages& images = builtInImages(),
    qtservices::ProgramEnd end = {}, void (*opening)(QWidget&) = nullptr);

} // namespace board
