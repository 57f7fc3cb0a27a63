#include <filesystem>
#include <memory>
#include <system_error>

#include "app/window_library.h"
#include "engine/sdl/window_module.h"
#include "engine/shared_library.h"

namespace Tavo::App {

namespace {
// The module sits beside the executable (the build puts it there).
std::string ModulePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path dir = ec ? std::filesystem::path(".") : self.parent_path();
    return (dir / WOBBLE_WINDOW_MODULE).string();
}

struct Found {
    std::unique_ptr<Engine::SharedLibrary> library;
    const Engine::Sdl::WindowModule* table = nullptr;
    std::string error;
};

Found Find() {
    Found f;
    f.library = Engine::SharedLibrary::Open(ModulePath(), f.error);
    if (!f.library) return f;
    using Entry = const Engine::Sdl::WindowModule*();
    Entry* entry = nullptr;
    if (!f.library->Bind(entry, "WobbleWindowModule", f.error)) return f;
    const Engine::Sdl::WindowModule* table = entry();
    if (!table || table->version != Engine::Sdl::kWindowModuleVersion) {
        f.error = f.library->name() + " is of another build of the game";
        return f;
    }
    f.table = table;
    return f;
}
}  // namespace

const Engine::Sdl::WindowModule* WindowLibrary(std::string& error) {
    // Never closed: back ends, hooks and the panel's host made by the module live
    // until the very end of the process.
    static const Found* found = new Found(Find());
    error = found->error;
    return found->table;
}

}  // namespace Tavo::App
