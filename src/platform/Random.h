#pragma once
// The one random source of a scene, seedable for repeatable runs (--seed). Its own
// generator and conversions, so a seed gives the same numbers with any standard library.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/MathTypes.h"

namespace pl {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);

    uint64_t NextU64();
    // Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform float in [0, 1].
    float Value();
    Vec3 InsideUnitSphere();
    Vec2 InsideUnitCircle();

    // For n from count down to 2: k uniform in [0, n), swap items k and n-1.
    template <class T>
    void Shuffle(std::vector<T>& list) {
        for (int n = int(list.size()); n > 1; --n) {
            const int k = Range(0, n);
            std::swap(list[size_t(k)], list[size_t(n - 1)]);
        }
    }

private:
    uint64_t s_[4];
};

}  // namespace pl
