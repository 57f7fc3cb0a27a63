#pragma once
// Materials: a tint colour plus named float and vector properties that the drawing
// code of a renderer reads (the stand-in for shader properties). Renderers share a
// material until one asks for its own copy, as engines do.

#include <map>
#include <memory>
#include <string>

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
    void SetColor(Color c) { m_color = c; }
    // A second colour for shapes with a gradient or rim (defaults to the colour).
    Color secondaryColor() const { return m_hasSecondary ? m_secondary : m_color; }
    void SetSecondaryColor(Color c) {
        m_secondary = c;
        m_hasSecondary = true;
    }

    void SetFloat(const std::string& property, float value) { m_floats[property] = value; }
    float GetFloat(const std::string& property) const {
        auto it = m_floats.find(property);
        return it == m_floats.end() ? 0.0f : it->second;
    }
    void SetVector(const std::string& property, Vector4 value) { m_vectors[property] = value; }
    Vector4 GetVector(const std::string& property) const {
        auto it = m_vectors.find(property);
        return it == m_vectors.end() ? Vector4{} : it->second;
    }
    bool HasProperty(const std::string& property) const {
        return m_floats.count(property) != 0 || m_vectors.count(property) != 0;
    }

private:
    std::string m_name;
    Color m_color;
    Color m_secondary;
    bool m_hasSecondary = false;
    std::map<std::string, float> m_floats;
    std::map<std::string, Vector4> m_vectors;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Engine
