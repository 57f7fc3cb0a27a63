// The level path's scrollers: the list view's delegate, the saga specialisation and
// the home screen's map with its clamp to the current level.
#include "screens/saga_map.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Tavo {

using Engine::GameObject;
using Engine::UI::RectTransform;

// --- BaseMapScroller ---

void BaseMapScroller::Start() {
    // With isAutoInit off the owner has to call an InitScroller itself. The call is virtual, so a
    // derived scroller runs its own version.
    if (isAutoInit) InitScroller();
}

void BaseMapScroller::InitScroller() {
    // Ends in a jump to true index 0. With reversed scrolling and 5 items that is data index 4,
    // the last cell, so the list opens at its bottom end.
    InitScroller(DEFAULT_NUMBER_BIGITEM, 0, 0.0f);
}

void BaseMapScroller::InitScroller(int n) {
    // Stored before the reload, because the list asks this object for the count and the index
    // mapping is computed from it.
    numberBigItem = n == 0 ? DEFAULT_NUMBER_BIGITEM : n;
    if (!listView) return;
    listView->listDelegate = this;
    if (auto* scroll = Scroll()) {
        scroll->SetPosition({scroll->position().x, 0.0f});
        // Leftover momentum would otherwise carry the list away from the position just set.
        scroll->velocity = {};
    }
    listView->Reload();
}

void BaseMapScroller::InitScroller(int n, int jumpIndex, float cellOffset) {
    if (n == 0) {
        // The one-argument form accepts 0 silently as the default; a caller that also wants a jump
        // is expected to know its count, so 0 is logged here.
        Engine::Debug::LogError("InitScroller numberBigItem = 0");
        n = DEFAULT_NUMBER_BIGITEM;
    }
    InitScroller(n);
    JumpToIndex(jumpIndex, cellOffset);
}

void BaseMapScroller::JumpToIndex(int trueIndex, float cellOffset) {
    StartCoroutine(IEnumDelayJump(trueIndex, cellOffset));
}

Engine::Routine BaseMapScroller::IEnumDelayJump(int trueIndex, float cellOffset) {
    // The jump waits a frame after the reload. The index is mapped only afterwards, so it uses the
    // item count valid at that moment.
    co_await Engine::NextFrame();
    JumpToDataIndex(GetScrollIndex(trueIndex), cellOffset);
}

void BaseMapScroller::JumpToDataIndex(int dataIndex, float cellOffset) {
    Engine::UI::ScrollRect* scroll = Scroll();
    if (!scroll || !listView) return;
    // A cell starting at 2800 with a height of 1400 and an offset of 0.25 gives 2800 + 350 = 3150;
    // the clamp then keeps the view inside the content.
    const float y = listView->OffsetOf(dataIndex) + cellOffset * GetCellViewSize(dataIndex);
    scroll->SetPosition({scroll->position().x, std::clamp(y, 0.0f, scroll->MaxPosition().y)});
    scroll->velocity = {};
    listView->Refresh();
}

float BaseMapScroller::VerticalNormalizedPosition() const {
    Engine::UI::ScrollRect* scroll = Scroll();
    if (!scroll) return 0.0f;
    const float max = scroll->MaxPosition().y;
    // The scroll y is 0 at the top and grows downwards, hence the inversion: y 500 of 2000 gives
    // 0.75. Content that does not exceed the view counts as being at the top.
    return max <= 0.0f ? 1.0f : 1.0f - scroll->position().y / max;
}

void BaseMapScroller::SetVerticalNormalizedPosition(float value) {
    Engine::UI::ScrollRect* scroll = Scroll();
    if (!scroll) return;
    const float max = scroll->MaxPosition().y;
    // Inverse of the getter: 0.75 with a range of 2000 gives y 500. Values outside 0 to 1 are
    // clamped.
    scroll->SetPosition({scroll->position().x, (1.0f - std::clamp(value, 0.0f, 1.0f)) * max});
    if (listView) listView->Refresh();
}

GameObject* BaseMapScroller::CreateCell(Engine::Transform* parent) {
    BaseMapBigItem* cell = prefabBigItem ? prefabBigItem(parent) : nullptr;
    if (cell) return cell->gameObject();
    // Without a template the list still works: an empty plain cell.
    GameObject* o = GameObject::Create("BigItem", parent);
    o->AddComponent<RectTransform>();
    o->AddComponent<BaseMapBigItem>();
    return o;
}

BaseMapBigItem* BaseMapScroller::GetCellView(GameObject* cell, int dataIndex) {
    auto* item = cell ? cell->GetComponent<BaseMapBigItem>() : nullptr;
    if (!item) return nullptr;
    const int trueIndex = GetTrueIndex(dataIndex);
    item->Scroller = listView;
    // Cells are recycled, so header and footer are set on every fill, off as well as on. With
    // reversed scrolling, data index 0 is the last true index and carries the footer at the top of
    // the list.
    item->SetHeader(trueIndex == 0);
    item->SetFooter(trueIndex == numberBigItem - 1);
    item->SetData(trueIndex);
    return item;
}

float BaseMapScroller::GetCellViewSize(int) {
    Engine::UI::ScrollRect* scroll = Scroll();
    // By default one cell is as tall as the scroller, so a single big item fills the view.
    return scroll ? RectTransform::LocalRectOf(scroll->gameObject()).size().y : 0.0f;
}

// --- BaseSagaMapScroller ---

BaseSagaPath* BaseSagaMapScroller::TemplatePath() const {
    if (m_TemplatePath || !prefabBigItem) return m_TemplatePath;
    // Built once under a switched-off holder: only its layout is read.
    GameObject* holder = GameObject::Create("TemplatePathHolder", transform());
    holder->SetActive(false);
    if (BaseMapBigItem* cell = prefabBigItem(holder->transform())) {
        m_TemplatePath = dynamic_cast<BaseSagaPath*>(cell);
        // Collects the markers, so that listItem can be counted and asked for jump offsets.
        if (m_TemplatePath) m_TemplatePath->UpdateListItem();
    }
    return m_TemplatePath;
}

int BaseSagaMapScroller::NumberLevelPerPath() const {
    BaseSagaPath* path = TemplatePath();
    // Never below 1, since NumberOfPath and JumpToLevelProgress divide by this value.
    return path && !path->listItem.empty() ? static_cast<int>(path->listItem.size()) : 1;
}

int BaseSagaMapScroller::NumberOfPath() const {
    const int p = NumberLevelPerPath();
    // With 10 markers per path, 37 levels need 3 + 1 = 4 paths, and 40 levels need exactly 4.
    return m_MaxLevelNeedToShow / p + (m_MaxLevelNeedToShow % p != 0 ? 1 : 0);
}

// Only stores the values. Call it before InitScroller, which then sizes the list from them and
// jumps to the player's level.
void BaseSagaMapScroller::SetLevelProgress(int currentLevel, int maxUnlockLevel,
                                           int maxLevelNeedToShow) {
    m_CurrentLevel = currentLevel;
    m_MaxUnlockLevel = maxUnlockLevel;
    m_MaxLevelNeedToShow = maxLevelNeedToShow;
    m_LastLevel = maxLevelNeedToShow;
    m_IsHaveLevelProgress = true;
}

void BaseSagaMapScroller::InitScroller() {
    if (m_IsHaveLevelProgress) {
        BaseMapScroller::InitScroller(NumberOfPath());
        JumpToLevelProgress();
        return;
    }
    // Without progress the map shows at least one full path: with 10 markers per path the initial
    // 1 becomes 10. No jump follows.
    m_MaxLevelNeedToShow = std::max(m_MaxLevelNeedToShow, NumberLevelPerPath());
    BaseMapScroller::InitScroller(NumberOfPath());
}

BaseMapBigItem* BaseSagaMapScroller::GetCellView(GameObject* cell, int dataIndex) {
    auto* path = dynamic_cast<BaseSagaPath*>(BaseMapScroller::GetCellView(cell, dataIndex));
    // Runs after the base has filled the cell, because the states depend on the level numbers the
    // markers received there.
    if (path && m_IsHaveLevelProgress) path->SetLevelProgress(m_CurrentLevel, m_MaxUnlockLevel);
    return path;
}

float BaseSagaMapScroller::GetCellViewSize(int dataIndex) {
    Engine::UI::ScrollRect* scroll = Scroll();
    if (!scroll) return BaseMapScroller::GetCellViewSize(dataIndex);
    const Engine::Vector2 size = RectTransform::LocalRectOf(scroll->gameObject()).size();
    // The smaller ratio wins, so the layout fits both ways: a 432 by 1170 scroller gives min(0.8,
    // 1) = 0.8 and a cell height of 936.
    const float scale = std::min(size.x / standardFullSize.x, size.y / standardFullSize.y);
    return scale * BaseMapScroller::GetCellViewSize(dataIndex);
}

void BaseSagaMapScroller::JumpToLevelProgress() {
    const int p = NumberLevelPerPath();
    // Levels count from 1 and markers from 0. With 10 per path, level 37 gives k = 36, path 3,
    // marker 6, while level 10 stays in path 0 as marker 9.
    const int k = std::max(0, m_MaxUnlockLevel - 1);
    const int pathIndex = k / p;
    const int markerIndex = k % p;
    BaseSagaPath* path = TemplatePath();
    const float cellOffset = path ? path->GetJumpOffset(markerIndex) : 0.0f;
    JumpToIndex(pathIndex, cellOffset);
}

// --- HomeSagaMap ---

int HomeSagaMap::LevelsToShow(int playerLevel, int lastDesignedLevel) {
    const int ahead = playerLevel + kLevelsAhead;
    if (lastDesignedLevel <= 0) return ahead;
    // With 60 designed levels, a player at 50 gets min(80, 60) = 60, and a player at 70 gets 70,
    // so the player's own level is always included.
    return std::max(playerLevel, std::min(ahead, lastDesignedLevel));
}

BaseMapBigItem* HomeSagaMap::GetCellView(GameObject* cell, int dataIndex) {
    BaseMapBigItem* item = BaseSagaMapScroller::GetCellView(cell, dataIndex);
    auto* path = dynamic_cast<BaseSagaPath*>(item);
    if (!path) return item;
    // Past the designed levels the path ends at the player's level.
    const int limit = lastDesignedLevel > 0 ? std::max(CurrentLevel(), lastDesignedLevel) : 0;
    // Paths are whole, so 57 levels still bring 60 markers and the last 3 are switched off here.
    // Each marker is set both ways because a recycled cell may have hidden it earlier; limit 0
    // hides none.
    for (BaseSagaPathItem* marker : path->listItem)
        marker->gameObject()->SetActive(limit == 0 || marker->Level() <= limit);
    if (auto* home = dynamic_cast<HomeSagaPath*>(path); home && home->footerText) {
        const bool atEnd = lastDesignedLevel > 0 && MaxLevelNeedToShow() >= lastDesignedLevel;
        home->footerText->SetText(atEnd ? "More levels coming soon!"
                                        : "More levels ahead: keep playing!");
    }
    return item;
}

float HomeSagaMap::GetCellViewSize(int) {
    // Fixed, unlike the base's scaled height; JumpToDataIndex reads the same value through the
    // virtual call.
    return kPathHeight;
}

void HomeSagaMap::JumpToLevelProgress() {
    BaseSagaMapScroller::JumpToLevelProgress();
}

void HomeSagaMap::SetOffsetFromPoint(RectTransform* anchorPoint, float offset) {
    m_AnchorPoint = anchorPoint;
    m_Offset = offset;
    CalculateMinOffsetValue();
}

float HomeSagaMap::HeightInContent(const GameObject* object) const {
    Engine::UI::ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->content || !object) return 0.0f;
    const Engine::Vector2 canvasPoint = RectTransform::CanvasRectOf(object).center();
    const Engine::Vector2 local = scroll->content->CanvasToLocal(canvasPoint);
    // The content's pivot is its top edge: local y runs negative downwards.
    return local.y + scroll->content->sizeDelta.y;
}

void HomeSagaMap::CalculateMinOffsetValue() {
    Engine::UI::ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->content || !m_AnchorPoint) return;
    // The anchor's height in the content changes as the list scrolls, so it is measured now and
    // combined with the present scroll position below.
    const float anchorY = HeightInContent(m_AnchorPoint->gameObject()) + m_Offset;
    const float levelY = GetAnchorCurrentLevelAnchorPos();
    const float range = scroll->MaxPosition().y;
    if (range <= 0.0f) {
        // Nothing can scroll, so the limit is dropped; this also avoids dividing by zero.
        m_MinVerticalScrollRectValue = 0.0f;
        return;
    }
    // A marker above the anchor line needs the content lower: a higher position.
    m_MinVerticalScrollRectValue =
        std::clamp(VerticalNormalizedPosition() + (levelY - anchorY) / range, 0.0f, 1.0f);
    const int id = GetInstanceID();
    // An earlier clamp tween has to end first, or two would drive the scroll position at once.
    Engine::DOTween::Kill(ClampTweenId());
    scroll->velocity = {};
    Engine::DOVirtual::Float(
        VerticalNormalizedPosition(), m_MinVerticalScrollRectValue, 0.2f,
        [id](float v) {
            if (auto* map = dynamic_cast<HomeSagaMap*>(Engine::Object::FindByInstanceID(id)))
                map->SetVerticalNormalizedPosition(v);
        })
        .SetId(ClampTweenId())
        .SetUpdate(true);
}

float HomeSagaMap::GetAnchorCurrentLevelAnchorPos() const {
    RectTransform* marker = GetCurrentLevelUI();
    // 0 stands both for a missing marker and for one at the very bottom.
    return marker ? HeightInContent(marker->gameObject()) : 0.0f;
}

RectTransform* HomeSagaMap::GetCurrentLevelUI() const {
    Engine::UI::ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->content) return nullptr;
    // The source, when set, takes precedence over the level given to SetLevelProgress. The search
    // covers existing cells only, so a level whose cell is not built yields null.
    const int level = currentLevelSource ? currentLevelSource() : CurrentLevel();
    for (HomeSagaItem* item :
         scroll->content->gameObject()->GetComponentsInChildren<HomeSagaItem>())
        if (item->Level() == level) return item->GetComponent<RectTransform>();
    return nullptr;
}

void HomeSagaMap::AdjustForLowLevel() {
    if (listView) listView->paddingBottom = kBottomPadding;
    if (bottomPadding && !bottomPadding->activeSelf()) bottomPadding->SetActive(true);
}

void HomeSagaMap::AdjustForHighLevel() {
    if (listView) listView->paddingBottom = 0.0f;
    if (bottomPadding) bottomPadding->SetActive(false);
}

std::string HomeSagaMap::ClampTweenId() const {
    // The instance id keeps one map from killing or waiting for another map's tween.
    return "SagaClamp" + std::to_string(GetInstanceID());
}

void HomeSagaMap::LateUpdate() {
    // Checked every frame rather than on changes only: a drag released below the
    // limit does not move the position again by itself.
    OnScrollValueChanged(VerticalNormalizedPosition());
}

void HomeSagaMap::OnScrollValueChanged(float value) {
    Engine::UI::ScrollRect* scroll = Scroll();
    if (!m_AnchorPoint || !scroll || scroll->isDragging()) return;
    // The tolerance absorbs rounding at the end of a tween: with a limit of 0.2, 0.19995 is
    // accepted and 0.199 springs back.
    if (value >= m_MinVerticalScrollRectValue - 1e-4f) return;
    // This runs every frame, so without the check a new tween would start on each frame of the one
    // still running.
    if (Engine::DOTween::IsTweening(ClampTweenId())) return;
    scroll->velocity = {};
    const int id = GetInstanceID();
    Engine::DOVirtual::Float(
        value, m_MinVerticalScrollRectValue, 0.1f,
        [id](float v) {
            if (auto* map = dynamic_cast<HomeSagaMap*>(Engine::Object::FindByInstanceID(id)))
                map->SetVerticalNormalizedPosition(v);
        })
        .SetId(ClampTweenId())
        .SetUpdate(true);
}

}  // namespace Tavo
