#pragma once

#include <QString>

class QWidget;

namespace window {

// What a screen reader is told of Form1 beyond what Qt tells by itself: that Form1 is a window;
// that Label1 is the score, named "Broj poena", whose value is the score; and that the four
// pictures are one image, the uppermost visible one, named by how many covers are still on it
// and never by what it shows. Installed once, for every Form1.
void installAccessibility();

// The pictures' name while covers of them remain.
QString pictureName(int covers);

// Tells a screen reader that picture is now the uppermost, with fewer covers on it.
void announceUncovered(QWidget& picture);

// Tells a screen reader that the score label shows a new score.
void announceScore(QWidget& label);

} // namespace window
