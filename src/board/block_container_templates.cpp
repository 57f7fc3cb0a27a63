/*
 * Builds the object trees of the three container kinds in code. Each template function keeps one
 * static Prefab whose builder adds the container behaviour to the root, then the jelly and candy
 * groups, and last the ice or wood group where the kind has one. Blocks are made corner by corner
 * through MakeBlock, which leaves them inactive, so a new tree shows no blocks until they are
 * switched on. Pointers to the children are stored in the behaviours as the children are made, so
 * nothing has to be looked up by name.
 */
#include "board/block_container_templates.h"

#include <string>

#include "board/candy_block.h"
#include "board/frozen_block_container.h"
#include "board/group_block.h"
#include "board/group_frozen.h"
#include "board/group_leaf.h"
#include "board/group_wooden.h"
#include "board/jelly_block.h"
#include "board/normal_block_container.h"
#include "board/wooden_block_container.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace Tavo::Features::GamePlay {

using Engine::GameObject;
using Engine::Vector3;

namespace {

// The signs are multipliers: they push a block out to its corner and, negated, pull its drawing
// back towards the centre.
struct Corner {
    const char* name;
    float x;  // -1 left, +1 right
    float y;  // -1 bottom, +1 top
};
// The order matters: MakeGroup pairs these entries by index with its own list of corner pointers.
constexpr Corner kCorners[4] = {
    {"bottom_left", -1, -1}, {"bottom_right", 1, -1}, {"top_left", -1, 1}, {"top_right", 1, 1}};

// The child is parented first and positioned afterwards, so the position is relative to the
// parent.
GameObject* Child(const char* name, GameObject& parent, Vector3 localPosition = {}) {
    GameObject* child = GameObject::Create(name, parent.transform());
    child->transform()->SetLocalPosition(localPosition);
    return child;
}

// Places a block object at its corner and its drawing a quarter towards the centre.
template <class Block>
Block* MakeBlock(GameObject& group, const Corner& c) {
    // For top_left (-1, 1) the root sits at (-0.5, 0.5) and the body at (0.25, -0.25) inside it,
    // so the drawing is centred at (-0.25, 0.25) in the group.
    GameObject* root = Child(c.name, group, {0.5f * c.x, 0.5f * c.y, 0.0f});
    auto* block = root->AddComponent<Block>();
    // Read back from the transform once it is placed, so the recorded rest position and the real
    // one agree.
    block->SetRestLocalPosition(root->transform()->localPosition());
    block->body = Child("body", *root, {-0.25f * c.x, -0.25f * c.y, 0.0f});
    block->body->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    root->SetActive(false);
    return block;
}

// Adds the face and leaf parts to a plain block. Depths step from 0 for the body to -0.1 for the
// face and -0.2 for the leaf, which keeps the layers apart.
JellyBlock* MakeJelly(GameObject& group, const Corner& c) {
    auto* jelly = MakeBlock<JellyBlock>(group, c);
    GameObject& root = *jelly->gameObject();
    const Vector3 bodyCentre = jelly->body->transform()->localPosition();
    // The body is 0.5 high, so its top edge lies 0.25 above its centre: 0.25 + 0.25 = 0.5 in the
    // bottom row, -0.25 + 0.25 = 0 in the top row.
    const float topEdge = c.y < 0 ? 0.5f : 0.0f;  // body's top edge in block space
    jelly->face = Child("face", root, bodyCentre + Vector3{0.0f, 0.0f, -0.1f});
    jelly->SetFaceRestLocalPosition(jelly->face->transform()->localPosition());
    jelly->leafReference = Child("leafReference", root, {bodyCentre.x, topEdge, -0.2f});
    // The leaf starts exactly on its reference point but is a sibling of it, so it can move
    // without moving the reference.
    GameObject* leaf = Child("leaf", root, {bodyCentre.x, topEdge, -0.2f});
    jelly->groupLeaf = leaf->AddComponent<GroupLeaf>();
    // The bound is inclusive, so the list has one entry more than kJellyColorCount and a colour's
    // value is its index, 0 included.
    for (int i = 0; i <= Common::kJellyColorCount; ++i) {
        const std::string name = "leaf_" + std::to_string(i);
        GameObject* look = Child(name.c_str(), *leaf);
        look->SetActive(false);
        jelly->groupLeaf->listColorLeaf.push_back(look);
    }
    // Kept out of the list so that the indices stay equal to colour values.
    jelly->groupLeaf->rainbow = Child("leaf_rainbow", *leaf);
    jelly->groupLeaf->rainbow->SetActive(false);
    return jelly;
}

template <class Block, class Make>
GroupBlock* MakeGroup(GameObject& root, const char* name, Make make) {
    GameObject* object = Child(name, root);
    auto* group = object->AddComponent<GroupBlock>();
    // Same order as kCorners; changing one without the other would put blocks under the wrong
    // corner.
    BaseBlock** corners[4] = {&group->bottomLeft, &group->bottomRight, &group->topLeft,
                              &group->topRight};
    for (int i = 0; i < 4; ++i)
        *corners[i] = make(*object, kCorners[i]);
    return group;
}

// Every container kind gets both groups, so each corner has a jelly and a candy object ready and a
// load only has to pick one.
void BuildBlockGroups(GameObject& root, BaseBlockContainer& container) {
    container.groupBlockJelly = MakeGroup<JellyBlock>(root, "jelly_group", MakeJelly);
    container.groupBlockCandy =
        MakeGroup<CandyBlock>(root, "candy_group", [](GameObject& g, const Corner& c) {
            auto* candy = MakeBlock<CandyBlock>(g, c);
            candy->meshRenderer = candy->body;
            return candy;
        });
}

std::vector<GameObject*> MakeLooks(GameObject& group, const char* prefix, int count) {
    std::vector<GameObject*> looks;
    for (int level = 1; level <= count; ++level) {
        const std::string name = prefix + std::to_string(level);
        GameObject* look = Child(name.c_str(), group, {0.0f, 0.0f, -0.5f});
        look->SetActive(false);
        looks.push_back(look);
    }
    return looks;
}

}  // namespace

// The static prefab is created on the first call and lives until the program ends, so callers may
// keep its address.
const Engine::Prefab& NormalBlockContainerTemplate() {
    static const Engine::Prefab prefab{"NormalBlockContainer", [](GameObject& root) {
                                           auto* c = root.AddComponent<NormalBlockContainer>();
                                           BuildBlockGroups(root, *c);
                                       }};
    return prefab;
}

const Engine::Prefab& FrozenBlockContainerTemplate() {
    static const Engine::Prefab prefab{"FrozenBlockContainer", [](GameObject& root) {
                                           auto* c = root.AddComponent<FrozenBlockContainer>();
                                           BuildBlockGroups(root, *c);
                                           GameObject* group = Child("frozen_group", root);
                                           c->groupFrozen = group->AddComponent<GroupFrozen>();
                                           c->groupFrozen->frozenLevels = MakeLooks(
                                               *group, "frozen_level_", kFrozenOverlayCount);
                                       }};
    return prefab;
}

const Engine::Prefab& WoodenBlockContainerTemplate() {
    static const Engine::Prefab prefab{"WoodenBlockContainer", [](GameObject& root) {
                                           auto* c = root.AddComponent<WoodenBlockContainer>();
                                           BuildBlockGroups(root, *c);
                                           GameObject* group = Child("wooden_group", root);
                                           c->groupWooden = group->AddComponent<GroupWooden>();
                                           c->groupWooden->levelObjects =
                                               MakeLooks(*group, "wooden_level_", kWoodenLookCount);
                                           // The wooden group is itself switched off, unlike the
                                           // frozen one, where only the looks are.
                                           group->SetActive(false);
                                       }};
    return prefab;
}

// Any value other than Wooden or Frozen gets the normal template, so there is a valid result for
// every input.
const Engine::Prefab& BlockContainerTemplate(Common::BlockContainerType type) {
    switch (type) {
        case Common::BlockContainerType::Wooden:
            return WoodenBlockContainerTemplate();
        case Common::BlockContainerType::Frozen:
            return FrozenBlockContainerTemplate();
        default:
            return NormalBlockContainerTemplate();
    }
}

}  // namespace Tavo::Features::GamePlay
