/*
 * Copies finished sprite pixels and spans into two rings and hands them back shifted to another
 * anchor. Keep picks a slot near the key's home, claims room in the rings and stores coordinates
 * relative to the anchor; Place and PlaceSpans look the slot up and add the new anchor. Nothing is
 * erased when a ring wraps: the heads only grow until Clear, and comparing a slot's start with
 * them tells whether its data survives.
 */
#include "engine/placed_looks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Engine {
namespace {
// Room for n entries, grown to a power of two past them: the same storage then
// takes the next looks of about that size without asking for memory again.
template <class T>
void Room(std::vector<T>& v, size_t n) {
    // 100 entries reserve 128, and 10 reserve the minimum of 64.
    if (v.capacity() < n) v.reserve(std::bit_ceil(std::max<size_t>(n, 64)));
}
}  // namespace

// At least kProbe slots, so that one search never visits the same slot twice.
PlacedLooks::PlacedLooks(int slots, size_t ringPixels, size_t ringSpans)
    : m_slotCount(std::max(slots, kProbe)), m_ringPixels(ringPixels), m_ringSpans(ringSpans) {}

// Needs a non-empty slot table, since it divides by its size; Found and Keep see to that first.
size_t PlacedLooks::Home(uint64_t key) const {
    return static_cast<size_t>((key ^ (key >> 29)) % m_slots.size());
}

// A look survives until the head is more than one lap past its start. In a ring of 100, one
// starting at 20 is whole at head 120 and lost at 121.
bool PlacedLooks::Whole(const Slot& s) const {
    return s.key != 0 && s.pixelAt + m_ringPixels >= m_pixelHead &&
           s.spanAt + m_ringSpans >= m_spanHead;
}

uint64_t PlacedLooks::Claim(uint64_t& head, size_t n, size_t size) {
    // Each look must lie in one piece, as it is copied by plain pointer. With size 100, head 90
    // and n 20, the head skips to 100 and ends at 120.
    if (head % size + n > size) head += size - head % size;
    const uint64_t at = head;
    head += n;
    return at;
}

const PlacedLooks::Slot* PlacedLooks::Found(uint64_t key) {
    if (key == 0 || m_slots.empty()) return nullptr;
    const size_t home = Home(key);
    for (int i = 0; i < kProbe; ++i) {
        Slot& s = m_slots[(home + i) % m_slots.size()];
        if (s.key != key || !Whole(s)) continue;
        // The stamp marks the look as recently used, which Keep weighs when it must evict one.
        s.used = ++m_clock;
        return &s;
    }
    return nullptr;
}

void PlacedLooks::AppendSpans(const Slot& s, int atX, int atY,
                              std::vector<PixelSprite::Span>& out) const {
    const size_t at = out.size();
    Room(out, at + s.spanCount);
    out.resize(at + s.spanCount);
    const PixelSprite::Span* spans = m_spans.data() + s.spanAt % m_ringSpans;
    for (uint32_t k = 0; k < s.spanCount; ++k)
        out[at + k] = {spans[k].x + atX, spans[k].y + atY, spans[k].length, spans[k].first};
}

bool PlacedLooks::Place(uint64_t key, int atX, int atY, PixelSprite& out) {
    // A store without a pixel ring may still find the key, but has no pixels to give.
    const Slot* s = m_ringPixels > 0 ? Found(key) : nullptr;
    if (!s) return false;
    out.Clear();
    Room(out.pixels, s->pixelCount);
    const uint32_t* pixels = m_pixels.data() + s->pixelAt % m_ringPixels;
    out.pixels.assign(pixels, pixels + s->pixelCount);
    AppendSpans(*s, atX, atY, out.spans);
    out.x0 = s->x0 + atX;
    out.y0 = s->y0 + atY;
    out.x1 = s->x1 + atX;
    out.y1 = s->y1 + atY;
    return true;
}

bool PlacedLooks::PlaceSpans(uint64_t key, int atX, int atY, std::vector<PixelSprite::Span>& out,
                             int box[4]) {
    const Slot* s = Found(key);
    if (!s) return false;
    AppendSpans(*s, atX, atY, out);
    box[0] = s->x0 + atX;
    box[1] = s->y0 + atY;
    box[2] = s->x1 + atX;
    box[3] = s->y1 + atY;
    return true;
}

void PlacedLooks::Keep(uint64_t key, const PixelSprite& sprite, int atX, int atY) {
    // Only pixels that do not depend on what lies beneath can be copied anywhere.
    if (key == 0 || sprite.overBackground) return;
    const size_t pixelCount = m_ringPixels > 0 ? sprite.pixels.size() : 0;
    // Also ensures that Claim's n fits in a lap.
    if (pixelCount > m_ringPixels / 4 || sprite.spans.size() > m_ringSpans / 4) return;
    if (m_slots.empty()) {
        m_slots.resize(static_cast<size_t>(m_slotCount));
        m_pixels.resize(m_ringPixels);
        m_spans.resize(m_ringSpans);
    }
    const size_t home = Home(key);
    Slot* target = nullptr;
    for (int i = 0; i < kProbe; ++i) {
        Slot& s = m_slots[(home + i) % m_slots.size()];
        // The same key or a lost look is replaced first; failing both, the least recently used of
        // the probed slots goes.
        if (s.key == key || !Whole(s)) {
            target = &s;
            break;
        }
        if (!target || s.used < target->used) target = &s;
    }
    Slot& s = *target;
    s.key = key;
    s.used = ++m_clock;
    s.pixelCount = static_cast<uint32_t>(pixelCount);
    s.spanCount = static_cast<uint32_t>(sprite.spans.size());
    // Without a pixel ring, Claim would divide by zero; start and head both stay 0, so Whole then
    // depends on the spans alone.
    s.pixelAt = m_ringPixels > 0 ? Claim(m_pixelHead, s.pixelCount, m_ringPixels) : 0;
    s.spanAt = Claim(m_spanHead, s.spanCount, m_ringSpans);
    if (s.pixelCount)
        std::memcpy(m_pixels.data() + s.pixelAt % m_ringPixels, sprite.pixels.data(),
                    s.pixelCount * sizeof(uint32_t));
    PixelSprite::Span* spans = m_spans.data() + s.spanAt % m_ringSpans;
    for (uint32_t k = 0; k < s.spanCount; ++k) {
        const PixelSprite::Span& from = sprite.spans[k];
        // A run at x 105 with its anchor at 100 is stored as 5, and placed at 40 it lands on 45.
        spans[k] = {from.x - atX, from.y - atY, from.length, from.first};
    }
    s.x0 = sprite.x0 - atX;
    s.y0 = sprite.y0 - atY;
    s.x1 = sprite.x1 - atX;
    s.y1 = sprite.y1 - atY;
}

void PlacedLooks::Clear() {
    m_slots = {};  // and their memory
    m_pixels = {};
    m_spans = {};
    // The heads restart together with the slots, whose starts are only meaningful against them.
    m_pixelHead = m_spanHead = 0;
}

int PlacedLooks::size() const {
    int n = 0;
    for (const Slot& s : m_slots)
        n += Whole(s) ? 1 : 0;
    return n;
}

}  // namespace Engine
