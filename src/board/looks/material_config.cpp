/*
 * Chooses the material a jelly body is drawn with and builds the default set. CreateDefault fills
 * the list in JellyType order, so GetMaterialByType can use the type's number as an index, and
 * PaletteColor supplies the colours by the same numbering. A lookup that misses is logged and
 * still answers with some entry, as long as the list is not empty.
 */
#include "board/looks/material_config.h"

#include "engine/log.h"

namespace Tavo {

using Engine::Color;
using Features::Common::JellyType;

namespace {
// Twenty colours. The first eight (the ones most levels use) stay far apart in
// lightness and hue for players with red-green or blue-yellow colour blindness
// too; all twenty stay apart for full colour vision.
const Color kPalette[20] = {
    Color::FromRGBA32(228, 48, 48),   Color::FromRGBA32(40, 104, 230),
    Color::FromRGBA32(255, 218, 40),  Color::FromRGBA32(100, 35, 120),
    Color::FromRGBA32(40, 225, 225),  Color::FromRGBA32(236, 128, 160),
    Color::FromRGBA32(170, 235, 110), Color::FromRGBA32(44, 44, 54),
    Color::FromRGBA32(245, 120, 20),  Color::FromRGBA32(130, 80, 40),
    Color::FromRGBA32(244, 244, 238), Color::FromRGBA32(150, 110, 230),
    Color::FromRGBA32(40, 130, 60),   Color::FromRGBA32(140, 140, 150),
    Color::FromRGBA32(255, 190, 150), Color::FromRGBA32(0, 110, 110),
    Color::FromRGBA32(200, 180, 255), Color::FromRGBA32(200, 150, 40),
    Color::FromRGBA32(150, 240, 200), Color::FromRGBA32(120, 20, 50),
};

Color Scale(Color c, float k) {
    return {Engine::Mathf::Clamp01(c.r * k), Engine::Mathf::Clamp01(c.g * k),
            Engine::Mathf::Clamp01(c.b * k), c.a};
}

uint32_t& FallbackState() {
    static uint32_t s = 0x9e3779b9u;
    return s;
}
}  // namespace

Color MaterialConfig::PaletteColor(JellyType type) {
    int v = static_cast<int>(type);
    // The palette has no entry for 0, so colours are shifted down by one: type 1 reads kPalette[0]
    // and type 20 reads kPalette[19].
    if (v < 1 || v > 20) return Color::white();
    return kPalette[v - 1];
}

Engine::MaterialPtr MaterialConfig::GetMaterialByType(JellyType type) const {
    if (type == JellyType::Rainbow) return rainbowMaterial;
    int index = static_cast<int>(type);
    if (index >= 0 && index < static_cast<int>(cubeMaterials.size())) return cubeMaterials[index];
    Engine::Debug::LogError("color type: " + Features::Common::JellyTypeName(type) +
                            " missing material");
    if (cubeMaterials.empty()) return nullptr;
    // Own generator: a content error must not shift the game's random sequence.
    uint32_t& s = FallbackState();
    // Three xorshift steps. They never turn a non-zero state into zero, so the non-zero seed in
    // FallbackState keeps the sequence from getting stuck.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return cubeMaterials[s % cubeMaterials.size()];
}

std::shared_ptr<MaterialConfig> MaterialConfig::CreateDefault() {
    auto config = std::make_shared<MaterialConfig>();
    auto make = [](const std::string& name, Color base) {
        auto m = std::make_shared<Engine::Material>(name, base);
        // The secondary colour is the base darkened to 62 percent with alpha kept: red 228 becomes
        // about 141.
        m->SetSecondaryColor(Scale(base, 0.62f));
        return m;
    };
    // Has to be pushed first: it takes index 0, so that colour i lands at index i.
    config->cubeMaterials.push_back(make("jelly_default", Color::FromRGBA32(200, 200, 210)));
    for (int i = 1; i <= Features::Common::kJellyColorCount; ++i)
        config->cubeMaterials.push_back(
            make("jelly_color" + std::to_string(i), PaletteColor(static_cast<JellyType>(i))));
    config->rainbowMaterial = make("jelly_rainbow", Color::white());
    config->rainbowMaterial->SetFloat("_Rainbow", 1.0f);
    return config;
}

}  // namespace Tavo
