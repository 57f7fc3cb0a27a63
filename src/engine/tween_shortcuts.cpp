// Transform shortcuts over DOTween::To. Each tween targets the transform, so it
// dies with the transform's object.
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"

namespace Engine {
namespace {

// The getter and setter capture the transform only (the reads and writes are
// template arguments), so they fit in std::function's own storage: a warm tween
// allocates nothing.
template <Vector3 (*Read)(Transform*), void (*Write)(Transform*, Vector3)>
Tween TransformTween(Transform* t, Vector3 to, float duration) {
    // A null transform starts no tween and gives back a default handle, whose id is 0.
    if (!t) return {};
    Tween tween = DOTween::To<Vector3>([t] { return Read(t); }, [t](Vector3 v) { Write(t, v); }, to,
                                       duration);
    // The getter and setter hold a bare pointer to the transform. Naming it as the target is what
    // stops the tween from reading or writing through that pointer once the transform is
    // destroyed.
    tween.SetTarget(t);
    return tween;
}

// Returns a reference into the caller's vector, so the same helper serves to read one axis and to
// assign it.
template <int Axis>
float& AxisOf(Vector3& v) {
    static_assert(Axis >= 0 && Axis <= 2, "x, y or z");
    if constexpr (Axis == 0)
        return v.x;
    else if constexpr (Axis == 1)
        return v.y;
    else
        return v.z;
}

// Moves one axis only, so moves of the other axes can run at the same time.
template <Vector3 (*Read)(Transform*), void (*Write)(Transform*, Vector3), int Axis>
Tween AxisTween(Transform* t, float to, float duration) {
    if (!t) return {};
    Tween tween = DOTween::To<float>(
        [t] {
            Vector3 v = Read(t);
            return AxisOf<Axis>(v);
        },
        [t](float value) {
            // The whole vector is read afresh on each step and only this axis is replaced. Writing
            // back a vector kept from the start would undo what other tweens did to the other two
            // axes in the meantime.
            Vector3 v = Read(t);
            AxisOf<Axis>(v) = value;
            Write(t, v);
        },
        to, duration);
    tween.SetTarget(t);
    return tween;
}

// Gives the angle equal to `to`, up to full turns, that lies at most 180 degrees from `from`. From
// 350 to 10 the difference is -340, which becomes 20, so the result is 370 and the turn runs
// forward through 360. The result may therefore lie outside 0 to 360.
float ShortestTurn(float from, float to) {
    // fmod keeps the sign of the difference and leaves it strictly between -360 and 360, so one
    // correction below is enough.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return from + d;
}

// Turns the short way round on each axis.
template <class Read, class Write>
Tween RotateTween(Transform* t, Read read, Write write, Vector3 euler, float duration) {
    if (!t) return {};
    struct State {
        Vector3 from, to;
    };
    // Shared because two separate closures need it after this call returns: the start callback
    // fills it in and the step callback reads it.
    auto state = std::make_shared<State>();
    Tween tween = detail::MakeValueTween(
        duration,
        [t, read, state, euler] {
            // The angles are read when the tween first plays, not when it is made, so the short
            // way is chosen from where the transform stands after any delay.
            state->from = read(t);
            state->to = {ShortestTurn(state->from.x, euler.x), ShortestTurn(state->from.y, euler.y),
                         ShortestTurn(state->from.z, euler.z)};
        },
        [t, write, state](float e) {
            // Unclamped, so eases that go beyond 1 swing past the target angles before settling.
            write(t, Vector3::LerpUnclamped(state->from, state->to, e));
        });
    tween.SetTarget(t);
    return tween;
}

Vector3 WorldPos(Transform* t) {
    return t->position();
}
void SetWorldPos(Transform* t, Vector3 v) {
    t->SetPosition(v);
}
Vector3 LocalPos(Transform* t) {
    return t->localPosition();
}
void SetLocalPos(Transform* t, Vector3 v) {
    t->SetLocalPosition(v);
}
Vector3 Scale(Transform* t) {
    return t->localScale();
}
void SetScale(Transform* t, Vector3 v) {
    t->SetLocalScale(v);
}
Vector3 WorldEuler(Transform* t) {
    return t->eulerAngles();
}
void SetWorldEuler(Transform* t, Vector3 v) {
    t->SetEulerAngles(v);
}
Vector3 LocalEuler(Transform* t) {
    return t->localEulerAngles();
}
void SetLocalEuler(Transform* t, Vector3 v) {
    t->SetLocalEulerAngles(v);
}

}  // namespace

Tween DOMove(Transform* t, Vector3 to, float d) {
    return TransformTween<WorldPos, SetWorldPos>(t, to, d);
}
Tween DOMoveX(Transform* t, float to, float d) {
    return AxisTween<WorldPos, SetWorldPos, 0>(t, to, d);
}
Tween DOMoveY(Transform* t, float to, float d) {
    return AxisTween<WorldPos, SetWorldPos, 1>(t, to, d);
}
Tween DOMoveZ(Transform* t, float to, float d) {
    return AxisTween<WorldPos, SetWorldPos, 2>(t, to, d);
}
Tween DOLocalMove(Transform* t, Vector3 to, float d) {
    return TransformTween<LocalPos, SetLocalPos>(t, to, d);
}
Tween DOLocalMoveX(Transform* t, float to, float d) {
    return AxisTween<LocalPos, SetLocalPos, 0>(t, to, d);
}
Tween DOLocalMoveY(Transform* t, float to, float d) {
    return AxisTween<LocalPos, SetLocalPos, 1>(t, to, d);
}
Tween DOLocalMoveZ(Transform* t, float to, float d) {
    return AxisTween<LocalPos, SetLocalPos, 2>(t, to, d);
}
Tween DOScale(Transform* t, Vector3 to, float d) {
    return TransformTween<Scale, SetScale>(t, to, d);
}
Tween DOScale(Transform* t, float to, float d) {
    return TransformTween<Scale, SetScale>(t, Vector3{to, to, to}, d);
}
Tween DORotate(Transform* t, Vector3 euler, float d) {
    return RotateTween(t, WorldEuler, SetWorldEuler, euler, d);
}
Tween DOLocalRotate(Transform* t, Vector3 euler, float d) {
    return RotateTween(t, LocalEuler, SetLocalEuler, euler, d);
}
int DOKill(Transform* t, bool complete) {
    // A null transform matches nothing and counts as zero tweens killed.
    return t ? DOTween::Kill(t, complete) : 0;
}

}  // namespace Engine
