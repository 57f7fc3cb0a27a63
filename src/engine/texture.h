#pragma once
// Texture2D: an image the game can draw from, decoded from PNG or JPEG bytes.

#include <cstdint>
#include <span>

#include "engine/render_backend.h"

namespace Engine {

class Texture2D {
public:
    int width() const { return m_Image.width; }
    int height() const { return m_Image.height; }
    // RGBA, 8 bits per channel, rows top to bottom.
    const Image& image() const { return m_Image; }

    // Decodes PNG or JPEG bytes into this texture, replacing what it held; false (the
    // texture unchanged) for bytes that are neither, are damaged, or would decode to
    // an absurd size.
    bool LoadImage(std::span<const std::uint8_t> bytes);

private:
    Image m_Image;
};

}  // namespace Engine
