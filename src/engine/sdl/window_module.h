#pragma once
// The back ends of this folder as one table, the entry point of the window
// module: the game opens this folder's code (with SDL2, SDL2_ttf and Dear ImGui
// behind it) as a shared module only when it first needs a window or a picture,
// so a headless run never loads SDL or the sound, display and codec libraries it
// needs. Tools and tests link the same table in. This header does not include SDL.

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/render_backend.h"
#include "engine/sdl/sdl_backend.h"

namespace Engine::Sdl {

// Changes whenever the table below does, so a stale module is refused.
inline constexpr int kWindowModuleVersion = 1;

// The functions of sdl_backend.h and sdl_audio.h, as the module offers them.
struct WindowModule {
    int version = kWindowModuleVersion;
    bool (*parseWindowDrawing)(const std::string& text, WindowDrawing& out) = nullptr;
    void (*setWindowDrawing)(WindowDrawing drawing) = nullptr;
    void (*setFontPath)(const std::string& path) = nullptr;
    std::unique_ptr<RenderBackend> (*createWindowBackend)() = nullptr;
    std::unique_ptr<RenderBackend> (*createOffscreenBackend)(int width, int height) = nullptr;
    // Off-screen pictures from here on, and the developer panel's host.
    void (*installScreenshotSupport)() = nullptr;
    // The developer panel's host alone (kept when one is installed already).
    void (*installGuiHost)() = nullptr;
    std::unique_ptr<AudioBackend> (*createAudioBackend)(std::string& error) = nullptr;
};

}  // namespace Engine::Sdl

// The module's one exported name: its table, valid for the life of the process.
extern "C" const Engine::Sdl::WindowModule* WobbleWindowModule();
