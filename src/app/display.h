#pragma once
// How a run shows itself: a window, nothing (headless), or an off-screen image
// written after a number of frames. main() asks for one of these and reports
// failures; everything else runs the same in all three. The frame loop's
// timing (fixed or wall-clock) is set with the other options.

#include <memory>
#include <string>

namespace Engine {
class RenderBackend;
}

namespace Tavo::App {

struct DisplayOptions {
    bool headless = false;          // no window, fixed frame time
    std::string screenshot;         // write this PNG after the run (implies no window)
    std::string fontPath;           // overrides the DejaVu search
    std::string renderer = "auto";  // window drawing: auto, gpu or software
    int width = 540;                // window or image size
    int height = 1170;
};

// Configures the frame loop and opens the back end. Answers false, with `error`
// saying why and what to do instead, when no window can be opened.
bool StartDisplay(const DisplayOptions& options, std::string& error);
// Writes the screenshot if one was asked for; false (logged) when that failed.
bool FinishDisplay(const DisplayOptions& options);
// Closes the window (or off-screen surface) and lets the platform go.
void StopDisplay();

// The back ends themselves, for tools that draw on their own terms. Each answers
// null (or false), with `error` saying why, when this build cannot draw (built
// without SDL2) or the platform refuses.
// `drawing` is how the window draws: "auto", "gpu" or "software".
std::unique_ptr<Engine::RenderBackend> CreateWindowDisplay(const std::string& drawing,
                                                           std::string& error);
std::unique_ptr<Engine::RenderBackend> CreateOffscreenDisplay(int width, int height,
                                                              std::string& error);
// Installs the drawing front end and makes Rendering::SaveScreenshot work in any
// run from here on (it draws off-screen when the back end keeps no image).
bool EnableScreenshots(std::string& error);

}  // namespace Tavo::App
