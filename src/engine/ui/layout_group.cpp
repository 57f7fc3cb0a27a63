#include "engine/ui/layout_group.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

void HorizontalLayoutGroup::Layout() {
    // Two passes over the children (the width, then the places): laid out every
    // frame, so nothing is allocated.
    float total = 0.0f;
    int count = 0;
    for (auto& child : gameObject()->children()) {
        if (!child->activeSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) {
            total += rt->sizeDelta.x;
            ++count;
        }
    }
    if (count == 0) return;
    total += spacing * static_cast<float>(count - 1);
    float x = -total * 0.5f;
    for (auto& child : gameObject()->children()) {
        if (!child->activeSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition.x = x + rt->sizeDelta.x * 0.5f;
        x += rt->sizeDelta.x + spacing;
    }
}

}  // namespace Engine::UI
