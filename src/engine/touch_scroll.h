#pragma once
// TouchScroll: how a finger (or a held mouse button) scrolls a vertical list of
// buttons, the way a phone list does. A press that stays within `slop` pixels is a
// tap and runs what lies under it; once it moves farther it becomes a drag that moves
// the list with the finger, and the button it started on is not run. Let go while
// moving, the list glides on and slows down (a fling); a press during a fling only
// stops it. The scroll never leaves 0 … max(0, content − view).
// Pure arithmetic on pixels (y down), so any immediate-mode host can drive it.

namespace Engine {

class TouchScroll {
public:
    // Pixels a press may wander and still be a tap.
    float slop = 10.0f;
    // Share of the fling's speed kept after one second.
    float decelerationRate = 0.135f;
    // Slower flings than this (pixels per second) stop.
    float stopSpeed = 20.0f;
    // A finger held still this long (seconds) before letting go does not fling.
    float holdBeforeRelease = 0.05f;

    // The highest scroll of a view `viewHeight` tall over `contentHeight` of content.
    static float MaxScroll(float contentHeight, float viewHeight);
    // `scroll` kept inside 0 … MaxScroll.
    static float Clamp(float scroll, float contentHeight, float viewHeight);

    // The list's size; call whenever it may have changed (every frame is fine).
    void SetExtent(float contentHeight, float viewHeight);

    // A press at `y`. `onList`: it landed on the list itself (not on its scroll bar
    // nor outside the view); `scroll` is where the list stands now.
    void Press(float y, bool onList, float scroll);
    // The held pointer is at `y`, `dt` seconds after the previous call. Returns the
    // scroll to show (unchanged while the press is still a tap or not on the list).
    float Move(float y, float dt, float scroll);
    // The pointer is let go.
    void Release();
    // A frame without a press: the fling moves on. Returns the scroll to show.
    float Advance(float dt, float scroll);

    bool dragging() const { return m_State == State::Dragging; }
    bool flinging() const { return m_Velocity != 0.0f && m_State == State::Idle; }
    // True from the moment the latest press became a drag (or stopped a fling) until
    // the next press: a button under the pointer must not run on this release.
    bool swallowsTap() const { return m_SwallowTap; }
    float velocity() const { return m_Velocity; }

private:
    enum class State { Idle, Pressed, Dragging };
    State m_State = State::Idle;
    float m_Content = 0.0f;
    float m_View = 0.0f;
    float m_PressY = 0.0f;
    float m_AnchorY = 0.0f;       // finger position the drag is measured from
    float m_AnchorScroll = 0.0f;  // scroll at that position
    float m_LastY = 0.0f;
    float m_Velocity = 0.0f;  // scroll pixels per second
    float m_Still = 0.0f;     // seconds the dragging finger has not moved
    bool m_SwallowTap = false;
};

}  // namespace Engine
