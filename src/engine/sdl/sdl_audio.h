#pragma once
// The SDL2 sound device: one mono float stream mixing every playing clip. This
// header does not include SDL.

#include <memory>
#include <string>

#include "engine/audio.h"

namespace Engine::Sdl {

// Opens the default sound device; null (with the reason in `error`) when the machine
// has none or SDL's audio cannot start. The game then plays silently.
std::unique_ptr<AudioBackend> CreateAudioBackend(std::string& error);

}  // namespace Engine::Sdl
