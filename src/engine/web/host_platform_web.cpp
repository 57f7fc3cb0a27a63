// The browser page's host: frames come from the page's animation-frame callback,
// and the data folder lives on a file system that is copied to the browser's
// storage after each save (and when the page is hidden, see the page script).
#include <emscripten.h>

#include <functional>
#include <utility>

#include "engine/host_platform.h"

namespace Engine::HostPlatform {
namespace {
std::function<bool()> g_Frame;

void OneFrame() {
    if (!g_Frame()) emscripten_cancel_main_loop();
}
}  // namespace

void RunFrameLoop(const std::function<bool()>& frame) {
    g_Frame = frame;
    // 0: follow the display's refresh; true: never return, so the caller's locals
    // and the scene stay alive for the page's lifetime.
    emscripten_set_main_loop(OneFrame, 0, true);
}

bool HostPacesFrames() {
    return true;
}

void FlushPersistentFiles() {
    EM_ASM({
        if (Module.wobbleFlushFiles) Module.wobbleFlushFiles();
    });
}

}  // namespace Engine::HostPlatform
