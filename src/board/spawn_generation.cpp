/*
 * Builds the blocks of one container by drawing a count, then taking quarters and colours without
 * replacement, so no two blocks share a quarter and no two jellies a colour.
 * ChooseNextContainerContent joins this to the prepared queue: it generates first, then lets a
 * queued content replace the result. The draws come from the engine's shared generator, so adding,
 * removing or reordering one changes what later draws receive.
 */
#include "board/spawn_generation.h"

#include <vector>

#include "board/random_by_probabilities.h"
#include "board/random_utils.h"
#include "engine/log.h"
#include "engine/random.h"

namespace Tavo::Features::GamePlay {

using Engine::Vector2Int;

namespace {
// The quarter positions in their fixed list order.
std::vector<Vector2Int> AllQuarters() {
    return {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
}

// Draws a position from the free list and takes it out.
Vector2Int TakeRandomPosition(std::vector<Vector2Int>& free) {
    // The upper bound is exclusive, so the index fits as long as the list is not empty; callers
    // must see to that.
    const int index = Engine::Random::Range(0, static_cast<int>(free.size()));
    Vector2Int position = free[static_cast<size_t>(index)];
    free.erase(free.begin() + index);
    return position;
}
}  // namespace

LevelItemContainer CreateItemContainerFromRandomData(ItemTypeProbabilities itemWeights,
                                                     JellyTypeProbabilities colourWeights,
                                                     int /*frozenLevel*/) {
    LevelItemContainer content;
    int count = Engine::Random::Range(1, 4);
    // Each jelly uses up a colour, so the count is capped: a drawn 3 with two colours becomes 2.
    // With no colours it becomes 0 and takes the else branch, where a candy is still possible.
    if (static_cast<int>(colourWeights.size()) < count)
        count = static_cast<int>(colourWeights.size());
    std::vector<Vector2Int> free = AllQuarters();

    if (count == 1) {
        if (auto colour = RandomByProbabilities::SelectRandom(colourWeights))
            content.levelItemDataCollection.push_back(CreateRandomJellyData({0, 0}, *colour));
    } else {
        // Empty item weights give nullopt, which never equals Candy, so the content is then
        // jellies only. A single block skips this draw altogether.
        if (RandomByProbabilities::SelectRandom(itemWeights) == ItemType::Candy) {
            content.levelItemDataCollection.push_back(
                CreateRandomCandyData(TakeRandomPosition(free)));
            // The candy is one of the counted blocks: a count of 3 becomes one candy and two
            // jellies.
            --count;
        }
        for (int i = 0; i < count && !free.empty(); ++i) {
            Vector2Int position = TakeRandomPosition(free);
            auto colour = RandomByProbabilities::SelectRandom(colourWeights);
            if (!colour) break;
            // Removing the colour keeps the next jelly different; the remaining weights keep their
            // proportions, since SelectRandom sums them anew on each call.
            colourWeights.Remove(*colour);
            content.levelItemDataCollection.push_back(CreateRandomJellyData(position, *colour));
        }
    }
    if (content.levelItemDataCollection.empty()) Engine::Debug::LogError("Failed in spawn data!");
    return content;
}

LevelItemData CreateRandomJellyData(Vector2Int position, JellyType colour) {
    LevelItemData data;
    data.itemType = ItemType::Jelly;
    data.jellyType = colour;
    data.occupiedCellPoints = {position};
    return data;
}

LevelItemData CreateRandomCandyData(Vector2Int position) {
    LevelItemData data;
    data.itemType = ItemType::Candy;
    data.jellyType = JellyType::Default;
    data.occupiedCellPoints = {position};
    return data;
}

LevelItemContainer SpawnRainbowItemData() {
    LevelItemContainer content;
    content.levelItemDataCollection.push_back(CreateRandomJellyData({0, 0}, JellyType::Rainbow));
    return content;
}

LevelItemContainer SpawnRandomItemData(bool frozen) {
    std::vector<JellyType> colours{JellyType::Color1, JellyType::Color2, JellyType::Color3,
                                   JellyType::Color4, JellyType::Color5};
    // Takes a colour out of the list for good. At most three of the five are taken per content, so
    // the list cannot run empty here.
    auto takeColour = [&colours] {
        const int index = Engine::Random::Range(0, static_cast<int>(colours.size()));
        JellyType colour = colours[static_cast<size_t>(index)];
        colours.erase(colours.begin() + index);
        return colour;
    };
    LevelItemContainer content;
    auto& items = content.levelItemDataCollection;
    const int count = Engine::Random::Range(1, 4);
    if (count == 1) {
        items.push_back(CreateRandomJellyData({0, 0}, takeColour()));
    } else {
        if (Engine::Random::Range(0.0f, 1.0f) > 0.5f)
            items.push_back(CreateRandomCandyData({0, 0}));
        else
            items.push_back(CreateRandomJellyData({0, 0}, takeColour()));
        items.push_back(CreateRandomJellyData({0, 1}, takeColour()));
        if (count == 3) items.push_back(CreateRandomJellyData({1, 0}, takeColour()));
    }
    // The upper bound is exclusive, so a frozen content gets level 1 or 2.
    if (frozen) content.frozenLevel = Engine::Random::Range(1, 3);
    return content;
}

LevelItemContainer ChooseNextContainerContent(std::deque<LevelItemContainer>& preparedQueue,
                                              const ItemTypeProbabilities& itemWeights,
                                              const JellyTypeProbabilities& colourWeights) {
    LevelItemContainer content = CreateItemContainerFromRandomData(itemWeights, colourWeights, 0);
    if (!preparedQueue.empty()) {
        // Moving out leaves an emptied element at the front, so the pop must follow or the next
        // call would hand out that leftover.
        content = std::move(preparedQueue.front());
        preparedQueue.pop_front();
    }
    return content;
}

}  // namespace Tavo::Features::GamePlay
