/*
 * Turns an asset path into a texture in two steps: AssetFile confines the path to the assets
 * folder and checks that a regular file is there, then Decode reads its bytes and hands them to a
 * new texture. Both loaders share these steps; they differ in that AssetLoadResource also tries
 * the image extensions. A failure ends in nullptr with one logged error, except that an empty path
 * is silent.
 */
#include "flow/storage/load_resource_service.h"

#include <filesystem>
#include <optional>

#include "engine/crypto.h"
#include "engine/log.h"
#include "level_data/asset_locator.h"

namespace Tavo {
namespace {

// Pictures larger than this are refused before they are read.
constexpr std::uintmax_t kMaxImageBytes = 16u << 20;

// The file `path` names inside the assets folder, when it is there.
std::optional<std::filesystem::path> AssetFile(const std::string& path, std::string* error) {
    auto file = AssetLocator::ConfinedPath(AssetLocator::AssetsRoot(), path, error);
    if (!file) return std::nullopt;
    std::error_code ec;
    // The error_code form does not throw, so a failed file query also ends as "no such asset".
    if (!std::filesystem::is_regular_file(*file, ec)) {
        if (error) *error = "no such asset";
        return std::nullopt;
    }
    return file;
}

std::shared_ptr<Engine::Texture2D> Decode(const std::filesystem::path& file,
                                          const std::string& path) {
    std::string error;
    auto bytes = AssetLocator::ReadText(file, &error, kMaxImageBytes);
    if (!bytes) {
        Engine::Debug::LogError("Cannot load texture " + path + ": " + error);
        return nullptr;
    }
    auto texture = std::make_shared<Engine::Texture2D>();
    if (!texture->LoadImage(Engine::Crypto::AsBytes(*bytes))) {
        Engine::Debug::LogError("Cannot load texture " + path + ": not a PNG or JPEG image");
        return nullptr;
    }
    return texture;
}

}  // namespace

std::shared_ptr<Engine::Texture2D> AssetLoadResource::LoadTexture2D(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string error;
    for (const char* extension : {"", ".png", ".jpg", ".jpeg"}) {
        std::string ignored;
        // The path as written goes first and only its error is kept for the log. The first file
        // found decides: if "a" exists but does not decode, "a.png" is not tried.
        if (auto file = AssetFile(path + extension, *extension ? &ignored : &error))
            return Decode(*file, path);
    }
    Engine::Debug::LogError("Cannot load texture " + path + ": " + error);
    return nullptr;
}

std::shared_ptr<Engine::Texture2D> BinaryLoadResource::LoadTexture2D(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string error;
    auto file = AssetFile(path, &error);
    if (!file) {
        Engine::Debug::LogError("Cannot load texture " + path + ": " + error);
        return nullptr;
    }
    return Decode(*file, path);
}

}  // namespace Tavo
