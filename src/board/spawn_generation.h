#pragma once
// Where the content of the container the player holds comes from: the prepared
// queue (the predefined sequence of level 1, a bought rainbow container), otherwise
// a random content drawn from the level's item and colour weights.

#include <deque>

#include "engine/math.h"
#include "level_data/level_data.h"
#include "level_data/level_item.h"

namespace Tavo::Features::GamePlay {

// A random normal content of 1, 2 or 3 blocks (never more than there are colours):
// one block is a jelly at (0, 0); with two or three, one may be a candy (when the
// item weights choose Candy) and the jellies all differ in colour. The weights are
// the generator's own copies (it removes colours it used). `frozenLevel` is not
// used: generated containers are always normal. An empty result logs
// "Failed in spawn data!".
LevelItemContainer CreateItemContainerFromRandomData(ItemTypeProbabilities itemWeights,
                                                     JellyTypeProbabilities colourWeights,
                                                     int frozenLevel);
// A jelly of `colour` covering the one quarter `position`.
LevelItemData CreateRandomJellyData(Engine::Vector2Int position, JellyType colour);
// A candy covering the one quarter `position`.
LevelItemData CreateRandomCandyData(Engine::Vector2Int position);
// A single rainbow jelly at (0, 0); it fills the container when resolved.
LevelItemContainer SpawnRainbowItemData();
// A simpler generator over Color1 … Color5 that play does not call.
LevelItemContainer SpawnRandomItemData(bool frozen);

// The next content to hand out. A random content is generated from copies of the
// weights every time, so every spawn consumes the same draws; the first prepared
// content, when there is one, is taken instead.
LevelItemContainer ChooseNextContainerContent(std::deque<LevelItemContainer>& preparedQueue,
                                              const ItemTypeProbabilities& itemWeights,
                                              const JellyTypeProbabilities& colourWeights);

}  // namespace Tavo::Features::GamePlay
