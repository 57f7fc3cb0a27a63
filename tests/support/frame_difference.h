#pragma once
// Comparing a drawn frame with a reference of the same size, pixel for pixel, for
// tests of kept drawing (a frame kept from earlier frames against a whole redraw).

#include <cstddef>
#include <string>

#include "engine/render_backend.h"

namespace TestSupport {

// How many pixels of `frame` differ from `reference`; where any do, `where` names
// the first ("the first at x 3, y 7") and both frames are written to the test temp
// folder as <name>_frame.png and <name>_reference.png to look at.
std::size_t DifferingPixels(const Engine::Image& frame, const Engine::Image& reference,
                            const std::string& name, std::string& where);

}  // namespace TestSupport
