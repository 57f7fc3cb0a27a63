#pragma once
// A compact text for the content of one container, for scenarios, tests and bug
// reports. Two rows of two quarters, top row first, separated by '/':
//
//   "RR/BB"   red pair on top, blue pair below       "RR/RR"  one red 2 by 2 block
//   "R./.."   one red quarter at top-left (it grows when the container resolves)
//   "Rr/.."   two separate red quarters (a letter and its other case are the same
//             colour but different blocks); equal letters side by side are one block
//   "$B/BB"   a candy at top-left ('$' is always a block of its own)
//
// Colours: R G B Y P O C M L K = Color1 … Color10, '*' = rainbow. '.' leaves the
// quarter free. An optional prefix makes an obstacle: "F2:RG/BY" a frozen container
// of level 2 holding those blocks, "W3" a wooden box of level 3.

#include <optional>
#include <string>
#include <string_view>

#include "level_data/level_document.h"
#include "level_data/level_item.h"

namespace Tavo::Features::GamePlay {

// The content as the level document writes it (so it goes through the real
// conversion); nullopt with a message in `error` for a malformed text.
std::optional<ItemContainerData> ParseContainerNotation(std::string_view text,
                                                        std::string* error = nullptr);
// The runtime content (a predefined-spawn conversion of the document form).
std::optional<LevelItemContainer> ParseContainerContent(std::string_view text,
                                                        std::string* error = nullptr);
// The letter of a colour ('?' for one without a letter).
char ColourLetter(Common::JellyType colour);

class BaseBlockContainer;
// The notation of a container on the board (a later block of a colour already
// written is in the other case), so tests and logs can show boards compactly.
std::string ContainerNotation(const BaseBlockContainer& container);

}  // namespace Tavo::Features::GamePlay
