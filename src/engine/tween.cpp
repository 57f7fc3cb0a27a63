// The tween manager.
//   State        - tween records by handle, the list of tweens that play on their own;
//                  records (and their map nodes) are reused, so once tweens are warm a
//                  new tween allocates nothing
//   Values       - typed from/to tweens with their getter and setter kept in the record
//   Lifecycle    - start, render, advance, finish, kill (every callback may kill,
//                  start or complete any tween: records are freed only when no
//                  manager call is on the stack)
//   Frame system - registered on first use, dropped on reset
//   Handles      - Tween and Sequence methods, DOTween, DOVirtual
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace Engine {

struct TweenFactory {
    static Tween MakeTween(int handle) { return Tween(handle); }
    static Sequence MakeSequence(int handle) { return Sequence(handle); }
};

namespace {

// Frame times are floats; twelve frames of 1/60 s must end a 0.2 s tween.
constexpr double kEpsilon = 1e-5;
constexpr size_t kIdRoom = 40;
constexpr size_t kChildrenRoom = 8;

enum class Kind { Value, Sequence, Callback };
// What a typed value tween animates (None: an `apply` callback does it).
enum class ValueType { None, Float, Vector2, Vector3, Color };

struct Child {
    int handle;
    double start;
};

struct Record {
    int handle = 0;
    Kind kind = Kind::Value;
    std::string id;
    Ease ease = Ease::Unset;
    double delay = 0.0;
    bool ignoreTimeScale = false;
    int loops = 1;
    int targetId = 0;
    const Object* target = nullptr;
    std::function<void()> onUpdate, onComplete, onKill;
    std::function<void()> start;       // value: reads the start value
    std::function<void(float)> apply;  // value: eased progress
    std::function<void()> callback;    // callback entry of a sequence
    // Typed value tweens: from (read when it first plays) and to, as four floats.
    ValueType valueType = ValueType::None;
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vector2()> getVector2;
    std::function<void(Vector2)> setVector2;
    std::function<Vector3()> getVector3;
    std::function<void(Vector3)> setVector3;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    double duration = 0.0;
    // Progress.
    double delayElapsed = 0.0;
    bool delayDone = false;
    bool started = false;
    double position = 0.0;  // inside the current loop
    int completedLoops = 0;
    bool paused = false;
    bool finished = false;  // reached its end; a sequence's entries wait there for it
    bool dead = false;
    // Sequences.
    int parent = 0;
    double consumed = 0.0;  // sequence time already given to this entry
    std::vector<Child> children;
    double lastAddedAt = 0.0;
};

using RecordMap = std::unordered_map<int, std::unique_ptr<Record>>;

// The records carrying each id, by the id's hash (the records' own ids tell hash
// collisions apart): killing by id is asked whenever a block is reset or starts an
// animation, and must not read every record. Emptied buckets are kept for the next
// tween of that id (a warm game allocates nothing for them) up to a bound.
using IdIndex = std::unordered_map<std::size_t, std::vector<int>>;

struct Manager {
    RecordMap records;
    IdIndex byId;
    std::vector<RecordMap::node_type> spare;  // collected records, kept for reuse
    std::vector<int> roots;                   // creation order
    int nextHandle = 1;
    int depth = 0;
    int systemId = 0;
    bool resetHookAdded = false;
    bool needsCollect = false;  // something died or joined a sequence since the last Collect
    std::vector<int> buried;    // handles of the records dead since then
    bool allDead = false;       // every record died at once (a reset): look at them all
};
Manager& M() {
    // Never destroyed: objects still alive when the program exits must not outlive it.
    static Manager& m = *new Manager;
    return m;
}

std::size_t IdHash(std::string_view id) {
    return std::hash<std::string_view>{}(id);
}

void IndexId(const Record& r) {
    if (!r.id.empty()) M().byId[IdHash(r.id)].push_back(r.handle);
}

void UnindexId(const Record& r) {
    if (r.id.empty()) return;
    auto it = M().byId.find(IdHash(r.id));
    if (it != M().byId.end()) std::erase(it->second, r.handle);
}

// Empties a collected record for reuse, keeping the storage of its id and entries.
void Recycle(Record& r) {
    std::string id = std::move(r.id);
    std::vector<Child> children = std::move(r.children);
    r = Record{};
    id.clear();
    children.clear();
    r.id = std::move(id);
    r.children = std::move(children);
}

void Collect() {
    Manager& m = M();
    if (m.depth > 0 || !m.needsCollect) return;
    m.needsCollect = false;
    auto collect = [&m](RecordMap::iterator it) {
        RecordMap::node_type node = m.records.extract(it);
        UnindexId(*node.mapped());
        Recycle(*node.mapped());
        m.spare.push_back(std::move(node));
    };
    if (m.allDead) {
        m.allDead = false;
        for (auto it = m.records.begin(); it != m.records.end();) {
            auto next = std::next(it);
            if (it->second->dead) collect(it);
            it = next;
        }
    } else {
        // Only the records that died: a busy frame kills a few of a thousand.
        for (int h : m.buried)
            if (auto it = m.records.find(h); it != m.records.end() && it->second->dead) collect(it);
    }
    m.buried.clear();
    std::erase_if(m.roots, [&m](int h) {
        auto it = m.records.find(h);
        return it == m.records.end() || it->second->parent != 0;
    });
    // Ids made of a name and an instance number keep coming while objects come and
    // go: empty buckets go once they far outnumber the records.
    if (m.byId.size() > 2 * m.records.size() + 4096)
        std::erase_if(m.byId, [](const auto& bucket) { return bucket.second.empty(); });
}

// Keeps records alive while manager code (and the callbacks it runs) is on the stack.
struct Busy {
    Busy() { M().depth++; }
    ~Busy() {
        if (--M().depth == 0) Collect();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

Record* Find(int handle) {
    if (handle == 0) return nullptr;
    auto& records = M().records;
    auto it = records.find(handle);
    return it == records.end() || it->second->dead ? nullptr : it->second.get();
}

// Runs a callback held in a record. It is moved out while it runs, so a callback
// that replaces itself is safe, and copying (allocating) is avoided every frame.
void Call(std::function<void()>& slot, const char* what) {
    if (!slot) return;
    std::function<void()> f = std::move(slot);
    slot = nullptr;
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in tween ") + what + ": " + e.what());
    }
    if (!slot) slot = std::move(f);
}

double SafeSeconds(float s) {
    return std::isfinite(s) && s > 0.0f ? s : 0.0;
}

bool TargetGone(const Record& r) {
    return r.targetId != 0 && !Object::IsAlive(r.targetId);
}

double TotalLength(const Record& r) {
    return r.delay + r.duration * std::max(1, r.loops);
}

void UpdateAll();
void EnsureSystem();

// ---- Lifecycle ----

void Bury(Record& r, bool notify) {
    if (r.dead) return;
    r.dead = true;
    M().needsCollect = true;
    M().buried.push_back(r.handle);
    for (const Child& c : r.children)
        if (Record* k = Find(c.handle)) Bury(*k, notify);
    if (notify) Call(r.onKill, "OnKill");
}

void Advance(Record& r, double dt);

// The typed value at eased progress `e`, handed to the record's setter.
void ApplyValue(Record& r, float e) {
    float v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = r.from[i] + (r.to[i] - r.from[i]) * e;
    try {
        switch (r.valueType) {
            case ValueType::Float:
                if (r.setFloat) r.setFloat(v[0]);
                break;
            case ValueType::Vector2:
                if (r.setVector2) r.setVector2({v[0], v[1]});
                break;
            case ValueType::Vector3:
                if (r.setVector3) r.setVector3({v[0], v[1], v[2]});
                break;
            case ValueType::Color:
                if (r.setColor) r.setColor({v[0], v[1], v[2], v[3]});
                break;
            case ValueType::None:
                break;
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in tween update: ") + e.what());
    }
}

// Reads a typed tween's start value through its getter (kept as it is without one).
void ReadFrom(Record& r) {
    try {
        switch (r.valueType) {
            case ValueType::Float:
                if (r.getFloat) r.from[0] = r.getFloat();
                break;
            case ValueType::Vector2:
                if (r.getVector2) {
                    Vector2 v = r.getVector2();
                    r.from[0] = v.x;
                    r.from[1] = v.y;
                }
                break;
            case ValueType::Vector3:
                if (r.getVector3) {
                    Vector3 v = r.getVector3();
                    r.from[0] = v.x;
                    r.from[1] = v.y;
                    r.from[2] = v.z;
                }
                break;
            case ValueType::Color:
                if (r.getColor) {
                    Color c = r.getColor();
                    r.from[0] = c.r;
                    r.from[1] = c.g;
                    r.from[2] = c.b;
                    r.from[3] = c.a;
                }
                break;
            case ValueType::None:
                break;
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in tween start: ") + e.what());
    }
}

void Render(Record& r, double pos) {
    switch (r.kind) {
        case Kind::Value:
            if (r.valueType != ValueType::None) {
                float t = r.duration > 0.0 ? static_cast<float>(pos / r.duration) : 1.0f;
                ApplyValue(r, EaseEvaluate(r.ease, t));
            } else if (r.apply) {
                float t = r.duration > 0.0 ? static_cast<float>(pos / r.duration) : 1.0f;
                try {
                    r.apply(EaseEvaluate(r.ease, t));
                } catch (const std::exception& e) {
                    Debug::LogError(std::string("Exception in tween update: ") + e.what());
                }
            }
            break;
        case Kind::Callback:
            Call(r.callback, "callback");
            break;
        case Kind::Sequence:
            for (size_t i = 0; i < r.children.size(); ++i) {
                Child c = r.children[i];
                Record* k = Find(c.handle);
                if (!k || k->finished) continue;
                double local = pos - c.start;
                if (local < -kEpsilon) continue;
                local = std::max(local, 0.0);
                double step = std::max(0.0, local - k->consumed);
                k->consumed = local;
                Advance(*k, step);
                if (r.dead) return;
            }
            break;
    }
}

void Restart(Record& r) {
    for (const Child& c : r.children)
        if (Record* k = Find(c.handle)) {
            k->finished = false;
            k->delayDone = false;
            k->delayElapsed = 0.0;
            k->position = 0.0;
            k->completedLoops = 0;
            k->consumed = 0.0;
            Restart(*k);
        }
}

void Startup(Record& r) {
    if (r.started) return;
    r.started = true;
    Call(r.start, "start");
    if (!r.dead && r.valueType != ValueType::None) ReadFrom(r);
}

void Finish(Record& r) {
    r.finished = true;
    Call(r.onComplete, "OnComplete");
    if (r.parent == 0) Bury(r, true);
}

void Advance(Record& r, double dt) {
    if (r.dead || r.finished) return;
    if (TargetGone(r)) return Bury(r, false);
    if (!r.delayDone) {
        r.delayElapsed += dt;
        if (r.delayElapsed + kEpsilon < r.delay) return;
        dt = std::max(0.0, r.delayElapsed - r.delay);
        r.delayDone = true;
    }
    Startup(r);
    if (r.dead) return;
    r.position += dt;
    for (;;) {
        bool loopEnds = r.position + kEpsilon >= r.duration;
        Render(r, loopEnds ? r.duration : r.position);
        if (r.dead) return;
        if (!loopEnds) break;
        r.completedLoops++;
        if (r.loops >= 0 && r.completedLoops >= r.loops) {
            r.position = r.duration;
            Call(r.onUpdate, "OnUpdate");
            if (!r.dead) Finish(r);
            return;
        }
        r.position = r.duration > kEpsilon ? std::max(0.0, r.position - r.duration) : 0.0;
        Restart(r);
        if (r.duration <= kEpsilon) break;  // an empty loop ends at most once per frame
    }
    Call(r.onUpdate, "OnUpdate");
}

void CompleteRecord(Record& r) {
    if (r.dead || r.finished) return;
    if (TargetGone(r)) return Bury(r, false);
    r.delayDone = true;
    Startup(r);
    if (r.dead) return;
    r.position = r.duration;
    Render(r, r.duration);
    if (r.dead) return;
    r.completedLoops = r.loops >= 0 ? r.loops : r.completedLoops + 1;
    Call(r.onUpdate, "OnUpdate");
    if (!r.dead) Finish(r);
}

void KillRecord(Record& r, bool complete) {
    if (complete) CompleteRecord(r);
    Bury(r, !TargetGone(r));
}

Record& Create(Kind kind) {
    EnsureSystem();
    Manager& m = M();
    const int handle = m.nextHandle++;
    Record* r = nullptr;
    if (!m.spare.empty()) {
        RecordMap::node_type node = std::move(m.spare.back());
        m.spare.pop_back();
        node.key() = handle;
        r = node.mapped().get();
        m.records.insert(std::move(node));
    } else {
        auto owned = std::make_unique<Record>();
        // Room for an id made of a name and an instance number and for the entries
        // of a sequence: records are reused for every kind of tween, so a record
        // that starts small would grow again whenever it turns into a bigger one.
        owned->id.reserve(kIdRoom);
        owned->children.reserve(kChildrenRoom);
        r = owned.get();
        m.records.emplace(handle, std::move(owned));
    }
    r->handle = handle;
    r->kind = kind;
    m.roots.push_back(handle);
    return *r;
}

// Kills the live records that `match` among the handles forEachCandidate(f) hands
// to f, oldest first; every candidate is seen before the first kill, so the kills'
// callbacks may change where they came from.
template <class ForEachCandidate, class Match>
int KillWhere(ForEachCandidate&& forEachCandidate, Match&& match, bool complete) {
    Busy busy;
    // One list per level of kills inside kills (a kill's callbacks may kill), kept
    // from call to call: screens kill their animations on every show and hide.
    static std::deque<std::vector<int>> lists;
    static size_t depth = 0;
    if (lists.size() <= depth) lists.emplace_back();
    std::vector<int>& handles = lists[depth];
    handles.clear();
    struct Level {
        Level() { ++depth; }
        ~Level() { --depth; }
    } level;
    forEachCandidate([&](int h) {
        if (Record* r = Find(h); r && match(*r)) handles.push_back(h);
    });
    std::sort(handles.begin(), handles.end());
    int killed = 0;
    for (size_t i = 0; i < handles.size(); ++i)
        if (Record* r =
                Find(handles[i])) {  // an earlier kill may have taken it (a sequence's entry)
            KillRecord(*r, complete);
            ++killed;
        }
    return killed;
}

template <class Match>
int KillMatching(Match&& match, bool complete) {
    return KillWhere(
        [](auto&& f) {
            for (auto& [h, r] : M().records)
                if (!r->dead) f(h);
        },
        std::forward<Match>(match), complete);
}

// ---- Frame system ----

// The roots a frame walks (tweens made meanwhile start next frame), in storage
// kept from frame to frame: a frame of tweens allocates nothing.
class RootsSnapshot {
public:
    RootsSnapshot() {
        m_roots.swap(Spare());
        m_roots.assign(M().roots.begin(), M().roots.end());
    }
    ~RootsSnapshot() {
        if (m_roots.capacity() > Spare().capacity()) m_roots.swap(Spare());
    }
    RootsSnapshot(const RootsSnapshot&) = delete;
    RootsSnapshot& operator=(const RootsSnapshot&) = delete;
    const std::vector<int>& roots() const { return m_roots; }

private:
    static std::vector<int>& Spare() {
        static std::vector<int> spare;
        return spare;
    }
    std::vector<int> m_roots;
};

void UpdateAll() {
    Busy busy;
    RootsSnapshot walk;
    const std::vector<int>& snapshot = walk.roots();
    double scaled = Time::deltaTime();
    double unscaled = Time::unscaledDeltaTime();
    for (int h : snapshot) {
        Record* r = Find(h);
        if (!r || r->parent != 0) continue;
        if (TargetGone(*r)) {
            Bury(*r, false);
            continue;
        }
        if (r->paused) continue;
        Advance(*r, r->ignoreTimeScale ? unscaled : scaled);
    }
}

void DropEverything() {
    Manager& m = M();
    for (auto& [h, r] : m.records)
        r->dead = true;
    m.roots.clear();
    m.needsCollect = true;
    m.allDead = true;
    Collect();
    if (m.systemId != 0) Runtime::RemoveSystem(m.systemId);
    m.systemId = 0;
}

void EnsureSystem() {
    Manager& m = M();
    if (!m.resetHookAdded) {
        m.resetHookAdded = true;
        Runtime::AddResetHook(DropEverything);
    }
    if (m.systemId == 0) m.systemId = Runtime::AddSystem(FramePhase::AfterUpdate, UpdateAll);
}

}  // namespace

// ---- Handles ----

Tween& Tween::SetId(std::string_view id) {
    if (Record* r = Find(m_handle)) {
        UnindexId(*r);
        r->id.assign(id);  // into the reused record's storage
        IndexId(*r);
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (Record* r = Find(m_handle)) r->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (Record* r = Find(m_handle)) r->delay = SafeSeconds(seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (Record* r = Find(m_handle)) r->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
Tween& Tween::SetLoops(int loops) {
    if (Record* r = Find(m_handle)) r->loops = loops < 0 ? -1 : std::max(1, loops);
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    if (Record* r = Find(m_handle)) {
        r->target = target;
        r->targetId = target ? target->GetInstanceID() : 0;
    }
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (Record* r = Find(m_handle)) r->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Record* r = Find(m_handle)) r->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    if (Record* r = Find(m_handle)) r->onKill = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    return Find(m_handle) != nullptr;
}

bool Tween::IsPlaying() const {
    const Record* r = Find(m_handle);
    return r && !r->paused && !r->finished;
}

float Tween::Duration(bool includeLoops) const {
    const Record* r = Find(m_handle);
    if (!r) return 0.0f;
    if (!includeLoops) return static_cast<float>(r->duration);
    if (r->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(r->duration * r->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    const Record* r = Find(m_handle);
    if (!r) return 0.0f;
    double loopsDone = includeLoops ? r->completedLoops : 0;
    if (r->finished)
        return static_cast<float>(includeLoops ? r->duration * loopsDone : r->duration);
    return static_cast<float>(r->position + r->duration * loopsDone);
}

std::string Tween::Id() const {
    const Record* r = Find(m_handle);
    return r ? r->id : std::string();
}

void Tween::Kill(bool complete) {
    Busy busy;
    if (Record* r = Find(m_handle)) KillRecord(*r, complete);
}

void Tween::Complete() {
    Busy busy;
    if (Record* r = Find(m_handle)) CompleteRecord(*r);
}

void Tween::Pause() {
    if (Record* r = Find(m_handle)) r->paused = true;
}
void Tween::Play() {
    if (Record* r = Find(m_handle)) r->paused = false;
}

Sequence& Sequence::Add(double position, Tween tween, bool join) {
    Record* s = Find(m_handle);
    Record* k = Find(tween.handle());
    if (!s || !k) return *this;
    if (s->started) {
        Debug::LogWarning("A sequence cannot be changed once it has started");
        return *this;
    }
    if (k->parent != 0 || k == s) {
        Debug::LogWarning("A tween can be added to one sequence only, once");
        return *this;
    }
    for (Record* up = s; up; up = Find(up->parent))
        if (up == k) {
            Debug::LogWarning("A sequence cannot contain itself");
            return *this;
        }
    if (join) position = s->lastAddedAt;
    if (k->loops < 0) k->loops = 1;
    k->parent = s->handle;
    M().needsCollect = true;  // leaves the list of tweens that play on their own
    auto at = std::upper_bound(s->children.begin(), s->children.end(), position,
                               [](double p, const Child& c) { return p < c.start; });
    s->children.insert(at, Child{k->handle, position});
    s->lastAddedAt = position;
    s->duration = std::max(s->duration, position + TotalLength(*k));
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    Record* s = Find(m_handle);
    return s ? Add(s->duration, tween, false) : *this;
}
Sequence& Sequence::Join(Tween tween) {
    return Add(0.0, tween, true);
}
Sequence& Sequence::Insert(float atPosition, Tween tween) {
    return Add(SafeSeconds(atPosition), tween, false);
}

Sequence& Sequence::AppendInterval(float seconds) {
    Record* s = Find(m_handle);
    if (!s || s->started) return *this;
    s->lastAddedAt = s->duration;
    s->duration += SafeSeconds(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Record* s = Find(m_handle);
    if (!s || s->started) return *this;
    double d = SafeSeconds(seconds);
    for (Child& c : s->children)
        c.start += d;
    s->lastAddedAt += d;
    s->duration += d;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Record* s = Find(m_handle);
    return s ? InsertCallback(static_cast<float>(s->duration), std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    Record* s = Find(m_handle);
    if (!s || s->started) return *this;
    Record& c = Create(Kind::Callback);
    c.callback = std::move(callback);
    double position =
        atPosition == static_cast<float>(s->duration) ? s->duration : SafeSeconds(atPosition);
    return Add(position, TweenFactory::MakeTween(c.handle), false);
}

namespace detail {
Tween MakeValueTween(float duration, std::function<void()> start,
                     std::function<void(float)> apply) {
    Record& r = Create(Kind::Value);
    r.duration = SafeSeconds(duration);
    r.start = std::move(start);
    r.apply = std::move(apply);
    return TweenFactory::MakeTween(r.handle);
}
namespace {
Record& MakeTyped(float duration, ValueType type) {
    Record& r = Create(Kind::Value);
    r.duration = SafeSeconds(duration);
    r.valueType = type;
    return r;
}
}  // namespace

Tween MakeTo(float duration, std::function<float()> get, std::function<void(float)> set,
             float end) {
    Record& r = MakeTyped(duration, ValueType::Float);
    r.getFloat = std::move(get);
    r.setFloat = std::move(set);
    r.to[0] = end;
    return TweenFactory::MakeTween(r.handle);
}
Tween MakeTo(float duration, std::function<Vector2()> get, std::function<void(Vector2)> set,
             Vector2 end) {
    Record& r = MakeTyped(duration, ValueType::Vector2);
    r.getVector2 = std::move(get);
    r.setVector2 = std::move(set);
    r.to[0] = end.x;
    r.to[1] = end.y;
    return TweenFactory::MakeTween(r.handle);
}
Tween MakeTo(float duration, std::function<Vector3()> get, std::function<void(Vector3)> set,
             Vector3 end) {
    Record& r = MakeTyped(duration, ValueType::Vector3);
    r.getVector3 = std::move(get);
    r.setVector3 = std::move(set);
    r.to[0] = end.x;
    r.to[1] = end.y;
    r.to[2] = end.z;
    return TweenFactory::MakeTween(r.handle);
}
Tween MakeTo(float duration, std::function<Color()> get, std::function<void(Color)> set,
             Color end) {
    Record& r = MakeTyped(duration, ValueType::Color);
    r.getColor = std::move(get);
    r.setColor = std::move(set);
    r.to[0] = end.r;
    r.to[1] = end.g;
    r.to[2] = end.b;
    r.to[3] = end.a;
    return TweenFactory::MakeTween(r.handle);
}
}  // namespace detail

namespace DOTween {

::Engine::Sequence Sequence() {
    Record& r = Create(Kind::Sequence);
    return TweenFactory::MakeSequence(r.handle);
}

int Kill(const std::string& id, bool complete) {
    if (id.empty()) return KillMatching([](const Record& r) { return r.id.empty(); }, complete);
    Busy busy;
    const auto bucket = M().byId.find(IdHash(id));
    if (bucket == M().byId.end() || bucket->second.empty()) return 0;
    const std::vector<int>& bucketHandles = bucket->second;
    return KillWhere(
        [&bucketHandles](auto&& f) {
            for (int h : bucketHandles)
                f(h);
        },
        [&id](const Record& r) { return r.id == id; }, complete);
}

int Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int targetId = target->GetInstanceID();
    return KillMatching(
        [&](const Record& r) {
            if (r.targetId == 0) return false;
            if (r.targetId == targetId) return true;
            if (!Object::IsAlive(r.targetId)) return false;
            auto* component = dynamic_cast<const Component*>(r.target);
            return component && component->gameObject() == target;
        },
        complete);
}

bool IsTweening(const std::string& id) {
    if (id.empty()) {
        for (auto& [h, r] : M().records)
            if (!r->dead && !r->finished && r->id.empty()) return true;
        return false;
    }
    const auto bucket = M().byId.find(IdHash(id));
    if (bucket == M().byId.end()) return false;
    for (int h : bucket->second)
        if (Record* r = Find(h); r && !r->finished && r->id == id) return true;
    return false;
}

void KillAll() {
    KillMatching([](const Record&) { return true; }, false);
}

int TotalPlayingTweens() {
    int n = 0;
    for (auto& [h, r] : M().records)
        if (!r->dead && !r->finished && !r->paused && r->parent == 0) ++n;
    return n;
}

}  // namespace DOTween

const std::string& InstanceTweenId(std::string& cache, std::string_view name, int instanceId) {
    if (cache.empty()) {
        cache.assign(name);
        cache += std::to_string(instanceId);
    }
    return cache;
}

namespace DOVirtual {

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    Record& r = Create(Kind::Value);
    r.delay = SafeSeconds(delay);
    r.ignoreTimeScale = ignoreTimeScale;
    r.onComplete = std::move(callback);
    return TweenFactory::MakeTween(r.handle);
}

Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // No getter: it runs from `from` whatever the value is when it starts.
    Tween t = detail::MakeTo(duration, std::function<float()>{}, std::move(onUpdate), to);
    if (Record* r = Find(t.handle())) r->from[0] = from;
    return t;
}

}  // namespace DOVirtual

}  // namespace Engine
