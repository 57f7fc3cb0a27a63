#pragma once
// A note of where a transform stands: the object and each of its ancestors with
// their local position, rotation and scale, bit for bit. Comparing a note with the
// tree costs one walk up it without any arithmetic, so code that runs every frame
// for objects that mostly stand still can tell exactly when a world position it
// worked out before is still right (and skip working it out again).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/game_object.h"
#include "engine/transform.h"

namespace Engine {

// Bit for bit (unlike ==, tells 0 from -0): what a computation would see.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class TransformStamp {
public:
    // Takes a new note of `t` (nullptr: none) and answers whether it matches the
    // last one: the same objects up to the root with the same local values.
    bool Retake(const Transform* t) {
        bool same = m_depth >= 0;
        int depth = 0;
        for (const Transform* at = t; at; at = ParentOf(at), ++depth) {
            if (depth == kMaxDepth) {
                m_depth = -1;  // too deep to note: never the same
                return false;
            }
            Level& noted = m_levels[static_cast<std::size_t>(depth)];
            const Level now = Take(at);
            if (same && now.Matches(noted)) continue;
            same = false;
            noted = now;
        }
        same = same && depth == m_depth;
        m_depth = depth;
        return same;
    }
    // Forgets the note: the next Retake answers false.
    void Clear() { m_depth = -1; }

private:
    struct Level {
        const Transform* transform = nullptr;  // compared, never followed
        std::uint64_t bits[5] = {};            // local position, rotation, scale
        bool Matches(const Level& o) const {
            return transform == o.transform &&
                   ((bits[0] ^ o.bits[0]) | (bits[1] ^ o.bits[1]) | (bits[2] ^ o.bits[2]) |
                    (bits[3] ^ o.bits[3]) | (bits[4] ^ o.bits[4])) == 0;
        }
    };
    // Transform::parent, inline: the walk asks it at every level.
    static const Transform* ParentOf(const Transform* t) {
        const GameObject* g = t->gameObject();
        const GameObject* up = g ? g->parent() : nullptr;
        return up ? up->transform() : nullptr;
    }
    static Level Take(const Transform* t) {
        const Vector3 p = t->localPosition();
        const Quaternion r = t->localRotation();
        const Vector3 s = t->localScale();
        const float values[10] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
        Level level;
        level.transform = t;
        std::memcpy(level.bits, values, sizeof values);
        return level;
    }
    static constexpr int kMaxDepth = 10;  // the board's looks sit 5 to 7 deep
    std::array<Level, kMaxDepth> m_levels{};
    int m_depth = -1;  // levels noted; -1 none
};

}  // namespace Engine
