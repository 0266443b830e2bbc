#pragma once

#include "board/controls.h"
#include "board/covers.h"
#include "rules/board.h"
#include "ui_Form1.h"

#include <QStringView>

// Private to the window's sources, which alone see the generated layout.
namespace board {

// Each layer of the board, uppermost first: its control in the layout data; the image built into
// the program for it, 512 x 345, with the same at 1024 x 690 beside it under Qt's @2x name; and the
// fade that makes it from a photograph.
struct LayerRow {
    rules::Layer layer;
    Picture* Ui::Form1::*control;
    QStringView image;
    Fade fade;
};

inline constexpr LayerRow layerRows[] = {
    { rules::Layer::Picture4, &Ui::Form1::Picture4, u":/board/images/picture4.jpg",
        { .outlinesOnly = true } },
    { rules::Layer::Picture3, &Ui::Form1::Picture3, u":/board/images/picture3.jpg",
        { .saturation = 0.55, .white = 0.68 } },
    { rules::Layer::Picture2, &Ui::Form1::Picture2, u":/board/images/picture2.jpg",
        { .saturation = 0.85, .white = 0.30 } },
    { rules::Layer::Picture1, &Ui::Form1::Picture1, u":/board/images/picture1.jpg", {} },
};

inline const LayerRow& rowOf(rules::Layer layer)
{
    for (const LayerRow& row : layerRows)
        if (row.layer == layer)
            return row;
    Q_UNREACHABLE();
}

} // namespace board
