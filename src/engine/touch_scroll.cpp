#include "engine/touch_scroll.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float TouchScroll::MaxScroll(float contentHeight, float viewHeight) {
    return std::max(0.0f, contentHeight - viewHeight);
}

float TouchScroll::Clamp(float scroll, float contentHeight, float viewHeight) {
    if (!(scroll > 0.0f)) return 0.0f;  // NaN lands at the top too
    return std::min(scroll, MaxScroll(contentHeight, viewHeight));
}

void TouchScroll::SetExtent(float contentHeight, float viewHeight) {
    m_Content = contentHeight;
    m_View = viewHeight;
}

void TouchScroll::Press(float y, bool onList, float scroll) {
    m_SwallowTap = false;
    if (!onList) {
        m_State = State::Idle;
        return;
    }
    // Touching a gliding list only stops it, as on a phone.
    if (flinging()) m_SwallowTap = true;
    m_Velocity = 0.0f;
    m_State = State::Pressed;
    m_PressY = m_LastY = y;
    m_AnchorScroll = Clamp(scroll, m_Content, m_View);
}

float TouchScroll::Move(float y, float dt, float scroll) {
    if (m_State == State::Idle) return Advance(dt, scroll);
    if (m_State == State::Pressed) {
        const float moved = y - m_PressY;
        if (std::abs(moved) <= slop) return scroll;
        // Past the slop: a drag, measured from where it left the slop so the list
        // follows the finger without a jump.
        m_State = State::Dragging;
        m_SwallowTap = true;
        m_AnchorY = m_PressY + (moved > 0.0f ? slop : -slop);
        m_LastY = m_AnchorY;
        m_Still = 0.0f;
    }
    const float wanted = m_AnchorScroll + (m_AnchorY - y);
    const float shown = Clamp(wanted, m_Content, m_View);
    if (shown != wanted) {
        // Held against an end: turning back moves the list at once.
        m_AnchorScroll = shown;
        m_AnchorY = y;
    }
    if (dt > 0.0f) {
        const float now = (m_LastY - y) / dt;
        m_Velocity += (now - m_Velocity) * 0.5f;
        m_Still = std::abs(m_LastY - y) < 0.5f ? m_Still + dt : 0.0f;
    }
    m_LastY = y;
    return shown;
}

void TouchScroll::Release() {
    if (m_State != State::Dragging || std::abs(m_Velocity) < stopSpeed ||
        m_Still >= holdBeforeRelease)
        m_Velocity = 0.0f;
    m_State = State::Idle;
}

float TouchScroll::Advance(float dt, float scroll) {
    if (m_State != State::Idle || m_Velocity == 0.0f || dt <= 0.0f) return scroll;
    m_Velocity *= std::pow(decelerationRate, dt);
    if (std::abs(m_Velocity) < stopSpeed) {
        m_Velocity = 0.0f;
        return scroll;
    }
    const float wanted = scroll + m_Velocity * dt;
    const float shown = Clamp(wanted, m_Content, m_View);
    if (shown != wanted) m_Velocity = 0.0f;  // an end stops the glide
    return shown;
}

}  // namespace Engine
