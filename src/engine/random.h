#pragma once
// The engine's shared random generator. Seedable so that a run can be replayed
// exactly; the sequence depends only on the seed (no library distributions).

#include <cstdint>

namespace Engine {

class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t Seed();
    // Integer in [min, max); answers min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max] (both ends possible).
    static float Range(float min, float max);
    // Float in [0, 1].
    static float value();
    static uint32_t NextUInt();
};

}  // namespace Engine
