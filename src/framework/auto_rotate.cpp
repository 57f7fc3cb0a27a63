/*
 * Scales the turn by frame time, keeping speed independent of frame rate: 90 degrees per second
 * over 0.02 s gives 1.8 degrees.
 */
#include "framework/auto_rotate.h"

#include "engine/time.h"
#include "engine/transform.h"

namespace Tavo {

void AutoRotate::Update() {
    transform()->Rotate(rotateVector * Engine::Time::deltaTime(), rotateSpace == spaceEnum::Local
                                                                      ? Engine::Space::Self
                                                                      : Engine::Space::World);
}

}  // namespace Tavo
