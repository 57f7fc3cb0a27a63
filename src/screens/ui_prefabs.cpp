/*
 * Defines the flying icons as templates: a name plus a function that furnishes an empty root
 * object. MakeIcon turns a shape, colours and a size into such a template, and each accessor keeps
 * its own in a static, built on first use and returned by reference from then on. MakePrefabConfig
 * fills a new table from the accessors at each call.
 */
#include "screens/ui_prefabs.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "level_data/prefab_config.h"
#include "screens/ui_kit.h"

namespace Tavo::UIPrefabs {

namespace {
using Engine::Color;
using Engine::UI::ImageShape;

Engine::Prefab MakeIcon(const char* name, ImageShape shape, Color colour, float size,
                        Color backing = Color::clear()) {
    // The builder runs after MakeIcon has returned, so it captures its settings by value;
    // references would dangle.
    return {name, [shape, colour, size, backing](Engine::GameObject& root) {
                root.AddComponent<Engine::UI::RectTransform>()->SetAnchored({0.5f, 0.5f}, {0, 0},
                                                                            {size, size});
                // A clear backing, the default, has alpha 0 and means no badge.
                if (backing.a > 0) {
                    // A round badge behind the icon, so it reads over any panel.
                    auto* disc = UIKit::AddShape(&root, ImageShape::Circle, backing);
                    // The disc occupies the root, so the icon goes on a child at 70% of the size:
                    // the 84-unit helpers get a 58.8-unit icon, leaving a rim of badge around it.
                    disc->outlineWidth = 3;
                    UIKit::AddShape(UIKit::MakeRect("Icon", root.transform(), {0.5f, 0.5f}, {0, 0},
                                                    {size * 0.7f, size * 0.7f}),
                                    shape, colour);
                } else {
                    // Without a badge the icon sits on the root itself at full size, 52 units for
                    // the coin and the gem.
                    UIKit::AddShape(&root, shape, colour);
                }
            }};
}
}  // namespace

const Engine::Prefab& Coin() {
    static const Engine::Prefab p =
        MakeIcon("FlyingCoin", ImageShape::IconCoin, UIKit::kAccent, 52);
    return p;
}
const Engine::Prefab& Gem() {
    static const Engine::Prefab p =
        MakeIcon("FlyingGem", ImageShape::IconStar, Color::FromRGBA32(110, 200, 255), 52);
    return p;
}
const Engine::Prefab& RainbowHelper() {
    static const Engine::Prefab p = MakeIcon("FlyingRainbowHelper", ImageShape::IconRainbow,
                                             Color::white(), 84, Color::FromRGBA32(96, 170, 250));
    return p;
}
const Engine::Prefab& ShuffleHelper() {
    static const Engine::Prefab p = MakeIcon("FlyingShuffleHelper", ImageShape::IconShuffle,
                                             Color::white(), 84, Color::FromRGBA32(255, 160, 70));
    return p;
}

std::shared_ptr<PrefabConfig> MakePrefabConfig() {
    auto config = std::make_shared<PrefabConfig>();
    config->prefabCoin = Coin();
    config->prefabGem = Gem();
    config->prefabRainbowHelper = RainbowHelper();
    config->prefabShuffleHelper = ShuffleHelper();
    return config;
}

}  // namespace Tavo::UIPrefabs
