#pragma once
// Where the game finds its assets (level documents, configuration files).
// Order: a folder set explicitly (the --assets option), else ../share/wobbledrop
// next to the executable, else the source tree the build came from.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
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
    // True when `root` is the installed assets folder (../share/wobbledrop next to
    // the executable): a shipped build's, which its tools must not write into.
    static bool IsInstalledAssets(const std::filesystem::path& root);
    // `relative` under the assets root.
    static std::filesystem::path Resolve(const std::filesystem::path& relative);
    // Text files larger than this are refused: every reader of them holds the
    // whole text, and the largest shipped one is ~20 KB.
    static constexpr std::uintmax_t kMaxTextBytes = 1u << 20;

    // The whole file as text, or nullopt (with the reason in `error`) when it cannot
    // be read, is not a regular file (a device, a folder) or is larger than maxBytes.
    static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                               std::string* error = nullptr,
                                               std::uintmax_t maxBytes = kMaxTextBytes);
    // The rest of `in` as text, or nullopt (with the reason in `error`) on a read
    // error or past maxBytes; reads no more than one byte past the limit, so an
    // endless stream (a pipe, a device) ends too.
    static std::optional<std::string> ReadStream(std::istream& in, std::string* error = nullptr,
                                                 std::uintmax_t maxBytes = kMaxTextBytes);
    // `relative` joined to `root` when it names a file inside `root`: a relative path
    // without ".." that, with symbolic links followed, stays inside. Otherwise
    // nullopt with the reason in `error`.
    static std::optional<std::filesystem::path> ConfinedPath(const std::filesystem::path& root,
                                                             const std::filesystem::path& relative,
                                                             std::string* error = nullptr);
};

}  // namespace Tavo
