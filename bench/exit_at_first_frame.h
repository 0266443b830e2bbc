#pragma once

#include "board/nextpaint.h"

#include <cstdio>
#include <cstdlib>

// Ends the process as soon as the first window shown has its first frame on screen, skipping the
// teardown, which is not part of start-up. exit_at_first_frame.cpp registers it as a start-up
// function, so that a program's own code is unchanged: the two start-up programs stop at the same
// point, detected the same way.
inline void exitAtFirstFrame()
{
    board::afterFirstWindowPaint([] {
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    });
}
