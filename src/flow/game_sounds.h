#pragma once
// GameSounds: the game's sound effects and its background tune, synthesised when
// the game starts (no sound files): soft sine and triangle tones with quick
// envelopes, filtered noise for cracks and breaks.

#include <array>
#include <memory>

#include "engine/audio.h"

namespace Tavo {

struct GameSounds {
    using Clip = std::shared_ptr<const Engine::AudioClip>;
    // Merges by how many blocks went at once: 1, 2, 3, 4, 5 or more (rising pitch).
    static constexpr int kMergeSteps = 5;

    Clip click, drop, land, iceCrack, boxBreak, candy, coin, win, lose, music;
    std::array<Clip, kMergeSteps> merge;

    static GameSounds Make();
};

}  // namespace Tavo
