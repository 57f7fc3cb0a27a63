/*
 * Keeps one shared input state and turns raw and simulated pointer and key reports into state the
 * game can poll and events it can listen to. BeginFrame clears what lasts a single frame, so it
 * has to run before that frame's reports arrive through Feed and FeedKey. Dispatch then replays
 * the simulated queues through the same two functions and hands the frame's unconsumed events to
 * the enabled triggers. Interceptors are asked earlier, inside Feed, and their verdict on a press
 * holds until that press ends.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/rendering.h"

namespace Engine {
namespace {
struct Queued {
    PointerPhase phase;
    int id;
    Vector2 position;
};

struct InputState {
    bool held = false;
    int heldId = 0;
    bool downThisFrame = false;
    bool upThisFrame = false;
    Vector2 position;
    Vector2 pressPosition;
    bool intercepted = false;
    std::vector<PointerEvent> events;
    std::vector<Queued> simulated;
    std::map<int, Input::Interceptor> interceptors;
    int nextInterceptor = 1;
    bool gameInput = true;
    bool keys[static_cast<int>(KeyCode::Count)] = {};
    bool keysDown[static_cast<int>(KeyCode::Count)] = {};
    std::vector<std::pair<KeyCode, bool>> simulatedKeys;
};
// Slot 0 stands for no key: None and out-of-range values land there, and callers stop on 0 before
// they touch the key arrays.
int KeyIndex(KeyCode key) {
    int i = static_cast<int>(key);
    return i > 0 && i < static_cast<int>(KeyCode::Count) ? i : 0;
}
InputState& S() {
    static InputState s;
    return s;
}
std::vector<PointerEventTrigger*>& Triggers() {
    static std::vector<PointerEventTrigger*> all;
    return all;
}

Vector3 WorldPoint(Vector2 screen) {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {w.x, w.y, 0.0f};
}
}  // namespace

bool Input::GetMouseButton(int button) {
    return button == 0 && S().held;
}
bool Input::GetMouseButtonDown(int button) {
    // A press and release within one frame leave both frame flags true while held is already
    // false, so polling still sees a quick tap.
    return button == 0 && S().downThisFrame;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().upThisFrame;
}
Vector3 Input::mousePosition() {
    return {S().position.x, S().position.y, 0.0f};
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return S().events;
}

bool Input::GetKey(KeyCode key) {
    int i = KeyIndex(key);
    // The switch masks only the reading. FeedKey goes on tracking keys, so one still held when
    // game input returns reads as held again.
    return i && S().gameInput && S().keys[i];
}
bool Input::GetKeyDown(KeyCode key) {
    int i = KeyIndex(key);
    return i && S().gameInput && S().keysDown[i];
}
void Input::SimulateKey(KeyCode key, bool down) {
    S().simulatedKeys.emplace_back(key, down);
    Rendering::Install();
}
void Input::SetGameInputEnabled(bool enabled) {
    // A press already under way keeps the verdict it got on Down; the change counts from the next
    // press.
    S().gameInput = enabled;
}
bool Input::gameInputEnabled() {
    return S().gameInput;
}

void Input::SimulatePointer(PointerPhase phase, Vector2 screenPosition, int pointerId) {
    S().simulated.push_back({phase, pointerId, screenPosition});
    Rendering::Install();
}

int Input::AddInterceptor(Interceptor interceptor, bool onTop) {
    // The map is asked in key order: on-top ones take negative keys, newest lowest.
    const int serial = S().nextInterceptor++;
    // Adding a normal, an on-top and another on-top one gives 1, -2 and -3, asked as -3, -2, 1.
    // The counter is not set back, even by Reset, so an old id cannot remove a newer interceptor.
    const int id = onTop ? -serial : serial;
    S().interceptors.emplace(id, std::move(interceptor));
    return id;
}
void Input::RemoveInterceptor(int id) {
    S().interceptors.erase(id);
}

void Input::Internal::BeginFrame() {
    InputState& s = S();
    s.events.clear();
    s.downThisFrame = false;
    s.upThisFrame = false;
    std::fill(std::begin(s.keysDown), std::end(s.keysDown), false);
}

void Input::Internal::FeedKey(KeyCode key, bool down) {
    InputState& s = S();
    int i = KeyIndex(key);
    if (!i) return;
    // Compares with the old state, so it must come before the store below: a repeated down finds
    // the key already set and does not raise keysDown again.
    if (down && !s.keys[i]) s.keysDown[i] = true;
    s.keys[i] = down;
}

void Input::Internal::Feed(PointerPhase phase, int pointerId, Vector2 screen) {
    InputState& s = S();
    if (phase == PointerPhase::Down) {
        if (s.held) return;  // a second finger: ignored until the first lifts
        s.held = true;
        s.heldId = pointerId;
        s.downThisFrame = true;
        s.pressPosition = screen;
        s.position = screen;
        PointerEvent e{phase, pointerId, screen, screen, {}, WorldPoint(screen)};
        // With game input off the press is the overlay's: nobody below sees it.
        s.intercepted = !s.gameInput;
        if (!s.intercepted)
            for (auto& [id, interceptor] : s.interceptors)
                if (interceptor(e)) {
                    s.intercepted = true;
                    break;
                }
        e.consumed = s.intercepted;
        s.events.push_back(e);
        return;
    }
    if (!s.held || pointerId != s.heldId) {
        if (phase == PointerPhase::Drag && !s.held) s.position = screen;  // hover
        return;
    }
    // Taken before position is overwritten: from (10, 10) to (13, 14) gives (3, 4).
    Vector2 delta = screen - s.position;
    s.position = screen;
    // An unmoved drag is dropped, but Up and Cancel pass with a zero delta because they end the
    // press.
    if (phase == PointerPhase::Drag && delta == Vector2{}) return;
    if (phase == PointerPhase::Up) {
        s.held = false;
        s.upThisFrame = true;
    }
    // upThisFrame stays false, so polling code does not take a cancel for a release.
    if (phase == PointerPhase::Cancel) s.held = false;
    s.events.push_back(
        {phase, pointerId, screen, s.pressPosition, delta, WorldPoint(screen), s.intercepted});
}

void Input::Internal::CancelPress() {
    InputState& s = S();
    if (s.held) Feed(PointerPhase::Cancel, s.heldId, s.position);
}

void Input::Internal::Dispatch() {
    InputState& s = S();
    std::vector<Queued> queued;
    // Swapped out first, so anything an interceptor simulates while these are fed waits for the
    // next Dispatch.
    queued.swap(s.simulated);
    for (const Queued& q : queued)
        Feed(q.phase, q.id, q.position);
    std::vector<std::pair<KeyCode, bool>> keys;
    keys.swap(s.simulatedKeys);
    for (const auto& [key, down] : keys)
        FeedKey(key, down);
    if (s.events.empty()) return;
    std::vector<PointerEvent> events = s.events;
    for (const PointerEvent& e : events) {
        if (e.consumed) continue;
        // Copy: a listener may create or destroy triggers.
        std::vector<WeakRef<PointerEventTrigger>> targets;
        // Built anew for each event: a trigger created by a listener misses the current event but
        // can get the next one.
        for (PointerEventTrigger* t : Triggers())
            targets.emplace_back(t);
        for (auto& ref : targets)
            if (PointerEventTrigger* t = ref.Get())
                if (t->isActiveAndEnabled()) t->Deliver(e);
    }
}

void Input::Internal::Reset() {
    InputState& s = S();
    s.held = false;
    s.downThisFrame = s.upThisFrame = false;
    s.position = s.pressPosition = {};
    s.intercepted = false;
    s.events.clear();
    s.simulated.clear();
    s.interceptors.clear();
    s.gameInput = true;
    std::fill(std::begin(s.keys), std::end(s.keys), false);
    std::fill(std::begin(s.keysDown), std::end(s.keysDown), false);
    s.simulatedKeys.clear();
}

// ---- PointerEventTrigger ----

PointerEventTrigger::PointerEventTrigger() {
    Triggers().push_back(this);
    Rendering::Install();
}

PointerEventTrigger::~PointerEventTrigger() {
    std::erase(Triggers(), this);
}

void PointerEventTrigger::AddListener(EventTriggerType type, Listener listener) {
    m_listeners.emplace(type, std::move(listener));
}

void PointerEventTrigger::ClearListeners() {
    m_listeners.clear();
}

bool PointerEventTrigger::Contains(Vector2 p) const {
    if (m_area.width <= 0.0f || m_area.height <= 0.0f) return true;
    // The right and top edges are excluded: x 100 with width 50 takes 100 up to but not including
    // 150, so areas that share an edge do not both claim a point on it.
    return p.x >= m_area.x && p.x < m_area.x + m_area.width && p.y >= m_area.y &&
           p.y < m_area.y + m_area.height;
}

// Only Down tests the area. m_captured carries the result to the later events, so a drag that
// leaves the area still arrives, and one whose press began outside does not.
void PointerEventTrigger::Deliver(const PointerEvent& event) {
    EventTriggerType type;
    switch (event.phase) {
        case PointerPhase::Down:
            m_captured = Contains(event.screenPosition);
            if (!m_captured) return;
            type = EventTriggerType::PointerDown;
            break;
        case PointerPhase::Drag:
            if (!m_captured) return;
            type = EventTriggerType::Drag;
            break;
        case PointerPhase::Cancel:
            if (!m_captured) return;
            m_captured = false;
            type = EventTriggerType::Cancel;
            break;
        case PointerPhase::Up:
        default:
            if (!m_captured) return;
            m_captured = false;
            type = EventTriggerType::PointerUp;
            break;
    }
    // Copy the matching listeners: one may clear or add listeners.
    std::vector<Listener> calls;
    // A multimap keeps equal keys in insertion order, so listeners of one type run in the order
    // they were added.
    auto [from, to] = m_listeners.equal_range(type);
    for (auto it = from; it != to; ++it)
        calls.push_back(it->second);
    for (auto& call : calls)
        call(event);
}

const std::vector<PointerEventTrigger*>& PointerEventTrigger::All() {
    return Triggers();
}

}  // namespace Engine
