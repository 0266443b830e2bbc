#pragma once

#include <QImage>

namespace board {

// How a layer's image is made from the photograph: the photograph itself, or a cover faded from
// it. The built-in covers were made by this same code from the built-in photograph
// (make-covers), and a round's are made from its own when it opens.
struct Fade {
    qreal saturation = 1; // the share of the colour kept, at the same hue and lightness
    qreal white = 0; // then the share of white mixed in
    bool outlinesOnly = false; // or else white, with the colours showing faintly at edges alone
};

// The image that fade makes of photo, the same size, opaque.
QImage applyFade(const QImage& photo, const Fade& fade);

} // namespace board
