#pragma once
// Programming errors at public entry points. The message names the fix, e.g.
//   PL_ASSERT(scene != nullptr && "No current scene. Create a pl::Scene first.");
// Data from files, the store or the network is never asserted on: it is validated,
// logged and recovered from.
#include <cstdio>
#include <cstdlib>

#define PL_ASSERT(expr)                                                                  \
    do {                                                                                 \
        if (!(expr)) {                                                                   \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, #expr); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)
