#include "board/block_falling_settings.h"

namespace Tavo::Features::GamePlay {

BlockFallingSettings CurrentBlockFallingSettings() {
    return {};
}

}  // namespace Tavo::Features::GamePlay
