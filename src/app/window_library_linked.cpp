/*
 * Answers the window table from code linked into the program, or null with an error text without
 * SDL2.
 */
#include "app/window_library.h"

#ifdef WOBBLE_HAS_SDL
#include "engine/sdl/window_module.h"
#endif

namespace Tavo::App {

const Engine::Sdl::WindowModule* WindowLibrary(std::string& error) {
#ifdef WOBBLE_HAS_SDL
    error.clear();
    return WobbleWindowModule();
#else
    error = "this build cannot draw (built without SDL2)";
    return nullptr;
#endif
}

}  // namespace Tavo::App
