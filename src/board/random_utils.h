#pragma once
// Small random helpers. Sample and WeightRandom draw from the engine's shared
// generator (play uses Sample); Shuffle and SampleWithSeed use the utility's own
// generator, which SampleWithSeed reseeds.
//
// RandomPro is a general helper with its own generator, seeded from the clock or
// with a given seed; play does not use it.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/ordered_map.h"
#include "engine/random.h"

namespace Tavo::Features::GamePlay {

class RandomUtils {
public:
    // A uniformly chosen element (index drawn in [0, count)); the list must not be empty.
    template <class T>
    static const T& Sample(const std::vector<T>& list) {
        return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    // r drawn in [0, sum]; the index of the first entry whose running sum is strictly
    // greater than r, or 0.
    static int WeightRandom(const std::vector<float>& weights);
    // For i from the last index down to 1, swaps i with j drawn in [0, i].
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 1;) {
            std::uniform_int_distribution<size_t> pick(0, i);
            std::swap(list[i], list[pick(Generator())]);
        }
    }
    // Reseeds the utility's own generator with `seed` and draws one element with it.
    template <class T>
    static const T& SampleWithSeed(const std::vector<T>& list, uint32_t seed) {
        Generator().seed(seed);
        std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
        return list[pick(Generator())];
    }

private:
    static std::mt19937& Generator();
};

class RandomPro {
public:
    RandomPro();  // seeded from the clock
    explicit RandomPro(uint32_t seed);

    int Range(int min, int max);        // [min, max)
    int RangeFromTo(int min, int max);  // [min, max]
    float Range(float min, float max);  // min + (max - min) * [0, 1)
    bool BinaryChoice();
    Engine::Vector3 InsideUnitSphere();  // each axis in [-1, 1)
    template <class T>
    const T& Sample(const std::vector<T>& list) {
        return list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
    }
    template <class T>
    void Shuffle(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 1;)
            std::swap(list[i], list[static_cast<size_t>(RangeFromTo(0, static_cast<int>(i)))]);
    }
    // r = sum * [0, 1); the first index whose running sum is strictly greater, else 0.
    int WeightRandom(const std::vector<float>& weights);
    template <class K, class V>
    V WeightRandom(const Engine::OrderedMap<K, V>& weights) {
        std::vector<float> values;
        for (const auto& [key, value] : weights)
            values.push_back(static_cast<float>(value));
        if (values.empty()) return V{};
        return (weights.begin() + WeightRandom(values))->second;
    }
    // The first element, in a shuffled order of indices, that passes `filter`.
    template <class T>
    std::optional<T> SampleWhere(const std::vector<T>& list,
                                 const std::function<bool(const T&)>& filter) {
        m_ListIndex.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            m_ListIndex[i] = static_cast<int>(i);
        Shuffle(m_ListIndex);
        for (int i : m_ListIndex)
            if (filter(list[static_cast<size_t>(i)])) return list[static_cast<size_t>(i)];
        return std::nullopt;
    }

private:
    double UnitDouble();  // [0, 1)

    std::mt19937 m_RNG;
    std::vector<int> m_ListIndex;
};

}  // namespace Tavo::Features::GamePlay
