#include "framework/loop_frames.h"

#include <memory>

#include "engine/game_object.h"
#include "engine/time.h"

namespace Tavo {

void LoopFrames::Start() {
    m_Renderer = GetComponent<Engine::SpriteRenderer>();
    m_Image = m_Renderer ? nullptr : GetComponent<Engine::UI::Image>();
    m_Index = 0;
    m_LastChange = Engine::Time::timeAsDouble();
}

void LoopFrames::BuildUIFrames() {
    m_UIFrames.clear();
    for (const Engine::SpritePtr& frame : listFrames) {
        auto art = std::make_shared<Engine::UI::SlicedSprite>();
        if (frame && frame->mesh) {
            // No borders: the whole drawing scales with the rectangle.
            Engine::Vector2 min, max;
            frame->mesh->Bounds(min, max);
            art->mesh.Append(*frame->mesh, {-min.x, -min.y, 0.0f});
            art->size = {max.x > min.x ? max.x - min.x : 1.0f,
                         max.y > min.y ? max.y - min.y : 1.0f};
        }
        m_UIFrames.push_back(std::move(art));
    }
    m_UIFramesOf = listFrames;
}

void LoopFrames::Show(int index) {
    if (m_Renderer) {
        m_Renderer->SetSprite(listFrames[index]);
        return;
    }
    if (m_UIFramesOf != listFrames) BuildUIFrames();
    m_Image->shape = Engine::UI::ImageShape::Sliced;
    m_Image->sprite = m_UIFrames[index];
}

void LoopFrames::Update() {
    if ((!m_Renderer && !m_Image) || listFrames.empty() || !(fps > 0.0f)) return;
    const double now = Engine::Time::timeAsDouble();
    // The tolerance keeps exact multiples of the frame time (6 frames of 1/60 s for
    // 10 fps) from waiting an extra frame through rounding.
    if (now - m_LastChange + 1e-6 < 1.0 / fps) return;
    m_LastChange = now;
    m_Index = (m_Index + 1) % static_cast<int>(listFrames.size());
    Show(m_Index);
}

}  // namespace Tavo
