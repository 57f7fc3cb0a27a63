#pragma once
// The shared main camera: the scene's main camera as the EventController recorded it
// at start-up, so every part reaches the same camera without searching the scene.
// Until one is recorded (or once it is destroyed) it answers the engine's main camera.

#include "engine/camera.h"
#include "engine/object.h"

namespace Tavo {

class SharedCamera {
public:
    static Engine::Camera* Main() {
        Engine::Camera* recorded = Ref().Get();
        return recorded ? recorded : Engine::Camera::main();
    }
    // Called by the EventController when it initialises.
    static void RecordMain(Engine::Camera* camera) {
        Ref() = Engine::WeakRef<Engine::Camera>(camera);
    }

private:
    static Engine::WeakRef<Engine::Camera>& Ref() {
        static Engine::WeakRef<Engine::Camera> ref;
        return ref;
    }
};

}  // namespace Tavo
