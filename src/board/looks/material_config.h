#pragma once
// The jelly body materials, one per colour (indexed by the JellyType value, so
// entry 0 stands for Default), and the rainbow material. CreateDefault makes the
// game's own palette: twenty colours chosen to stay apart in hue and brightness,
// each with a light centre, a deeper rim and a dark outline colour.

#include <memory>
#include <vector>

#include "engine/material.h"
#include "level_data/common_types.h"

namespace Tavo {

class MaterialConfig {
public:
    std::vector<Engine::MaterialPtr> cubeMaterials;
    Engine::MaterialPtr rainbowMaterial;

    // The rainbow material for Rainbow; the colour's entry when the list has one;
    // otherwise logs "color type: <name> missing material" and answers a random
    // entry (null only when the list is empty).
    Engine::MaterialPtr GetMaterialByType(Features::Common::JellyType type) const;

    static std::shared_ptr<MaterialConfig> CreateDefault();
    // The palette colour of a jelly colour (white for Default and unknown values).
    static Engine::Color PaletteColor(Features::Common::JellyType type);
};

}  // namespace Tavo
