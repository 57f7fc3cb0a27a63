/*
 * Compiles stb_image privately into this file, limited to PNG and JPEG from memory, and uses it to
 * decode bytes into a texture's image.
 */
#include "engine/texture.h"

#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Either side above this makes the decoder fail, so LoadImage returns false.
#define STBI_MAX_DIMENSIONS 16384  // larger than any picture of a phone game
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    // The decoder takes the length as an int, so larger inputs are refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return false;
    // Filled apart from m_Image, which is replaced only once the pixels are complete.
    Image decoded;
    decoded.width = w;
    decoded.height = h;
    decoded.pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    m_Image = std::move(decoded);
    return true;
}

}  // namespace Engine
