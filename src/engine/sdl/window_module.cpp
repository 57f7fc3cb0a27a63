/*
 * Fills a table of function pointers on the first call and returns its address, so one symbol
 * lookup reaches them all.
 */
#include "engine/sdl/window_module.h"

#include "engine/sdl/sdl_audio.h"

extern "C" const Engine::Sdl::WindowModule* WobbleWindowModule() {
    using namespace Engine::Sdl;
    static const WindowModule table = [] {
        // The version keeps the header's default, as compiled into this module.
        WindowModule t;
        t.parseWindowDrawing = &ParseWindowDrawing;
        t.setWindowDrawing = &SetWindowDrawing;
        t.setFontPath = &SetFontPath;
        t.createWindowBackend = &CreateWindowBackend;
        t.createOffscreenBackend = &CreateOffscreenBackend;
        t.installScreenshotSupport = &InstallScreenshotSupport;
        t.installGuiHost = &InstallGuiHost;
        t.createAudioBackend = &CreateAudioBackend;
        return t;
    }();
    return &table;
}
