#pragma once
// Pointer input: mouse and touch become one stream of pointer events in screen
// points (game-view pixels, origin bottom-left), delivered in the frame's Input
// phase. Only the primary pointer (the first one pressed while none is held)
// produces events, so a second finger never moves the held container.
//   Input                state of the primary pointer, this frame's events,
//                        simulated input for tests and tools, interceptors for UI
//   PointerEventTrigger  a component that calls its listeners for presses that
//                        begin inside its screen area, and for their drags and release

#include <functional>
#include <map>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"

namespace Engine {

// Keys the game and its tools read (desktop keyboards only).
enum class KeyCode {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Delete,
    Tab,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Count
};

// Cancel ends a press without a release (the window lost focus): nothing is dropped.
enum class PointerPhase { Down = 0, Drag = 1, Up = 2, Cancel = 3 };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vector2 screenPosition;
    Vector2 pressPosition;  // where this press began
    Vector2 delta;          // movement since the previous event of this press
    // The screen point seen by the main camera at depth 0 (zero without a camera).
    Vector3 worldPosition;
    // Set when an interceptor took the press this event belongs to.
    bool consumed = false;
};

class Input {
public:
    // Button 0 is the primary pointer (left mouse button or first finger).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // Events of the primary pointer this frame, in arrival order.
    static const std::vector<PointerEvent>& pointerEvents();

    // Keyboard state this frame (false for every key while an overlay takes the keys).
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static void SimulateKey(KeyCode key, bool down);

    // Off: presses reach neither the interceptors nor the triggers (they are marked
    // consumed, and still listed in pointerEvents), and keys read as up. An overlay
    // that covers the game (the developer panel) turns it off while it is open.
    static void SetGameInputEnabled(bool enabled);
    static bool gameInputEnabled();

    // Queues a pointer event as if the platform had sent it; it is delivered in
    // the next Input phase. Drag without a press and a second Down are ignored.
    static void SimulatePointer(PointerPhase phase, Vector2 screenPosition, int pointerId = 0);

    // An interceptor sees each press first; answering true keeps it (and its drags
    // and release) from the triggers (the UI takes presses on its buttons this way).
    // Interceptors are asked in the order they were added, except that `onTop` ones
    // (an overlay over everything, such as a full-screen ad) come before all others,
    // the newest first: a UI canvas underneath must not take the overlay's taps.
    using Interceptor = std::function<bool(const PointerEvent&)>;
    static int AddInterceptor(Interceptor interceptor, bool onTop = false);
    static void RemoveInterceptor(int id);

    // Frame loop only.
    struct Internal;
};

struct Input::Internal {
    static void BeginFrame();
    // Feeds a raw pointer report (screen point); Move without a press is a hover.
    static void Feed(PointerPhase phase, int pointerId, Vector2 screenPosition);
    // Delivers queued simulated events, then this frame's events to the triggers.
    static void Dispatch();
    // Feeds a key change (the platform's key-down repeats are ignored).
    static void FeedKey(KeyCode key, bool down);
    // Ends a held press with a Cancel event, never a release (window lost focus).
    static void CancelPress();
    static void Reset();
};

enum class EventTriggerType { PointerDown = 0, PointerUp = 1, Drag = 2, Cancel = 3 };

class PointerEventTrigger : public Behaviour {
public:
    using Listener = std::function<void(const PointerEvent&)>;
    PointerEventTrigger();
    ~PointerEventTrigger() override;

    void AddListener(EventTriggerType type, Listener listener);
    void ClearListeners();
    // Presses outside this screen rectangle are not taken; zero size = whole screen.
    void SetScreenArea(ScreenRect area) { m_area = area; }
    ScreenRect screenArea() const { return m_area; }

    // Frame loop: delivers one event (captures the press on Down inside the area).
    void Deliver(const PointerEvent& event);
    static const std::vector<PointerEventTrigger*>& All();

private:
    bool Contains(Vector2 screen) const;
    std::multimap<EventTriggerType, Listener> m_listeners;
    ScreenRect m_area;
    bool m_captured = false;
};

}  // namespace Engine
