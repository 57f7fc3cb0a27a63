/*
 * Binds a row of containers to one band, answers which role a container has in it, and plays the
 * break animation. Init looks the containers up through the pooled Grid and stores plain pointers
 * to them, so Forget has to be called for a container that leaves while the tie still holds.
 * m_BlockCount records the size at binding and selects the animation in Dispose. Dispose leaves
 * the pointers bound; OnRecycled or another Init clears them.
 */
#include "board/tie_line_segment.h"

#include <algorithm>
#include <string>

#include "board/grid.h"
#include "board/grid_node.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "framework/pool.h"

namespace Tavo::Features::GamePlay {
namespace {

std::string PointText(Engine::Vector2Int p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// The container resting on board point `p`, or nullptr when the point is off the
// board or its node is free.
BaseBlockContainer* ContainerAt(Grid* grid, Engine::Vector2Int p) {
    // The bounds are checked before the node lookup, so a bad coordinate from level data ends as
    // nullptr and is reported by Init.
    if (!grid || p.x < 0 || p.y < 0 || p.x >= grid->GetWidth() || p.y >= grid->GetHeight())
        return nullptr;
    GridNode* node = grid->GetGridNode(p.x, p.y);
    return node ? node->GetBlockContainer() : nullptr;
}

void Show(Engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

constexpr float kBandRaise = 0.071f;

}  // namespace

void TieLineSegment::HideBreakingBands() {
    for (Engine::SkeletonAnimation* s : {skeletonTie3, skeletonTie4, skeletonTie5})
        if (s) s->gameObject()->SetActive(false);
}

void TieLineSegment::HideBands() {
    Show(tie3, false);
    Show(tie4, false);
    Show(tie5, false);
}

void TieLineSegment::Init(Engine::Vector2Int startPoint, Engine::Vector2Int endPoint) {
    // Everything from an earlier binding is cleared before the first early return, so a failed
    // Init cannot leave an old band or old pointers behind.
    HideBreakingBands();
    HideBands();
    endPoint1 = endPoint2 = nullptr;
    sandwichedBlockContainers.reset();
    m_BlockCount = 0;

    if (startPoint.y != endPoint.y)
        Engine::Debug::LogError("cant make a tile line segment from difference y of two end point");

    Grid* grid = Pool::Get<Grid>();
    BaseBlockContainer* first = ContainerAt(grid, startPoint);
    BaseBlockContainer* second = ContainerAt(grid, endPoint);
    if (!first || !second) {
        // Names the start point when both ends are missing, since only a found first container
        // switches the text to the end point.
        Engine::Debug::LogError("cant find base block container at: " +
                                PointText(first ? endPoint : startPoint));
        return;
    }
    endPoint1 = first;
    endPoint2 = second;
    sandwichedBlockContainers.emplace();
    // Ordering the columns lets the points come in either direction: x = 4 to x = 1 still visits 2
    // and 3, left to right. endPoint1 stays the container at startPoint, whichever side that is.
    int from = std::min(startPoint.x, endPoint.x);
    int to = std::max(startPoint.x, endPoint.x);
    for (int x = from + 1; x < to; ++x) {
        Engine::Vector2Int p{x, startPoint.y};
        BaseBlockContainer* between = ContainerAt(grid, p);
        if (!between) {
            Engine::Debug::LogError("cant find block container at: " + PointText(p));
            // Leaves the end points and the containers found so far bound, but with m_BlockCount
            // at 0 no band is shown and Dispose plays nothing.
            return;
        }
        sandwichedBlockContainers->push_back(between);
    }

    size_t count = sandwichedBlockContainers->size();
    Show(tie3, count == 1);
    Show(tie4, count == 2);
    Show(tie5, count == 3);
    // The two end points are added to the sandwiched count: columns 1 to 4 hold two between them,
    // so tie4 shows and the count is 4.
    m_BlockCount = static_cast<int>(count) + 2;

    Engine::Vector2 a = grid->GetGridNode(startPoint.x, startPoint.y)->Get2DPosition();
    Engine::Vector2 b = grid->GetGridNode(endPoint.x, endPoint.y)->Get2DPosition();
    // Centres the band between the two end nodes; the depth follows the board height, so a board 8
    // high puts it at z = -8.
    transform()->SetPosition({(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f + kBandRaise,
                              -static_cast<float>(grid->GetHeight())});
}

bool TieLineSegment::IsEndPoint(const BaseBlockContainer* container) const {
    // The null check matters because unbound end points are null too and would match a null
    // argument.
    return container && (container == endPoint1 || container == endPoint2);
}

bool TieLineSegment::IsSandWitchedBlockContainer(const BaseBlockContainer* container) const {
    if (!container || !sandwichedBlockContainers) return false;
    const auto& list = *sandwichedBlockContainers;
    return std::find(list.begin(), list.end(), container) != list.end();
}

bool TieLineSegment::IsAPart(const BaseBlockContainer* container) const {
    return IsEndPoint(container) || IsSandWitchedBlockContainer(container);
}

void TieLineSegment::Dispose(const BaseBlockContainer* container) {
    HideBands();
    Engine::SkeletonAnimation* band = nullptr;
    // Uses the count stored by Init, not the list size, because Forget can shorten the list while
    // the band keeps its length.
    switch (m_BlockCount) {
        case 5:
            band = skeletonTie5;
            break;
        case 4:
            band = skeletonTie4;
            break;
        case 3:
            band = skeletonTie3;
            break;
        // Counts outside 3 to 5 have no band, so the tie ends without an animation.
        default:
            return;
    }
    if (!band) return;
    band->gameObject()->SetActive(true);
    // Any container other than endPoint1 gets "animation2", so callers should pass an end point.
    band->SetAnimation(0, container == endPoint1 ? "animation" : "animation2", false);
}

void TieLineSegment::Forget(const BaseBlockContainer* container) {
    if (!container) return;
    if (endPoint1 == container) endPoint1 = nullptr;
    if (endPoint2 == container) endPoint2 = nullptr;
    // Erases the entry but keeps the optional engaged and m_BlockCount unchanged, so the tie goes
    // on holding its other containers.
    if (sandwichedBlockContainers) std::erase(*sandwichedBlockContainers, container);
}

void TieLineSegment::OnRecycled() {
    endPoint1 = endPoint2 = nullptr;
    sandwichedBlockContainers.reset();
    m_BlockCount = 0;
    HideBands();
    HideBreakingBands();
}

// ---- template ----------------------------------------------------------------------

namespace {
// Lengths of the band-break animations of the art (seconds).
constexpr float kBreakSeconds = 0.5f;

Engine::SkeletonAnimation* MakeBreakingBand(Engine::GameObject& root, const char* name) {
    Engine::GameObject* g = Engine::GameObject::Create(name, root.transform());
    auto* s = g->AddComponent<Engine::SkeletonAnimation>();
    // Dispose may ask for either name, so both need a length on every breaking band.
    s->SetAnimationDuration("animation", kBreakSeconds);
    s->SetAnimationDuration("animation2", kBreakSeconds);
    g->SetActive(false);
    return s;
}
}  // namespace

const Engine::Prefab& TieLineSegmentTemplate() {
    // Built once, on the first call, and shared by later callers through the returned reference.
    static const Engine::Prefab prefab{
        "TieLineSegment", [](Engine::GameObject& root) {
            auto* seg = root.AddComponent<TieLineSegment>();
            seg->tie3 = Engine::GameObject::Create("tie3", root.transform());
            seg->tie4 = Engine::GameObject::Create("tie4", root.transform());
            seg->tie5 = Engine::GameObject::Create("tie5", root.transform());
            seg->skeletonTie3 = MakeBreakingBand(root, "skeletonTie3");
            seg->skeletonTie4 = MakeBreakingBand(root, "skeletonTie4");
            seg->skeletonTie5 = MakeBreakingBand(root, "skeletonTie5");
            // The bands start hidden because their size is unknown until Init has counted the
            // containers.
            seg->tie3->SetActive(false);
            seg->tie4->SetActive(false);
            seg->tie5->SetActive(false);
        }};
    return prefab;
}

}  // namespace Tavo::Features::GamePlay
