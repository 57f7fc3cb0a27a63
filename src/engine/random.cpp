/*
 * Draws integers and floats from one shared Mersenne Twister, so an added or reordered draw shifts
 * the results after it.
 */
#include "engine/random.h"

#include <random>

namespace Engine {
namespace {
struct RandomState {
    uint32_t seed = 5489u;
    std::mt19937 gen{5489u};
};
RandomState& State() {
    static RandomState s;
    return s;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    State().seed = seed;
    State().gen.seed(seed);
}
uint32_t Random::Seed() {
    return State().seed;
}
uint32_t Random::NextUInt() {
    return static_cast<uint32_t>(State().gen());
}

int Random::Range(int min, int max) {
    // An empty range consumes no draw, so the sequence stays put.
    if (max <= min) return min;
    // Widened before subtracting, as max - min can overflow int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for game use and stable.
    uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::value() {
    // The divisor becomes 2^32 as a float; draws from 4294967168 up round to it too, giving
    // exactly 1.
    return static_cast<float>(NextUInt()) / 4294967295.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace Engine
