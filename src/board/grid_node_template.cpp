/*
 * Describes how a board node is built: the prefab is created once, on first use, and its callback
 * adds the behaviour and the two children to an object made from it.
 */
#include "board/grid_node_template.h"

#include "board/grid_node.h"
#include "engine/game_object.h"

namespace Tavo::Features::GamePlay {

const Engine::Prefab& GridNodeTemplate() {
    static const Engine::Prefab prefab{
        "GridNode", [](Engine::GameObject& root) {
            auto* node = root.AddComponent<GridNode>();
            node->normalRenderer = Engine::GameObject::Create("normal", root.transform());
            node->highlightRenderer = Engine::GameObject::Create("highlight", root.transform());
            // Comes last because it can switch only children that are already linked.
            node->SetStateRenderer(GridNode::StateRenderer::Normal);
        }};
    return prefab;
}

}  // namespace Tavo::Features::GamePlay
