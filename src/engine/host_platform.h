#pragma once
// What differs between a desktop process and a browser page, behind one seam:
//   RunFrameLoop         who calls the frames: a plain loop here, the browser's
//                        animation-frame callback in a page
//   HostPacesFrames      whether the host already paces frames to the display
//   FlushPersistentFiles make finished writes under the data folder durable (a page
//                        keeps its files in browser storage and copies them there)

#include <functional>

namespace Engine::HostPlatform {

// Calls frame() until it answers false. A desktop process returns then; a browser
// page runs it from its frame callback and never returns to the caller.
void RunFrameLoop(const std::function<bool()>& frame);

bool HostPacesFrames();

// Called after each committed save; cheap where files are durable on their own.
void FlushPersistentFiles();

}  // namespace Engine::HostPlatform
