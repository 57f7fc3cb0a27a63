#pragma once
// Tweens: values animated over time by the frame loop (after Update and routines,
// before LateUpdate).
//
//   Tween         a small handle (an id into the tween manager); calls on a handle
//                 whose tween has finished or been killed do nothing
//   Sequence      a timeline of tweens, intervals and callbacks
//   DOTween       To, Sequence, Kill by id or target, IsTweening, KillAll
//   DOVirtual     DelayedCall, Float
//   DOMove ...    transform shortcuts (the tween dies with the transform's object)
//
// Timing: a tween advances by each frame's scaled time (or unscaled, with
// SetUpdate(true)), from the first frame after it was made; its start value is read
// when it first plays, after its delay. Each tween runs its callbacks in this order:
// OnUpdate after every step, OnComplete when the last loop ends, OnKill when it dies
// (completed or killed). A tween whose target object is destroyed dies silently.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/easing.h"
#include "engine/math.h"

namespace Engine {

class Object;
class Transform;
class Sequence;

class Tween {
public:
    Tween() = default;

    Tween& SetId(std::string_view id);
    // Sequences play their timeline linearly; their entries keep their own eases.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // true: advance by unscaled time (keeps running while the time scale is 0).
    Tween& SetUpdate(bool ignoreTimeScale);
    // Number of times to play (-1 forever); each loop restarts from the start value.
    // Inside a sequence a tween plays at least once and never forever.
    Tween& SetLoops(int loops);
    // The tween dies silently when `target` is destroyed.
    Tween& SetTarget(Object* target);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Alive: not yet completed or killed.
    bool IsActive() const;
    // Alive, not paused and not at its end.
    bool IsPlaying() const;
    // Length of one loop, or of all loops (infinite for endless loops); delay excluded.
    float Duration(bool includeLoops = true) const;
    // Time played so far, delay excluded.
    float Elapsed(bool includeLoops = true) const;
    std::string Id() const;

    // Stops the tween; with `complete` it first jumps to its end (final value,
    // remaining sequence callbacks, OnComplete). OnKill runs either way.
    void Kill(bool complete = false);
    // Jumps to the end as if it had played (final value, OnComplete, OnKill).
    void Complete();
    // Pause and Play act on tweens that play on their own; a tween inside a
    // sequence follows its sequence.
    void Pause();
    void Play();

    int handle() const { return m_handle; }
    bool operator==(const Tween& other) const { return m_handle == other.m_handle; }

protected:
    explicit Tween(int handle) : m_handle(handle) {}
    int m_handle = 0;

    friend struct TweenFactory;
};

// Positions are seconds from the sequence start. Tweens added to a sequence are
// driven by it (their own time scale setting and pause are ignored). A sequence
// cannot be changed once it has started playing.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the same position as the last tween, interval or callback added.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atPosition, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything already in the sequence later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

    // The chainable setters, keeping the sequence type.
    Sequence& SetId(std::string_view id) { return Self(Tween::SetId(id)); }
    Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetUpdate(bool ignoreTimeScale) { return Self(Tween::SetUpdate(ignoreTimeScale)); }
    Sequence& SetLoops(int loops) { return Self(Tween::SetLoops(loops)); }
    Sequence& SetTarget(Object* target) { return Self(Tween::SetTarget(target)); }
    Sequence& OnUpdate(std::function<void()> f) { return Self(Tween::OnUpdate(std::move(f))); }
    Sequence& OnComplete(std::function<void()> f) { return Self(Tween::OnComplete(std::move(f))); }
    Sequence& OnKill(std::function<void()> f) { return Self(Tween::OnKill(std::move(f))); }

private:
    explicit Sequence(int handle) : Tween(handle) {}
    Sequence& Self(Tween&) { return *this; }
    Sequence& Add(double position, Tween tween, bool join);

    friend struct TweenFactory;
};

namespace detail {
// A value tween: `start` runs once when it first plays (after its delay), `apply`
// receives the eased progress (0 to 1, beyond for the Back curves).
Tween MakeValueTween(float duration, std::function<void()> start, std::function<void(float)> apply);
// A value tween from what `get` reads when it first plays to `end`, handed to `set`
// on every step. The getter and setter are kept in the tween itself: small ones (a
// pointer or two captured) make a tween that allocates nothing once tweens are warm.
Tween MakeTo(float duration, std::function<float()> get, std::function<void(float)> set, float end);
Tween MakeTo(float duration, std::function<Vector2()> get, std::function<void(Vector2)> set,
             Vector2 end);
Tween MakeTo(float duration, std::function<Vector3()> get, std::function<void(Vector3)> set,
             Vector3 end);
Tween MakeTo(float duration, std::function<Color()> get, std::function<void(Color)> set, Color end);

inline float LerpValue(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 LerpValue(Vector2 a, Vector2 b, float t) {
    return Vector2::LerpUnclamped(a, b, t);
}
inline Vector3 LerpValue(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
inline Color LerpValue(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace detail

namespace DOTween {

// Animates the value behind getter/setter to `endValue` (float, Vector2, Vector3,
// Color) in `duration` seconds.
template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
                      std::is_same_v<T, Vector3> || std::is_same_v<T, Color>,
                  "DOTween::To animates float, Vector2, Vector3 or Color");
    return detail::MakeTo(duration, std::move(getter), std::move(setter), endValue);
}

::Engine::Sequence Sequence();
// Kills every tween with this id (also inside sequences); returns how many.
int Kill(const std::string& id, bool complete = false);
// Kills every tween whose target is `target` or, for a game object, one of its
// components; returns how many.
int Kill(const Object* target, bool complete = false);
bool IsTweening(const std::string& id);
// Kills every tween (OnKill runs).
void KillAll();
// Tweens that play on their own, are alive and not paused.
int TotalPlayingTweens();

}  // namespace DOTween

// The id "<name><instance number>" of an object's tween, built into `cache` the
// first time and returned from there after (an object's number never changes, and
// objects that start tweens every frame must not build the text every frame).
const std::string& InstanceTweenId(std::string& cache, std::string_view name, int instanceId);

namespace DOVirtual {
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
}  // namespace DOVirtual

// Transform shortcuts. Moves and rotations in world space unless "Local"; the
// single-axis moves leave the other axes free for other tweens.
Tween DOMove(Transform* t, Vector3 to, float duration);
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOMoveZ(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, Vector3 to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);
Tween DOScale(Transform* t, Vector3 to, float duration);
Tween DOScale(Transform* t, float to, float duration);
// Euler angles in degrees; each axis turns the short way round.
Tween DORotate(Transform* t, Vector3 euler, float duration);
Tween DOLocalRotate(Transform* t, Vector3 euler, float duration);
// Kills the tweens whose target is this transform (or its object).
int DOKill(Transform* t, bool complete = false);

}  // namespace Engine
