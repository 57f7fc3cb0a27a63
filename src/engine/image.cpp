/*
 * Reads single pixels and saves an image as a PNG. WritePng encodes, opens, writes and closes in
 * turn, logs the reason for a failure and answers true only when each step succeeded.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
    // Rows are packed at four bytes a pixel: with width 10, pixel (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92. The cast keeps large products out of int.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return Color::FromRGBA32(p[0], p[1], p[2], p[3]);
}

bool Image::WritePng(const std::string& path) const {
    // The encoder trusts the given dimensions, so a short pixel buffer would be read past its end.
    if (empty() || pixels.size() < static_cast<size_t>(width) * height * 4) {
        Debug::LogError("Screenshot failed: empty image for " + path);
        return false;
    }
    // Encoded in memory first: stb's own file writer does not check its writes, so a
    // full disk would pass for a written picture.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4)) {
        Debug::LogError("Screenshot failed: cannot encode " + path);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Debug::LogError("Screenshot failed: cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // errno is kept now because fclose may change it.
    int error = written ? 0 : errno;
    // Buffered bytes may reach the disk only on closing, so a full disk can show up first here. An
    // earlier write error takes precedence.
    if (std::fclose(file) != 0 && written) error = errno;
    if (written && error == 0) return true;
    Debug::LogError("Screenshot failed: cannot write " + path + ": " +
                    std::strerror(error ? error : EIO));
    // A cut-off picture is no picture; anything but a plain file is left alone.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
}

}  // namespace Engine
