#pragma once
// The template every board node is made from: a root named "GridNode" with the
// GridNode behaviour and two sprite children, "normal" and "highlight". Drawing
// code attaches its sprite components to those children; the node only switches
// them on and off.

#include "engine/object_pool.h"

namespace Tavo::Features::GamePlay {

const Engine::Prefab& GridNodeTemplate();

}  // namespace Tavo::Features::GamePlay
