#pragma once

#include "window/form1.h"

#include <QString>
#include <QStringView>
#include <array>
#include <functional>
#include <memory>

namespace window {

// The images built into the program, Picture1's first, each 512 x 345. Beside each is the same at
// 1024 x 690, under Qt's @2x name, for screens of a device pixel ratio above 1.
inline constexpr std::array<QStringView, 4> embeddedImages {
    u":/window/images/picture1.jpg",
    u":/window/images/picture2.jpg",
    u":/window/images/picture3.jpg",
    u":/window/images/picture4.jpg",
};

// The file of an image to decode for a screen of the device pixel ratio: above 1, its @2x one.
QString imageFor(QStringView path, qreal ratio);

// Builds Form1 and shows it with its images. Only Picture4's is decoded before the window is
// shown; the others and the icon follow right after its first frame, before the player can answer
// a question. An image that cannot be decoded (a deployment without Qt's JPEG plugin, say) would
// leave the board unplayable: instead the player is told in a message box which image failed and
// why. For Picture4 the result is then null, for the caller to exit with a failure status; for the
// others, which fail once the event loop runs, the loop is ended with status 1.
std::unique_ptr<Form1> openForm1(const std::array<QStringView, 4>& images = embeddedImages);

// The whole program: makes the application, opens Form1 and runs the event loop until the game
// ends, returning the program's exit status. shown(), when given, is called once Form1 has been
// shown, before the loop runs: the start-up benchmark uses it to stop at the first frame.
int runGame(int& argc, char** argv, const std::function<void(Form1&)>& shown = {});

} // namespace window
