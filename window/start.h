#pragma once

#include "window/form1.h"

#include <QStringView>
#include <array>
#include <memory>

namespace window {

// The images built into the program, Picture1's first.
inline constexpr std::array<QStringView, 4> embeddedImages {
    u":/window/images/picture1.jpg",
    u":/window/images/picture2.jpg",
    u":/window/images/picture3.jpg",
    u":/window/images/picture4.jpg",
};

// Decodes the images, builds Form1 on them and shows it. An image that cannot be decoded (a
// deployment without Qt's JPEG plugin, say) would leave the board unplayable: instead the player is
// told in a message box which image failed and why, and the result is null, for the caller to
// exit with a failure status.
std::unique_ptr<Form1> openForm1(const std::array<QStringView, 4>& images = embeddedImages);

} // namespace window
