/*
 * Finds the assets folder, reads text from files or streams under a size limit, and checks that a
 * relative path stays inside a given root. The folder is looked up anew on each call: an
 * explicitly set root first, then the installed layout beside the executable, then the source
 * folder if one was compiled in. Failing reads and checks return an empty optional and, when the
 * caller passed a string, the reason.
 */
#include "level_data/asset_locator.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace Tavo {

namespace {
std::filesystem::path& ExplicitRoot() {
    // Built on first use, so the root can be set even while other statics are being initialised.
    static std::filesystem::path root;
    return root;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    // This link is Linux-specific; where it cannot be read the result is empty and the installed
    // layout is skipped.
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
    // An explicit root is returned without checking that it exists, and setting an empty one
    // restores the search.
    if (!ExplicitRoot().empty()) return ExplicitRoot();
    if (auto dir = ExecutableDir(); !dir.empty()) {
        // An executable in /usr/bin leads to /usr/share/wobbledrop once the ".." is folded away.
        auto installed = dir / ".." / "share" / "wobbledrop";
        if (IsDirectory(installed)) return installed.lexically_normal();
    }
#ifdef WOBBLE_SOURCE_ASSETS
    if (std::filesystem::path source = WOBBLE_SOURCE_ASSETS; IsDirectory(source)) return source;
#endif
    // With an empty root, Resolve returns the relative path as it is, which then depends on the
    // working directory.
    return {};
}

bool AssetLocator::IsInstalledAssets(const std::filesystem::path& root) {
    const auto dir = ExecutableDir();
    if (dir.empty() || root.empty()) return false;
    std::error_code ec;
    // Compares the folders themselves rather than their spelling, so a link to the installed
    // folder matches too; an error counts as no match.
    return std::filesystem::equivalent(dir / ".." / "share" / "wobbledrop", root, ec);
}

std::filesystem::path AssetLocator::Resolve(const std::filesystem::path& relative) {
    return AssetsRoot() / relative;
}

std::optional<std::string> AssetLocator::ReadText(const std::filesystem::path& path,
                                                  std::string* error, std::uintmax_t maxBytes) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return fail("no such file");
    // Checked before opening, since opening a pipe, for example, could block.
    if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    // Bounded as it is read: a file that grows meanwhile (or lies about its size)
    // still cannot make the text unbounded.
    return ReadStream(in, error, maxBytes);
}

std::optional<std::string> AssetLocator::ReadStream(std::istream& in, std::string* error,
                                                    std::uintmax_t maxBytes) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string text;
    char buffer[16384];
    while (in) {
        // With a limit of 10, the first read asks for 11 bytes: getting 11 means too large,
        // getting 10 ends the stream and fits. The request never exceeds the buffer.
        const std::uintmax_t room = maxBytes - std::min<std::uintmax_t>(text.size(), maxBytes);
        // Up to one byte past the limit, which tells "too large" from "just fits".
        in.read(buffer, static_cast<std::streamsize>(
                            std::min<std::uintmax_t>(sizeof buffer - 1, room) + 1));
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes)
            return fail("larger than the limit of " + std::to_string(maxBytes) + " bytes");
    }
    // Reaching the end also sets the fail bit, so only the bad bit tells a real read error.
    if (in.bad()) return fail("read error");
    return text;
}

std::optional<std::filesystem::path> AssetLocator::ConfinedPath(
    const std::filesystem::path& root, const std::filesystem::path& relative, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::filesystem::path> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (relative.empty()) return fail("the path is empty");
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return fail("the path must be relative to the assets folder");
    // Refuses ".." as a whole component, even in "a/../b"; a name such as "a..b" passes.
    for (const auto& part : relative)
        if (part == "..") return fail("the path must not climb out with \"..\"");
    const auto joined = root / relative;
    // Symbolic links may still lead out; compare where both really are.
    std::error_code ec;
    // The weak form accepts parts that do not exist yet, so a missing file is not an error here.
    const auto realRoot = std::filesystem::weakly_canonical(root, ec);
    if (ec) return fail("the assets folder cannot be resolved");
    const auto realPath = std::filesystem::weakly_canonical(joined, ec);
    if (ec) return fail("the path cannot be resolved");
    // Matches component by component: for the root /data/assets, a plain text prefix would also
    // accept /data/assets2.
    auto [rootEnd, pathAt] =
        std::mismatch(realRoot.begin(), realRoot.end(), realPath.begin(), realPath.end());
    if (rootEnd != realRoot.end()) return fail("the path leads out of the assets folder");
    return joined;
}

}  // namespace Tavo
