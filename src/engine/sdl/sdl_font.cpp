// Finding the DejaVu font files at run time.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "engine/sdl/sdl_backend.h"

namespace Engine::Sdl {
namespace {
// A function-local static is built on first use, so code running during static initialisation can
// already call this. SetFontPath writes it and FindFont reads it.
std::string& Override() {
    static std::string path;
    return path;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

std::string Search(const std::string& fileName) {
    const char* roots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};
    for (const char* root : roots) {
        std::filesystem::path direct = std::filesystem::path(root) / "truetype/dejavu" / fileName;
        if (IsFile(direct)) return direct.string();
        std::error_code ec;
        // A root that does not exist sets ec, which skips the loop. An error midway ends this
        // root's walk, and the search goes on to the next root.
        std::filesystem::recursive_directory_iterator it(
            root, std::filesystem::directory_options::skip_permission_denied, ec);
        for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == fileName && IsFile(it->path())) return it->path().string();
    }
    return {};
}
}  // namespace

void SetFontPath(const std::string& path) {
    Override() = path;
}

std::string FindFont(bool bold) {
    std::string chosen = Override();
    // The environment is read only when no override is set, so a missing override falls through to
    // the default search, not to WOBBLE_FONT.
    if (chosen.empty())
        if (const char* env = std::getenv("WOBBLE_FONT")) chosen = env;
    if (!chosen.empty() && !IsFile(chosen)) {
        // Holds just the last path warned about, so repeated lookups of one missing file log once.
        static std::string warned;
        if (warned != chosen) {
            warned = chosen;
            Debug::LogWarning("Font file " + chosen + " not found: using the default font");
        }
        chosen.clear();
    }
    if (!chosen.empty()) {
        if (!bold) return chosen;
        // A bold face next to the chosen file, else the chosen file itself.
        std::filesystem::path p(chosen);
        // For example, /a/Foo.ttf gives /a/Foo-Bold.ttf.
        std::filesystem::path b =
            p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
        if (IsFile(b)) return b.string();
        return chosen;
    }
    return FindDefaultFont(bold);
}

std::string FindDefaultFont(bool bold) {
    std::string found = Search(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    // Without a bold file the regular one is returned, so empty means neither was found.
    if (found.empty() && bold) found = Search("DejaVuSans.ttf");
    return found;
}

}  // namespace Engine::Sdl
