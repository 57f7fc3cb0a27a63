#pragma once
// Materials: a tint colour plus named float and vector properties that the drawing
// code of a renderer reads (the stand-in for shader properties). Renderers share a
// material until one asks for its own copy, as engines do.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace Engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    constexpr bool operator==(const Vector4&) const = default;
};

class Material {
public:
    explicit Material(std::string name = "Material", Color color = Color::white())
        : m_name(std::move(name)), m_color(color) {}

    const std::string& name() const { return m_name; }
    Color color() const { return m_color; }
    void SetColor(Color c) {
        m_color = c;
        m_version.Bump();
    }
    // A second colour for shapes with a gradient or rim (defaults to the colour).
    Color secondaryColor() const { return m_hasSecondary ? m_secondary : m_color; }
    void SetSecondaryColor(Color c) {
        m_secondary = c;
        m_hasSecondary = true;
        m_version.Bump();
    }
    // Changes with every colour or property set (and whenever a material is copied
    // or assigned), and no two materials ever share one: what was worked out from a
    // material's values holds while its version stays.
    uint64_t version() const { return m_version.value; }

    void SetFloat(std::string_view property, float value) {
        Set(m_floats, property, value);
        m_version.Bump();
    }
    float GetFloat(std::string_view property) const {
        const float* v = Find(m_floats, property);
        return v ? *v : 0.0f;
    }
    void SetVector(std::string_view property, Vector4 value) {
        Set(m_vectors, property, value);
        m_version.Bump();
    }
    Vector4 GetVector(std::string_view property) const {
        const Vector4* v = Find(m_vectors, property);
        return v ? *v : Vector4{};
    }
    bool HasProperty(std::string_view property) const {
        return Find(m_floats, property) || Find(m_vectors, property);
    }

private:
    // A fresh number on making, copying, assigning and every change.
    struct Version {
        uint64_t value = Next();
        Version() = default;
        Version(const Version&) : value(Next()) {}
        Version& operator=(const Version&) {
            value = Next();
            return *this;
        }
        void Bump() { value = Next(); }
        static uint64_t Next() {
            static uint64_t last = 0;
            return ++last;
        }
    };

    std::string m_name;
    Color m_color;
    Color m_secondary;
    bool m_hasSecondary = false;
    // A material has a handful of properties, set every frame by some renderers: a
    // short list searched in order, whose storage a copy assigned over it keeps
    // (a renderer refreshing its own copy allocates nothing).
    template <class T>
    using Properties = std::vector<std::pair<std::string, T>>;
    template <class T>
    static const T* Find(const Properties<T>& list, std::string_view property) {
        for (const auto& [name, value] : list)
            if (name == property) return &value;
        return nullptr;
    }
    template <class T>
    static void Set(Properties<T>& list, std::string_view property, T value) {
        for (auto& [name, old] : list)
            if (name == property) {
                old = value;
                return;
            }
        list.emplace_back(std::string(property), value);
    }

    Properties<float> m_floats;
    Properties<Vector4> m_vectors;
    Version m_version;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Engine
