#pragma once
// Keeps the board showcase mid-cascade: every twelfth frame a few containers
// merge away (blocks squash and fly to the merge centre, a splash bursts) and the
// ones merged before are refilled with what they held. Deterministic (a fixed
// seed), so pictures taken after a number of frames come out the same every run.
// Used by the drawing benchmark, its allocation check and `wobble-looks --cascade`.

#include <array>
#include <cstddef>
#include <random>
#include <utility>

#include "level_data/level_item.h"

namespace Tavo::Features::GamePlay {
class BaseBlockContainer;
class Grid;
}  // namespace Tavo::Features::GamePlay

namespace Tavo::DevTools {

class ShowcaseCascade {
public:
    // Installs the board's splash effects from the pooled configuration.
    explicit ShowcaseCascade(Features::GamePlay::Grid* grid);
    // Call once before each frame, with the frame's number.
    void operator()(int frame);

private:
    static constexpr int kMergesPerStep = 3;
    Features::GamePlay::Grid* m_grid;
    std::mt19937 m_rng{7};
    // The contents to refill, copied into storage kept from step to step: a warm
    // cascade allocates nothing of its own, so counting allocations sees the game's.
    std::array<
        std::pair<Features::GamePlay::BaseBlockContainer*, Features::GamePlay::LevelItemContainer>,
        kMergesPerStep>
        m_refill{};
    size_t m_refillCount = 0;
};

}  // namespace Tavo::DevTools
