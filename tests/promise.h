#pragma once

#include <cstdio>
#include <cstdlib>

// How a fuzzer says that a promise of the code it drives is broken: on standard error, then an
// abort, for the fuzzer to keep the input and the replay to fail on it.
[[noreturn]] inline void broken(const char* promise)
{
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

inline void check(bool holds, const char* promise)
{
    if (!holds)
        broken(promise);
}
