#pragma once
// HorizontalLayoutGroup: places its active children side by side, centred in its
// rectangle, each at its own width plus `spacing` (laid out every frame, so
// children switched on or off close the row up).

#include "engine/component.h"

namespace Engine::UI {

class HorizontalLayoutGroup : public Behaviour {
public:
    float spacing = 8.0f;
    void LateUpdate() override { Layout(); }
    void Layout();
};

}  // namespace Engine::UI
