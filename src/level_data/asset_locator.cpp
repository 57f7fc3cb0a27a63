#include "level_data/asset_locator.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace Tavo {

namespace {
std::filesystem::path& ExplicitRoot() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

bool IsDirectory(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}
}  // namespace

void AssetLocator::SetAssetsRoot(std::filesystem::path root) {
    ExplicitRoot() = std::move(root);
}

std::filesystem::path AssetLocator::AssetsRoot() {
    if (!ExplicitRoot().empty()) return ExplicitRoot();
    if (auto dir = ExecutableDir(); !dir.empty()) {
        auto installed = dir / ".." / "share" / "wobbledrop";
        if (IsDirectory(installed)) return installed.lexically_normal();
    }
#ifdef WOBBLE_SOURCE_ASSETS
    if (std::filesystem::path source = WOBBLE_SOURCE_ASSETS; IsDirectory(source)) return source;
#endif
    return {};
}

std::filesystem::path AssetLocator::Resolve(const std::filesystem::path& relative) {
    return AssetsRoot() / relative;
}

std::optional<std::string> AssetLocator::ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace Tavo
