#pragma once
// SDL2 back ends: a resizable, high-DPI aware window drawn with SDL_Renderer or,
// without a GPU, with our own rasteriser shown through the window surface; and an
// off-screen memory surface (no display needed) for screenshots. Text uses SDL2_ttf with the DejaVu
// font, found at run time. This header does not include SDL; only the files of this folder do.

#include <memory>
#include <string>

#include "engine/render_backend.h"

namespace Engine::Sdl {

// How a window draws. Gpu: SDL_Renderer (OpenGL and the like). Software: our own
// span rasteriser into a memory frame, shown through the window surface with
// framebuffer acceleration off, so no GL library is ever loaded. Auto: Software
// when the machine has no GPU device or its GL renderer is a software one
// (llvmpipe, softpipe, swrast, SwiftShader), else Gpu.
enum class WindowDrawing { Auto, Gpu, Software };
// Parses "auto", "gpu" or "software"; false for anything else.
bool ParseWindowDrawing(const std::string& text, WindowDrawing& out);
// The path the next window uses (Auto unless set).
void SetWindowDrawing(WindowDrawing drawing);
// True when a GL renderer of this name draws on the CPU.
bool IsSoftwareGlRenderer(const std::string& rendererName);

std::unique_ptr<RenderBackend> CreateWindowBackend();
// What the open software-path window was last given to show (its window surface),
// in RGBA; false without such a window. The frame itself is the back end's ReadPixels.
bool ReadShownWindow(Image& out);
std::unique_ptr<RenderBackend> CreateOffscreenBackend(int width, int height);

// Makes Rendering::SaveScreenshot work in any run (it draws off-screen when the
// current back end keeps no image), and installs the developer panel's host.
void InstallScreenshotSupport();
// Installs the developer panel's host (Dear ImGui) unless one is installed.
void InstallGuiHost();

// The font file to use instead of the search (empty: search again).
void SetFontPath(const std::string& path);
// The regular or bold DejaVu Sans file: the override, $WOBBLE_FONT, the usual
// Debian place, then anything under /usr/share/fonts. Empty when none is found.
// A chosen file that does not exist is named in a warning (once) and skipped.
std::string FindFont(bool bold);
// The same search without the override and $WOBBLE_FONT.
std::string FindDefaultFont(bool bold);

}  // namespace Engine::Sdl
