/*
 * Sets the candy's fixed top offset, then runs the shared block scaling.
 */
#include "board/candy_block.h"

namespace Tavo::Features::GamePlay {

void CandyBlock::UpdateScale() {
    topOffset = {0.0f, 0.1f};
    BaseBlock::UpdateScale();
}

}  // namespace Tavo::Features::GamePlay
