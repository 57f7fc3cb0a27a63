#pragma once
// Where a program finds the window back end (engine/sdl/window_module.h). The
// game opens it as a module beside its executable the first time it needs a
// window or a picture (window_library_loaded.cpp); tools, tests and the browser
// page have it linked in (window_library_linked.cpp). Each program links one of
// the two files.

#include <string>

namespace Engine::Sdl {
struct WindowModule;
}

namespace Tavo::App {

// The back end's table, found on the first call. Null, with `error` saying why
// (the module is missing or broken, or this build has no SDL2), when there is
// none; every later call answers the same.
const Engine::Sdl::WindowModule* WindowLibrary(std::string& error);

}  // namespace Tavo::App
