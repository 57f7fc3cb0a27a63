#pragma once
// What the files of this folder share about a back end of theirs (includes SDL).

#include <SDL.h>

#include <cstdint>

namespace Engine {
class RenderBackend;
}

namespace Engine::Sdl {

// The SDL renderer a back end of this folder draws with, and a number that changes
// whenever that renderer is replaced (its textures go with it). Null for back ends
// of other kinds and before the window is open.
struct NativeRenderer {
    SDL_Renderer* renderer = nullptr;
    std::uint64_t generation = 0;
};
NativeRenderer NativeRendererOf(RenderBackend& backend);

}  // namespace Engine::Sdl
