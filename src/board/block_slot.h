#pragma once
// One quarter of a container. x 0 is the left half and 1 the right half, y 0 the
// bottom half and 1 the top half. A slot belongs to exactly one container for its
// whole life (the container makes its four slots once); `block` is the block that
// covers the quarter, or null.

namespace Tavo::Features::GamePlay {

class BaseBlock;
class BaseBlockContainer;

class BlockSlot {
public:
    int x = 0;
    int y = 0;
    BaseBlock* block = nullptr;
    BaseBlockContainer* blockContainer = nullptr;

    // A jelly block covers the slot and its container can merge (normal containers
    // always, frozen ones once thawed, wooden boxes never). Candies never merge.
    bool IsAvailableForMerging() const;
    // The quarter becomes uncovered.
    void Reset() { block = nullptr; }
};

}  // namespace Tavo::Features::GamePlay
