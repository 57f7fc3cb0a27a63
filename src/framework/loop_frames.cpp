#include "framework/loop_frames.h"

#include "engine/game_object.h"
#include "engine/time.h"

namespace Tavo {

void LoopFrames::Start() {
    m_Renderer = GetComponent<Engine::SpriteRenderer>();
    m_Index = 0;
    m_LastChange = Engine::Time::timeAsDouble();
}

void LoopFrames::Update() {
    if (!m_Renderer || listFrames.empty() || !(fps > 0.0f)) return;
    const double now = Engine::Time::timeAsDouble();
    // The tolerance keeps exact multiples of the frame time (6 frames of 1/60 s for
    // 10 fps) from waiting an extra frame through rounding.
    if (now - m_LastChange + 1e-6 < 1.0 / fps) return;
    m_LastChange = now;
    m_Index = (m_Index + 1) % static_cast<int>(listFrames.size());
    m_Renderer->SetSprite(listFrames[m_Index]);
}

}  // namespace Tavo
