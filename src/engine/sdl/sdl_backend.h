#pragma once
// SDL2 back ends: a resizable, high-DPI aware window drawn with SDL_Renderer, and
// an off-screen software renderer on a memory surface (no display needed) for
// screenshots. Text uses SDL2_ttf with the DejaVu font, found at run time.
// This header does not include SDL; only the files of this folder do.

#include <memory>
#include <string>

#include "engine/render_backend.h"

namespace Engine::Sdl {

std::unique_ptr<RenderBackend> CreateWindowBackend();
std::unique_ptr<RenderBackend> CreateOffscreenBackend(int width, int height);

// Makes Rendering::SaveScreenshot work in any run (it draws off-screen when the
// current back end keeps no image).
void InstallScreenshotSupport();

// The font file to use instead of the search (empty: search again).
void SetFontPath(const std::string& path);
// The regular or bold DejaVu Sans file: the override, $WOBBLE_FONT, the usual
// Debian place, then anything under /usr/share/fonts. Empty when none is found.
// A chosen file that does not exist is named in a warning (once) and skipped.
std::string FindFont(bool bold);
// The same search without the override and $WOBBLE_FONT.
std::string FindDefaultFont(bool bold);

}  // namespace Engine::Sdl
