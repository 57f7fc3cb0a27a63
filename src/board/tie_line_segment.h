#pragma once
// A tie square: a band across one row of the start board that binds a run of
// side-by-side containers. Its two outer containers are the end points, the ones
// between them are sandwiched. While it holds, none of its containers falls or is
// shuffled and the sandwiched ones never merge; it breaks when a merge empties an
// end point (or leaves it holding only a candy).
//
// Object tree (see TieLineSegmentTemplate): the segment root carries this behaviour;
// children "tie3", "tie4", "tie5" are the bands for 3, 4 and 5 containers and
// "skeletonTie3/4/5" their breaking animations.

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object_pool.h"
#include "engine/skeleton_animation.h"

namespace Tavo::Features::GamePlay {

class BaseBlockContainer;

class TieLineSegment : public Engine::Behaviour, public Engine::IPoolable {
public:
    BaseBlockContainer* endPoint1 = nullptr;
    BaseBlockContainer* endPoint2 = nullptr;
    // Containers strictly between the end points, left to right; nullopt until Init
    // found both end points.
    std::optional<std::vector<BaseBlockContainer*>> sandwichedBlockContainers;
    Engine::GameObject* tie3 = nullptr;
    Engine::GameObject* tie4 = nullptr;
    Engine::GameObject* tie5 = nullptr;
    Engine::SkeletonAnimation* skeletonTie3 = nullptr;
    Engine::SkeletonAnimation* skeletonTie4 = nullptr;
    Engine::SkeletonAnimation* skeletonTie5 = nullptr;

    // Binds the containers resting on the row from `startPoint` to `endPoint` (board
    // coordinates) and shows the band for their count. Logs and binds nothing when
    // an end node is free.
    void Init(Engine::Vector2Int startPoint, Engine::Vector2Int endPoint);

    bool IsEndPoint(const BaseBlockContainer* container) const;
    bool IsSandWitchedBlockContainer(const BaseBlockContainer* container) const;
    bool IsAPart(const BaseBlockContainer* container) const;

    // Plays the break: the band for the bound count, "animation" when `container`
    // is the first end point, "animation2" when it is the second.
    void Dispose(const BaseBlockContainer* container);

    // Drops every reference to `container` (it left play without breaking the
    // tie), so a pooled object reused as a new container is never bound by mistake.
    void Forget(const BaseBlockContainer* container);

    int GetBlockCount() const { return m_BlockCount; }

    // Contract: called by the pool on reuse; the segment starts unbound and hidden.
    void OnRecycled() override;

private:
    void HideBands();
    void HideBreakingBands();

    int m_BlockCount = 0;
};

// The segment template: root "TieLineSegment" with the bands and break animations.
const Engine::Prefab& TieLineSegmentTemplate();

}  // namespace Tavo::Features::GamePlay
