/*
 * Weighted picks walk a running sum until it passes one random draw, so an entry's chance is its
 * weight divided by the sum. RandomUtils::WeightRandom draws from the engine's shared generator,
 * whereas RandomPro draws from its own m_RNG, so the same seed followed by the same calls repeats
 * the results.
 */
#include "board/random_utils.h"

#include <chrono>

namespace Tavo::Features::GamePlay {

int RandomUtils::WeightRandom(const std::vector<float>& weights) {
    float sum = 0.0f;
    for (float w : weights)
        sum += w;
    const float r = Engine::Random::Range(0.0f, sum);
    float running = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        // Strict, so a zero weight is skipped: for {0, 2} and r = 0 the sum is still 0 at index 0,
        // and index 1 wins.
        if (running > r) return static_cast<int>(i);
    }
    // Reached when r equals the sum and for an empty list, where 0 is not a valid index.
    return 0;
}

std::mt19937& RandomUtils::Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

RandomPro::RandomPro()
    : m_RNG(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

RandomPro::RandomPro(uint32_t seed) : m_RNG(seed) {}

int RandomPro::Range(int min, int max) {
    // The distribution needs min <= max - 1; an empty range answers min without a draw.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(m_RNG);
}

int RandomPro::RangeFromTo(int min, int max) {
    if (max < min) return min;
    return std::uniform_int_distribution<int>(min, max)(m_RNG);
}

float RandomPro::Range(float min, float max) {
    return min + (max - min) * static_cast<float>(UnitDouble());
}

bool RandomPro::BinaryChoice() {
    return UnitDouble() < 0.5;
}

Engine::Vector3 RandomPro::InsideUnitSphere() {
    auto axis = [this] { return static_cast<float>(UnitDouble() * 2.0 - 1.0); };
    float x = axis();
    float y = axis();
    float z = axis();
    return {x, y, z};
}

int RandomPro::WeightRandom(const std::vector<float>& weights) {
    double sum = 0.0;
    for (float w : weights)
        sum += w;
    const double r = sum * UnitDouble();
    double running = 0.0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > r) return static_cast<int>(i);
    }
    return 0;
}

double RandomPro::UnitDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_RNG);
}

}  // namespace Tavo::Features::GamePlay
