/*
 * Compares two frames four bytes, that is one pixel, at a time.
 */
#include "support/frame_difference.h"

#include <gtest/gtest.h>

#include <cstring>

namespace TestSupport {

std::size_t DifferingPixels(const Engine::Image& frame, const Engine::Image& reference,
                            const std::string& name, std::string& where) {
    std::size_t differing = 0, first = 0;
    // Both sizes bound the loop, so pixels past the end of the shorter buffer are not counted.
    for (std::size_t p = 0; p + 4 <= frame.pixels.size() && p + 4 <= reference.pixels.size();
         p += 4)
        if (std::memcmp(&frame.pixels[p], &reference.pixels[p], 4) != 0 && differing++ == 0)
            first = p / 4;
    where.clear();
    if (differing) {
        // Turns the pixel index into a position: at width 10, index 73 gives x 3, y 7. A width of
        // 0 becomes 1 to keep the division defined.
        const std::size_t width = frame.width > 0 ? static_cast<std::size_t>(frame.width) : 1;
        where = "the first at x " + std::to_string(first % width) + ", y " +
                std::to_string(first / width);
        frame.WritePng(::testing::TempDir() + name + "_frame.png");
        reference.WritePng(::testing::TempDir() + name + "_reference.png");
    }
    return differing;
}

}  // namespace TestSupport
