/*
 * Smooths the frame time in Update and paints it as one line of text across the screen. Awake
 * hooks in a drawer that asks for the component's active state, and OnDestroy takes it out again,
 * since its callbacks hold a raw pointer to this object.
 */
#include "devtools/show_fps.h"

#include <cmath>
#include <cstdio>

#include "engine/game_object.h"
#include "engine/immediate_gui.h"
#include "engine/time.h"

namespace Tavo::Modules {

void ShowFPS::Awake() {
    m_Drawer = Engine::ImmediateGuiDrawers::Add([this](Engine::ImmediateGui& gui) { Draw(gui); },
                                                [this] { return isActiveAndEnabled(); });
}

void ShowFPS::OnDestroy() {
    if (m_Drawer) Engine::ImmediateGuiDrawers::Remove(m_Drawer);
    m_Drawer = 0;
}

void ShowFPS::Update() {
    // Moves a tenth of the way to the newest frame time. From 0 with steady 16 ms frames it reads
    // 1.6, then 3.04, so the first moments show too high a rate.
    deltaTime += (Engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

std::string ShowFPS::Text() const {
    char text[64];
    // Before the first Update the time is 0; the rate then reads 0 instead of dividing by it.
    const float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
    return text;
}

void ShowFPS::Draw(Engine::ImmediateGui& gui) {
    const Engine::Vector2 size = gui.ScreenSize();
    // On a screen 1920 high the band is 38.4 high; a topOffset of 0.05 would start it at 96.
    const Engine::GuiRect band{0, topOffset * size.y, size.x, size.y / 50.0f};
    gui.SetFontSize(size.y / 50.0f);
    const std::string text = Text();
    // A one-pixel black ring under the white text keeps it readable on any board.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                gui.Label({band.x + dx, band.y + dy, band.width, band.height}, text,
                          Engine::Color{0, 0, 0, 1});
    gui.Label(band, text, Engine::Color{1, 1, 1, 1});
}

}  // namespace Tavo::Modules
