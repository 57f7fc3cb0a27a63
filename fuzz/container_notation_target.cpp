// The compact container notation: any text either parses or is refused with a
// message; a parsed container keeps its stated rules (each block covers one, two or
// four quarters, no quarter twice, equal letters side by side are one block).
#include <string>

#include "headless/container_notation.h"
#include "targets.h"

namespace WobbleFuzz {

using namespace Tavo::Features::GamePlay;

int ContainerNotation(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto content = ParseContainerContent(text, &error);
    if (!content) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    int covered[2][2] = {{0, 0}, {0, 0}};
    for (const auto& block : content->levelItemDataCollection) {
        const auto n = block.occupiedCellPoints.size();
        FUZZ_CHECK(n == 1 || n == 2 || n == 4);
        for (const auto& p : block.occupiedCellPoints) {
            FUZZ_CHECK(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1);
            FUZZ_CHECK(++covered[p.x][p.y] == 1);
        }
    }
    // Two jellies of one letter never share an edge: they would be one block.
    const auto body = text.substr(text.find(':') == std::string::npos ? 0 : text.find(':') + 1);
    if (body.size() == 5) {
        const char top[2] = {body[0], body[1]};
        const char bottom[2] = {body[3], body[4]};
        auto blockAt = [&](int x, int y) {
            for (std::size_t i = 0; i < content->levelItemDataCollection.size(); ++i)
                for (const auto& p : content->levelItemDataCollection[i].occupiedCellPoints)
                    if (p.x == x && p.y == y) return static_cast<int>(i);
            return -1;
        };
        const char letter[2][2] = {{bottom[0], top[0]}, {bottom[1], top[1]}};
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y) {
                const char c = letter[x][y];
                if (c == '.' || c == '$') continue;
                if (letter[1 - x][y] == c) FUZZ_CHECK(blockAt(x, y) == blockAt(1 - x, y));
                if (letter[x][1 - y] == c) FUZZ_CHECK(blockAt(x, y) == blockAt(x, 1 - y));
            }
    }
    return 0;
}

}  // namespace WobbleFuzz
