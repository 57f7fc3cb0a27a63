#include "engine/placed_looks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Engine {
namespace {
size_t Home(uint64_t key) {
    return static_cast<size_t>((key ^ (key >> 29)) % PlacedLooks::kSlots);
}

// Room for n entries, grown to a power of two past them: the same storage then
// takes the next looks of about that size without asking for memory again.
template <class T>
void Room(std::vector<T>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::bit_ceil(std::max<size_t>(n, 64)));
}
}  // namespace

bool PlacedLooks::Whole(const Slot& s) const {
    return s.key != 0 && s.pixelAt + kRingPixels >= m_pixelHead &&
           s.spanAt + kRingSpans >= m_spanHead;
}

uint64_t PlacedLooks::Claim(uint64_t& head, size_t n, size_t size) {
    if (head % size + n > size) head += size - head % size;
    const uint64_t at = head;
    head += n;
    return at;
}

bool PlacedLooks::Place(uint64_t key, int atX, int atY, PixelSprite& out) {
    if (key == 0) return false;
    const size_t home = Home(key);
    for (int i = 0; i < kProbe; ++i) {
        Slot& s = m_slots[(home + i) % kSlots];
        if (s.key != key || !Whole(s)) continue;
        s.used = ++m_clock;
        out.Clear();
        Room(out.pixels, s.pixelCount);
        Room(out.spans, s.spanCount);
        const uint32_t* pixels = m_pixels.data() + s.pixelAt % kRingPixels;
        out.pixels.assign(pixels, pixels + s.pixelCount);
        const PixelSprite::Span* spans = m_spans.data() + s.spanAt % kRingSpans;
        out.spans.resize(s.spanCount);
        for (uint32_t k = 0; k < s.spanCount; ++k)
            out.spans[k] = {spans[k].x + atX, spans[k].y + atY, spans[k].length, spans[k].first};
        out.x0 = s.x0 + atX;
        out.y0 = s.y0 + atY;
        out.x1 = s.x1 + atX;
        out.y1 = s.y1 + atY;
        return true;
    }
    return false;
}

void PlacedLooks::Keep(uint64_t key, const PixelSprite& sprite, int atX, int atY) {
    // Only pixels that do not depend on what lies beneath can be copied anywhere.
    if (key == 0 || sprite.overBackground) return;
    if (sprite.pixels.size() > kRingPixels / 4 || sprite.spans.size() > kRingSpans / 4) return;
    if (m_pixels.empty()) {
        m_pixels.resize(kRingPixels);
        m_spans.resize(kRingSpans);
    }
    const size_t home = Home(key);
    Slot* target = nullptr;
    for (int i = 0; i < kProbe; ++i) {
        Slot& s = m_slots[(home + i) % kSlots];
        if (s.key == key || !Whole(s)) {
            target = &s;
            break;
        }
        if (!target || s.used < target->used) target = &s;
    }
    Slot& s = *target;
    s.key = key;
    s.used = ++m_clock;
    s.pixelCount = static_cast<uint32_t>(sprite.pixels.size());
    s.spanCount = static_cast<uint32_t>(sprite.spans.size());
    s.pixelAt = Claim(m_pixelHead, s.pixelCount, kRingPixels);
    s.spanAt = Claim(m_spanHead, s.spanCount, kRingSpans);
    if (s.pixelCount)
        std::memcpy(m_pixels.data() + s.pixelAt % kRingPixels, sprite.pixels.data(),
                    s.pixelCount * sizeof(uint32_t));
    PixelSprite::Span* spans = m_spans.data() + s.spanAt % kRingSpans;
    for (uint32_t k = 0; k < s.spanCount; ++k) {
        const PixelSprite::Span& from = sprite.spans[k];
        spans[k] = {from.x - atX, from.y - atY, from.length, from.first};
    }
    s.x0 = sprite.x0 - atX;
    s.y0 = sprite.y0 - atY;
    s.x1 = sprite.x1 - atX;
    s.y1 = sprite.y1 - atY;
}

void PlacedLooks::Clear() {
    m_slots = {};
    m_pixels = {};
    m_spans = {};
    m_pixelHead = m_spanHead = 0;
}

int PlacedLooks::size() const {
    int n = 0;
    for (const Slot& s : m_slots)
        n += Whole(s) ? 1 : 0;
    return n;
}

}  // namespace Engine
