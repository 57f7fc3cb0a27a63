#pragma once
// Pixels of drawings that look the same wherever they are placed on whole pixels
// (a face on a jelly, say), kept by look so that the same look drawn somewhere
// else is copied instead of rasterised again.
//   PlacedLooks::Keep    the pixels of a look, relative to where its anchor sat
//   PlacedLooks::Place   those pixels moved to another place
// The pixels live in two rings of fixed size, written one look after another:
// the oldest looks are overwritten first, and once the rings are made, keeping
// and placing looks never asks for memory (frames do it every frame).

#include <cstdint>
#include <vector>

#include "engine/render_backend.h"

namespace Engine {

class PlacedLooks {
public:
    // How far a look is searched for from its slot (and how many slots a new one
    // may take the place of).
    static constexpr int kProbe = 8;

    // A store of `slots` looks whose pixels share a ring of `ringPixels` and
    // their runs one of `ringSpans` (made on first use). With no ring of pixels
    // only where looks lie is kept (see PlaceSpans).
    PlacedLooks(int slots, size_t ringPixels, size_t ringSpans);

    // The pixels kept for `key` placed with their anchor on pixel (atX, atY), into
    // `out` (its storage reused); false (and `out` untouched) when there are none.
    bool Place(uint64_t key, int atX, int atY, PixelSprite& out);
    // Only where those pixels lie: their runs appended to `out` and their box
    // (x0, y0, x1, y1) in `box`.
    bool PlaceSpans(uint64_t key, int atX, int atY, std::vector<PixelSprite::Span>& out,
                    int box[4]);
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
    const Slot* Found(uint64_t key);
    void AppendSpans(const Slot& s, int atX, int atY, std::vector<PixelSprite::Span>& out) const;
    size_t Home(uint64_t key) const;
    // Where n entries go next in a ring of `size`, counted over every lap: the
    // rest of a lap too short for them is passed over.
    static uint64_t Claim(uint64_t& head, size_t n, size_t size);

    const int m_slotCount;
    const size_t m_ringPixels, m_ringSpans;
    std::vector<Slot> m_slots;
    uint64_t m_clock = 0;
    std::vector<uint32_t> m_pixels;
    std::vector<PixelSprite::Span> m_spans;
    uint64_t m_pixelHead = 0, m_spanHead = 0;
};

}  // namespace Engine
