#include "engine/ui/layout_group.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

void HorizontalLayoutGroup::Layout() {
    std::vector<RectTransform*> items;
    float total = 0.0f;
    for (auto& child : gameObject()->children()) {
        if (!child->activeSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        items.push_back(rt);
        total += rt->sizeDelta.x;
    }
    if (items.empty()) return;
    total += spacing * static_cast<float>(items.size() - 1);
    float x = -total * 0.5f;
    for (RectTransform* rt : items) {
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition.x = x + rt->sizeDelta.x * 0.5f;
        x += rt->sizeDelta.x + spacing;
    }
}

}  // namespace Engine::UI
