#pragma once

#include "platform/nextpaint.h"

#include <QWidget>
#include <cstdio>
#include <cstdlib>

// Ends the process as soon as window's first frame is on screen, skipping the teardown, which is
// not part of start-up: the two start-up programs stop at the same point, detected the same way.
inline void exitAtFirstFrame(QWidget& window)
{
    platform::afterNextPaint(window, [] {
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    });
}
