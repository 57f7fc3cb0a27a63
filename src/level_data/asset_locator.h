#pragma once
// Where the game finds its assets (level documents, configuration files).
// Order: a folder set explicitly (the --assets option), else ../share/wobbledrop
// next to the executable, else the source tree the build came from.

#include <filesystem>
#include <optional>
#include <string>

namespace Tavo {

class AssetLocator {
public:
    // Use this folder from now on; an empty path returns to the automatic search.
    static void SetAssetsRoot(std::filesystem::path root);
    // The folder in use: the explicit one, else the first existing candidate, else
    // an empty path (nothing found).
    static std::filesystem::path AssetsRoot();
    // `relative` under the assets root.
    static std::filesystem::path Resolve(const std::filesystem::path& relative);
    // The whole file as text, or nullopt when it cannot be read.
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
};

}  // namespace Tavo
