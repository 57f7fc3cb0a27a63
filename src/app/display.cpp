#include "app/display.h"

#include "app/window_library.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render_backend.h"
#include "engine/rendering.h"
#include "engine/runtime.h"
#include "engine/sdl/window_module.h"

namespace Tavo::App {

namespace {
// The window back end, or null with `error` saying why and what to run instead.
const Engine::Sdl::WindowModule* Window(std::string& error) {
    const Engine::Sdl::WindowModule* window = WindowLibrary(error);
    if (!window) error += "; run with --headless";
    return window;
}

// Until a picture is asked for, a run without a window keeps the window back end
// unloaded: the first screenshot opens it.
void InstallLazyScreenshots(const std::string& fontPath) {
    Engine::Rendering::SetOffscreenFactory(
        [fontPath](int width, int height) -> std::unique_ptr<Engine::RenderBackend> {
            std::string error;
            const Engine::Sdl::WindowModule* window = Window(error);
            if (!window) {
                Engine::Debug::LogError("Cannot draw off-screen: " + error);
                return nullptr;
            }
            if (!fontPath.empty()) window->setFontPath(fontPath);
            window->installGuiHost();
            return window->createOffscreenBackend(width, height);
        });
}
}  // namespace

std::unique_ptr<Engine::RenderBackend> CreateWindowDisplay(const std::string& drawing,
                                                           std::string& error) {
    const Engine::Sdl::WindowModule* window = Window(error);
    if (!window) return nullptr;
    Engine::Sdl::WindowDrawing how = Engine::Sdl::WindowDrawing::Auto;
    if (!window->parseWindowDrawing(drawing, how)) {
        error = "unknown window drawing " + drawing + " (use auto, gpu or software)";
        return nullptr;
    }
    window->setWindowDrawing(how);
    return window->createWindowBackend();
}

std::unique_ptr<Engine::RenderBackend> CreateOffscreenDisplay(int width, int height,
                                                              std::string& error) {
    const Engine::Sdl::WindowModule* window = Window(error);
    return window ? window->createOffscreenBackend(width, height) : nullptr;
}

bool EnableScreenshots(std::string& error) {
    Engine::Rendering::Install();
    const Engine::Sdl::WindowModule* window = Window(error);
    if (!window) return false;
    window->installScreenshotSupport();
    return true;
}

bool StartDisplay(const DisplayOptions& options, std::string& error) {
    bool windowed = !options.headless && options.screenshot.empty();
    // A window paces itself to the display rate; headless runs never sleep.
    if (windowed && Engine::Application::targetFrameRate() <= 0)
        Engine::Application::SetTargetFrameRate(60);
    Engine::Rendering::Install();
    Engine::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    std::string why;
    if (options.headless) {
        // Nothing is drawn; a screenshot asked for on the way loads the back end.
        InstallLazyScreenshots(options.fontPath);
        Engine::Rendering::OpenWindow(config, why);
        return true;
    }
    const Engine::Sdl::WindowModule* window = WindowLibrary(why);
    if (!window) {
        // A headless run draws nothing, so it is no way to a picture.
        error = windowed ? "Cannot open the game window: " + why + ".\nRun with --headless."
                         : "Cannot draw off-screen: " + why + ".";
        return false;
    }
    if (!options.fontPath.empty()) window->setFontPath(options.fontPath);
    // Screenshots can be asked for at any step, whatever the main back end is.
    window->installScreenshotSupport();
    if (!options.screenshot.empty()) {
        Engine::Rendering::SetBackend(
            window->createOffscreenBackend(options.width, options.height));
    } else {
        Engine::Sdl::WindowDrawing drawing = Engine::Sdl::WindowDrawing::Auto;
        if (!window->parseWindowDrawing(options.renderer, drawing)) {
            error = "Unknown --renderer " + options.renderer + " (use auto, gpu or software)";
            return false;
        }
        window->setWindowDrawing(drawing);
        Engine::Rendering::SetBackend(window->createWindowBackend());
    }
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
        if (auto audio = window->createAudioBackend(noSound))
            Engine::Audio::SetBackend(std::move(audio));
        else
            Engine::Debug::LogWarning("No sound: " + noSound);
    }
    return true;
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
