#pragma once
// Pixels of drawings that look the same wherever they are placed on whole pixels
// (a face on a jelly, say), kept by look so that the same look drawn somewhere
// else is copied instead of rasterised again.
//   PlacedLooks::Keep    the pixels of a look, relative to where its anchor sat
//   PlacedLooks::Place   those pixels moved to another place
// The pixels live in two rings of fixed size, written one look after another:
// the oldest looks are overwritten first, and once the rings are made, keeping
// and placing looks never asks for memory (frames do it every frame).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render_backend.h"

namespace Engine {

class PlacedLooks {
public:
    static constexpr int kSlots = 1024;
    // How far a look is searched for from its slot (and how many slots a new one
    // may take the place of).
    static constexpr int kProbe = 8;
    static constexpr size_t kRingPixels = size_t{1} << 18;  // a megabyte
    static constexpr size_t kRingSpans = size_t{1} << 14;

    // The pixels kept for `key` placed with their anchor on pixel (atX, atY), into
    // `out` (its storage reused); false (and `out` untouched) when there are none.
    bool Place(uint64_t key, int atX, int atY, PixelSprite& out);
    // Keeps the pixels of `sprite`, whose anchor sat on pixel (atX, atY), under
    // `key`. Pixels that depend on what lies beneath, key 0 and looks too large
    // for the rings are not kept.
    void Keep(uint64_t key, const PixelSprite& sprite, int atX, int atY);
    // Forgets every look and lets the rings go (the back end changed).
    void Clear();
    // Looks kept and still whole.
    int size() const;

private:
    struct Slot {
        uint64_t key = 0;  // 0: free
        uint64_t used = 0;
        // Where its pixels and spans start in the rings, counted over every lap
        // (so that overwritten ones can be told), and how many.
        uint64_t pixelAt = 0, spanAt = 0;
        uint32_t pixelCount = 0, spanCount = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    bool Whole(const Slot& s) const;
    // Where n entries go next in a ring of `size`, counted over every lap: the
    // rest of a lap too short for them is passed over.
    static uint64_t Claim(uint64_t& head, size_t n, size_t size);

    std::array<Slot, kSlots> m_slots;
    uint64_t m_clock = 0;
    std::vector<uint32_t> m_pixels;
    std::vector<PixelSprite::Span> m_spans;
    uint64_t m_pixelHead = 0, m_spanHead = 0;
};

}  // namespace Engine
