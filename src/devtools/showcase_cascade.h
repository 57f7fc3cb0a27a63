#pragma once
// Keeps the board showcase mid-cascade: every twelfth frame a few containers
// merge away (blocks squash and fly to the merge centre, a splash bursts) and the
// ones merged before are refilled with what they held. Deterministic (a fixed
// seed), so pictures taken after a number of frames come out the same every run.
// Used by the drawing benchmark, its allocation check and `wobble-looks --cascade`.

#include <random>
#include <vector>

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
    // Merges every container at once (refilled at the next step): a burst bigger
    // than any the cascade makes, so pools and kept drawings reach their working
    // size before anything is counted.
    void MergeEverything();

private:
    static constexpr int kMergesPerStep = 3;
    void Merge(Features::GamePlay::BaseBlockContainer* container);
    Features::GamePlay::Grid* m_grid;
    std::mt19937 m_rng{7};
    // The containers to refill; each is refilled with the content it keeps (the
    // merge animation leaves it alone), so the driver copies nothing and counting
    // allocations sees only the game's.
    std::vector<Features::GamePlay::BaseBlockContainer*> m_refill;  // room for every node
};

}  // namespace Tavo::DevTools
