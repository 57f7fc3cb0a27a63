// The level path's cells (paths) and their level markers.
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screens/saga_map.h"

namespace Tavo {

using Engine::GameObject;
using Engine::UI::RectTransform;

namespace {
// Where a marker lands after the jump: this far above the cell's middle line is
// put at the view's top, so the marker sits a little above the middle of the view.
constexpr float kJumpViewLine = HomeSagaMap::kPathHeight / 2 - 620.0f;

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// --- BaseMapBigItem ---

void BaseMapBigItem::SetData(int scrollIndex) {
    SetScrollIndex(scrollIndex);
    if (auto* image = GetComponent<Engine::UI::Image>()) {
        gameObject()->SetName("BigItem-" + std::to_string(scrollIndex));
        // The colour cycles with the index: with 4 colours, index 6 takes entry 2. The list must
        // not be empty, since the remainder divides by its size.
        image->color = m_TestColors[static_cast<size_t>(scrollIndex) % m_TestColors.size()];
    }
}

void BaseMapBigItem::SetHeader(bool on) {
    Show(header, on);
}

void BaseMapBigItem::SetFooter(bool on) {
    Show(footer, on);
}

// --- BaseSagaPath ---

void BaseSagaPath::UpdateListItem() {
    // Takes direct children in hierarchy order and passes over those without an item component.
    // That order decides which level each marker gets, so moving a child renumbers the path.
    listItem.clear();
    Engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* item = t->GetChild(i)->gameObject()->GetComponent<BaseSagaPathItem>())
            listItem.push_back(item);
}

// Levels count from 1: with 10 markers per cell, index 2 covers 21 to 30. An empty listItem gives
// 1 here and 0 from MaxLevel, which is an empty range.
int BaseSagaPath::MinLevel() const {
    return ScrollIndex() * static_cast<int>(listItem.size()) + 1;
}

int BaseSagaPath::MaxLevel() const {
    return static_cast<int>(listItem.size()) * (ScrollIndex() + 1);
}

void BaseSagaPath::SetData(int scrollIndex) {
    SetScrollIndex(scrollIndex);
    gameObject()->SetName("SagaPath-" + std::to_string(scrollIndex));
    const int count = static_cast<int>(listItem.size());
    for (int i = 0; i < count; ++i)
        listItem[static_cast<size_t>(i)]->SetData(i + scrollIndex * count + 1);
}

void BaseSagaPath::SetLevelProgress(int currentLevel, int maxUnlockLevel) {
    const int count = static_cast<int>(listItem.size());
    for (int i = 1; i <= count; ++i) {
        // Same numbering as SetData, taken from the stored index, so a reused cell needs SetData
        // first.
        const int level = i + ScrollIndex() * count;
        listItem[static_cast<size_t>(i - 1)]->SetLevelState(level > maxUnlockLevel,
                                                            level == currentLevel);
    }
}

float BaseSagaPath::GetJumpOffset(int itemIndex) const {
    if (itemIndex < 0 || itemIndex >= static_cast<int>(listItem.size())) return 0.0f;
    return listItem[static_cast<size_t>(itemIndex)]->GetJumpOffset();
}

// --- BaseSagaPathItem ---

void BaseSagaPathItem::SetData(int level) {
    SetLevel(level);
    gameObject()->SetName("SagaMapItem-" + std::to_string(level));
    if (textLevel) textLevel->SetText(std::to_string(level));
    if (button) {
        // A cell given a new level would otherwise keep its old click handler beside the new one.
        button->RemoveAllListeners();
        button->AddListener(
            [level] { Engine::Debug::Log("Click SagaMapItem " + std::to_string(level)); });
    }
}

void BaseSagaPathItem::SetLevelState(bool isLock, bool isCurrentPlay) {
    if (!imageState) return;
    // The lock is tested first, so a level that is both locked and current shows as locked.
    if (isLock)
        imageState->color = {0.5f, 0.5f, 0.5f, 1};
    else if (isCurrentPlay)
        imageState->color = {1, 0.92156863f, 0.015686275f, 1};
    else
        imageState->color = {0, 1, 0, 1};
}

// The result is a fraction of the cell's height, for a marker placed relative to the cell's
// centre. If the cell and kPathHeight are both 1600, the view line is 180, and a marker at y 0
// gives (800 - 0 + 180) / 1600 = 0.6125, less JumpOffset. A missing parent or zero height returns
// 0 before the division.
float BaseSagaPathItem::GetJumpOffset() const {
    const GameObject* parent =
        transform()->parent() ? transform()->parent()->gameObject() : nullptr;
    const float h = parent ? RectTransform::LocalRectOf(parent).size().y : 0.0f;
    const auto* rt = GetComponent<RectTransform>();
    if (h <= 0.0f || !rt) return 0.0f;
    return (h * 0.5f - rt->anchoredPosition.y + kJumpViewLine) / h - JumpOffset();
}

// --- HomeSagaItem ---

void HomeSagaItem::SetData(int level) {
    BaseSagaPathItem::SetData(level);
    // Undoes the click handler the base call has just added: markers on the home path show levels
    // but take no taps.
    if (button) {
        button->RemoveAllListeners();
        button->SetInteractable(false);
    }
    const std::string text = std::to_string(level);
    for (Engine::UI::Text* t : {txtCurrentLevel, txtNextLevel, txtPreviousLevel})
        if (t) t->SetText(text);
}

void HomeSagaItem::SetLevelState(bool isLock, bool isCurrentPlay) {
    // Everything goes off first because a reused marker may still show its former state. A level
    // that is neither locked nor current leaves all five groups hidden.
    for (GameObject* g :
         {groupPreviousLine, groupNextLine, groupCurrentLevel, groupNextLevel, groupPreviousLevel})
        Show(g, false);
    if (isLock) {
        Show(groupNextLevel, true);
        Show(groupNextLine, true);
    } else if (isCurrentPlay) {
        Show(groupCurrentLevel, true);
        Show(groupNextLine, true);
    }
}

}  // namespace Tavo
