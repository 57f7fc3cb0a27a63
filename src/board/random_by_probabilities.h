#pragma once
// Weighted random choice over an insertion-ordered map of weights, drawing from the
// engine's shared generator.

#include <optional>

#include "engine/log.h"
#include "engine/ordered_map.h"
#include "engine/random.h"

namespace Tavo::Features::GamePlay {

class RandomByProbabilities {
public:
    // One key, with probability proportional to its weight: r is drawn in
    // [0, total] and the first key whose running sum reaches r wins (the last key
    // when rounding leaves none). An empty map logs and answers nullopt.
    template <class K>
    static std::optional<K> SelectRandom(const Engine::OrderedMap<K, float>& weights) {
        if (weights.size() == 0) {
            Engine::Debug::LogError("Can not random in zero entries dictionary!");
            return std::nullopt;
        }
        float total = 0.0f;
        for (const auto& [key, weight] : weights)
            total += weight;
        const float r = Engine::Random::Range(0.0f, total);
        float running = 0.0f;
        for (const auto& [key, weight] : weights) {
            running += weight;
            if (r <= running) return key;
        }
        return (weights.end() - 1)->first;
    }
};

}  // namespace Tavo::Features::GamePlay
