#pragma once

// What a screen reader is told of Form1 beyond what Qt tells by itself and what the layout data
// names: that Form1 is a window; that the score is a value; and that the four pictures are one
// image, the uppermost visible one, named by how many covers are still on it and never by what
// it shows.
namespace board {

// Installs the interfaces for Form1, its pictures and its score. Once per process, before the
// first Form1 is made.
void installAccessibility();

} // namespace board
