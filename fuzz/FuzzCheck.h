#pragma once
// What a fuzz target asserts: a broken promise stops the run with the reason, so
// libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

#define PL_FUZZ_CHECK(cond, what)                                                      \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)
