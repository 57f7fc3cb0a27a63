/*
 * Switches a block's leaf look by hiding every look and then showing the one for its type.
 */
#include "board/group_leaf.h"

#include "engine/log.h"

namespace Tavo::Features::GamePlay {

void GroupLeaf::SetLeafByJellyType(Common::JellyType type) {
    for (Engine::GameObject* leaf : listColorLeaf)
        if (leaf) leaf->SetActive(false);
    if (rainbow) rainbow->SetActive(false);

    // Rainbow has its own object outside the colour list, so it is handled before the type is used
    // as an index.
    if (type == Common::JellyType::Rainbow) {
        if (rainbow) rainbow->SetActive(true);
        return;
    }
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(listColorLeaf.size())) {
        Engine::Debug::Log("Missing Leaf for " + Common::JellyTypeName(type));
        return;
    }
    if (listColorLeaf[index]) listColorLeaf[index]->SetActive(true);
}

}  // namespace Tavo::Features::GamePlay
