#pragma once
// A normal container: holds blocks, always takes part in merges, falls into gaps.

#include "board/base_block_container.h"

namespace Tavo::Features::GamePlay {

class NormalBlockContainer : public BaseBlockContainer {
public:
    // Contract: always Normal.
    BlockContainerType GetBlockContainerType() const override { return BlockContainerType::Normal; }
};

}  // namespace Tavo::Features::GamePlay
