#pragma once
// The templates containers are made from. Each builds the whole object tree once;
// pooled reuse only shows, hides and rescales parts of it:
//
//   <Kind>BlockContainer     the container behaviour, at the node's centre
//     jelly_group            GroupBlock of the four JellyBlocks
//       bottom_left ...      a JellyBlock at its corner (±0.5, ±0.5):
//         body               drawing, a quarter towards the centre, scale 0.5
//         face               face drawing in front of the body
//         leafReference      the point on the body's top edge the leaf follows
//         leaf               GroupLeaf: leaf_0 … leaf_20 (by colour value), leaf_rainbow
//     candy_group            GroupBlock of the four CandyBlocks (each with a body)
//     frozen_group           frozen only: GroupFrozen with frozen_level_1 … _3
//     wooden_group           wooden only: GroupWooden with wooden_level_1 … _3
//
// Corner names: bottom_left, bottom_right, top_left, top_right.

#include "engine/object_pool.h"
#include "level_data/common_types.h"

namespace Tavo::Features::GamePlay {

inline constexpr int kFrozenOverlayCount = 3;
inline constexpr int kWoodenLookCount = 3;

const Engine::Prefab& NormalBlockContainerTemplate();
const Engine::Prefab& FrozenBlockContainerTemplate();
const Engine::Prefab& WoodenBlockContainerTemplate();
// The wooden template for Wooden, the frozen one for Frozen, the normal one otherwise.
const Engine::Prefab& BlockContainerTemplate(Common::BlockContainerType type);

}  // namespace Tavo::Features::GamePlay
