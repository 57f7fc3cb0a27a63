#pragma once
// Enumerations shared by the board, the level data, the flow and the screens, with
// the numbers that level documents, saved records and events carry.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavo::Features::Common {

// Block kinds (`Jelly`, `Candy`) and objective kinds (`Frozen`, `WOODEN`). `TNT` is
// recognised in level documents and skipped.
enum class ItemType : std::int32_t { Jelly = 0, Candy = 1, Frozen = 2, TNT = 3, WOODEN = 4 };

// Jelly colours. In an objective `Default` means jellies of every colour.
enum class JellyType : std::int32_t {
    Default = 0,
    Color1,
    Color2,
    Color3,
    Color4,
    Color5,
    Color6,
    Color7,
    Color8,
    Color9,
    Color10,
    Color11,
    Color12,
    Color13,
    Color14,
    Color15,
    Color16,
    Color17,
    Color18,
    Color19,
    Color20,
    Rainbow = 21,
};
inline constexpr int kJellyColorCount = 20;  // Color1 … Color20

enum class BlockContainerType : std::int32_t { None = 0, Normal = 1, Frozen = 2, Wooden = 3 };

enum class LevelType : std::int32_t { Normal = 0 };

enum class HelperType : std::int32_t {
    RainbowBlock = 0,
    Shuffle = 1,
    AddMoves = 2,
    RemoveLines = 3
};

enum class LoseType : std::int32_t { OutOfMoves = 0, OutOfSpace = 1 };

enum class CurrencyType : std::int32_t { Coin = 0, Gem = 1 };

// "Color7", "Rainbow", "Default"; the number for a value outside the enumeration.
std::string JellyTypeName(JellyType type);
std::string ItemTypeName(ItemType type);

// A colour as level documents write it: underscores never matter ("COLOR_1",
// "color1", "Color1" are the same), letter case never matters, and a plain decimal
// number is taken as the colour with that value. Leading and trailing spaces are
// ignored. A number outside Default…Rainbow is no colour.
std::optional<JellyType> ParseJellyType(std::string_view text);

}  // namespace Tavo::Features::Common
