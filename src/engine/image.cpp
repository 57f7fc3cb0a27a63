#include <cstdio>

#include "engine/log.h"
#include "engine/render_backend.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {

Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return Color::FromRGBA32(p[0], p[1], p[2], p[3]);
}

bool Image::WritePng(const std::string& path) const {
    if (empty() || pixels.size() < static_cast<size_t>(width) * height * 4) {
        Debug::LogError("Screenshot failed: empty image for " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        Debug::LogError("Screenshot failed: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace Engine
