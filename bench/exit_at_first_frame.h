#pragma once

#include "board/nextpaint.h"

#include <cstdio>
#include <cstdlib>

// Ends the process as soon as the first window shown has its first frame on screen, skipping the
// teardown, which is not part of start-up. exit_at_first_frame.cpp registers it as a start-up
// function, so that a program's own code is unchanged: the two start-up programs stop at the same
// point, detected the same way. Where BENCH_SMAPS names a file, the process's /proc/self/smaps at
// that frame is copied into it first, for the start-up timer to list the libraries mapped.
inline void exitAtFirstFrame()
{
    board::afterFirstWindowPaint([] {
        if (const char* path = std::getenv("BENCH_SMAPS")) {
            std::FILE* from = std::fopen("/proc/self/smaps", "rb");
            std::FILE* to = std::fopen(path, "wb");
            char buffer[65536];
            for (std::size_t n; from && to && (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;)
                std::fwrite(buffer, 1, n, to);
            if (from)
                std::fclose(from);
            if (to)
                std::fclose(to);
        }
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    });
}
