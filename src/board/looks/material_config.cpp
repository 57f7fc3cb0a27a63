#include "board/looks/material_config.h"

#include "engine/log.h"

namespace Tavo {

using Engine::Color;
using Features::Common::JellyType;

namespace {
// Twenty colours, ordered so neighbours in the list differ strongly.
const Color kPalette[20] = {
    Color::FromRGBA32(232, 59, 59),   Color::FromRGBA32(58, 123, 232),
    Color::FromRGBA32(250, 204, 40),  Color::FromRGBA32(52, 186, 86),
    Color::FromRGBA32(160, 82, 220),  Color::FromRGBA32(255, 140, 30),
    Color::FromRGBA32(40, 200, 210),  Color::FromRGBA32(240, 110, 180),
    Color::FromRGBA32(130, 86, 50),   Color::FromRGBA32(150, 220, 60),
    Color::FromRGBA32(30, 50, 140),   Color::FromRGBA32(240, 240, 235),
    Color::FromRGBA32(130, 20, 40),   Color::FromRGBA32(0, 128, 110),
    Color::FromRGBA32(255, 170, 150), Color::FromRGBA32(110, 110, 120),
    Color::FromRGBA32(200, 180, 255), Color::FromRGBA32(90, 60, 140),
    Color::FromRGBA32(200, 160, 60),  Color::FromRGBA32(20, 20, 28),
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
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return cubeMaterials[s % cubeMaterials.size()];
}

std::shared_ptr<MaterialConfig> MaterialConfig::CreateDefault() {
    auto config = std::make_shared<MaterialConfig>();
    auto make = [](const std::string& name, Color base) {
        auto m = std::make_shared<Engine::Material>(name, base);
        m->SetSecondaryColor(Scale(base, 0.62f));
        return m;
    };
    config->cubeMaterials.push_back(make("jelly_default", Color::FromRGBA32(200, 200, 210)));
    for (int i = 1; i <= Features::Common::kJellyColorCount; ++i)
        config->cubeMaterials.push_back(
            make("jelly_color" + std::to_string(i), PaletteColor(static_cast<JellyType>(i))));
    config->rainbowMaterial = make("jelly_rainbow", Color::white());
    config->rainbowMaterial->SetFloat("_Rainbow", 1.0f);
    return config;
}

}  // namespace Tavo
