#pragma once

#include "rules/board.h"
#include "ui_Form1.h"
#include "window/controls.h"

#include <QStringView>

// Private to the window's sources, which alone see the generated layout.
namespace window {

// Each layer of the board, uppermost first: its control in the layout data, and the image built
// into the program for it, 512 x 345, with the same at 1024 x 690 beside it under Qt's @2x name.
struct LayerRow {
    rules::Layer layer;
    Picture* Ui::Form1::*control;
    QStringView image;
};

inline constexpr LayerRow layerRows[] = {
    { rules::Layer::Picture4, &Ui::Form1::Picture4, u":/window/images/picture4.jpg" },
    { rules::Layer::Picture3, &Ui::Form1::Picture3, u":/window/images/picture3.jpg" },
    { rules::Layer::Picture2, &Ui::Form1::Picture2, u":/window/images/picture2.jpg" },
    { rules::Layer::Picture1, &Ui::Form1::Picture1, u":/window/images/picture1.jpg" },
};

inline const LayerRow& rowOf(rules::Layer layer)
{
    for (const LayerRow& row : layerRows)
        if (row.layer == layer)
            return row;
    Q_UNREACHABLE();
}

} // namespace window
