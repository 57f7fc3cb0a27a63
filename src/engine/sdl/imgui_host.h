#pragma once
// The immediate-mode overlay host of the SDL build, drawn with Dear ImGui.

#include <memory>

#include "engine/immediate_gui.h"

namespace Engine::Sdl {

std::unique_ptr<ImmediateGuiHost> CreateImGuiHost();

}  // namespace Engine::Sdl
