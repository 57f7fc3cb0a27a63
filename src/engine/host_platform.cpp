#include "engine/host_platform.h"

namespace Engine::HostPlatform {

void RunFrameLoop(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

bool HostPacesFrames() {
    return false;
}

// The operating system keeps committed SQLite writes durable.
void FlushPersistentFiles() {}

}  // namespace Engine::HostPlatform
