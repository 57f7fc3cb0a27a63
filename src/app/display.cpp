#include "app/display.h"

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render_backend.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#ifdef WOBBLE_HAS_SDL
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_backend.h"
#endif

namespace Tavo::App {

namespace {
[[maybe_unused]] constexpr const char* kNoDrawing =
    "this build cannot draw (built without SDL2); run with --headless";
}  // namespace

std::unique_ptr<Engine::RenderBackend> CreateWindowDisplay(const std::string& drawing,
                                                           std::string& error) {
#ifdef WOBBLE_HAS_SDL
    Engine::Sdl::WindowDrawing how = Engine::Sdl::WindowDrawing::Auto;
    if (!Engine::Sdl::ParseWindowDrawing(drawing, how)) {
        error = "unknown window drawing " + drawing + " (use auto, gpu or software)";
        return nullptr;
    }
    error.clear();
    Engine::Sdl::SetWindowDrawing(how);
    return Engine::Sdl::CreateWindowBackend();
#else
    (void)drawing;
    error = kNoDrawing;
    return nullptr;
#endif
}

std::unique_ptr<Engine::RenderBackend> CreateOffscreenDisplay(int width, int height,
                                                              std::string& error) {
#ifdef WOBBLE_HAS_SDL
    error.clear();
    return Engine::Sdl::CreateOffscreenBackend(width, height);
#else
    (void)width;
    (void)height;
    error = kNoDrawing;
    return nullptr;
#endif
}

bool EnableScreenshots(std::string& error) {
    Engine::Rendering::Install();
#ifdef WOBBLE_HAS_SDL
    error.clear();
    Engine::Sdl::InstallScreenshotSupport();
    return true;
#else
    error = kNoDrawing;
    return false;
#endif
}

bool StartDisplay(const DisplayOptions& options, std::string& error) {
    bool windowed = !options.headless && options.screenshot.empty();
    // A window paces itself to the display rate; headless runs never sleep.
    if (windowed && Engine::Application::targetFrameRate() <= 0)
        Engine::Application::SetTargetFrameRate(60);
    Engine::Rendering::Install();
#ifdef WOBBLE_HAS_SDL
    if (!options.fontPath.empty()) Engine::Sdl::SetFontPath(options.fontPath);
    // Screenshots can be asked for at any step, whatever the main back end is.
    Engine::Sdl::InstallScreenshotSupport();
    Engine::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    if (!options.screenshot.empty()) {
        Engine::Rendering::SetBackend(
            Engine::Sdl::CreateOffscreenBackend(options.width, options.height));
    } else if (windowed) {
        Engine::Sdl::WindowDrawing drawing = Engine::Sdl::WindowDrawing::Auto;
        if (!Engine::Sdl::ParseWindowDrawing(options.renderer, drawing)) {
            error = "Unknown --renderer " + options.renderer + " (use auto, gpu or software)";
            return false;
        }
        Engine::Sdl::SetWindowDrawing(drawing);
        Engine::Rendering::SetBackend(Engine::Sdl::CreateWindowBackend());
    }
    std::string why;
    if (!Engine::Rendering::OpenWindow(config, why)) {
        Engine::Rendering::SetBackend(nullptr);
        error = windowed ? "Cannot open the game window: " + why +
                               ".\nRun with --headless, or take a picture with "
                               "--screenshot FILE.png --frames N."
                         : "Cannot draw off-screen: " + why + ".";
        return false;
    }
    // Only a window is heard; runs without one never open a sound device.
    if (windowed) {
        std::string noSound;
        if (auto audio = Engine::Sdl::CreateAudioBackend(noSound))
            Engine::Audio::SetBackend(std::move(audio));
        else
            Engine::Debug::LogWarning("No sound: " + noSound);
    }
    return true;
#else
    if (windowed || !options.screenshot.empty()) {
        error =
            "This build has no window support (built without SDL2).\n"
            "Run with --headless.";
        return false;
    }
    std::string ignored;
    Engine::Rendering::OpenWindow({}, ignored);
    return true;
#endif
}

void StopDisplay() {
    Engine::Audio::SetBackend(nullptr);
    Engine::Rendering::SetBackend(nullptr);
    Engine::Rendering::SetOffscreenFactory({});
}

bool FinishDisplay(const DisplayOptions& options) {
    if (options.screenshot.empty()) return true;
    if (!Engine::Rendering::SaveScreenshot(options.screenshot)) return false;
    Engine::Debug::Log("Screenshot written to " + options.screenshot);
    return true;
}

}  // namespace Tavo::App
