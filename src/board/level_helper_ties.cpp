#include "board/level_helper_ties.h"

#if __has_include("board/tie_line_segment.h")
#include "board/tie_line_segment.h"
#define WOBBLE_HAS_TIE_SEGMENTS 1
#endif

namespace Tavo::Features::GamePlay {

// Until tie segments are part of the build no segment can exist, and these are never
// asked; the guard goes once they are.
#ifdef WOBBLE_HAS_TIE_SEGMENTS
bool TieSegmentEnds(const TieLineSegment& segment, const BaseBlockContainer* container) {
    return segment.IsEndPoint(container);
}
bool TieSegmentSandwiches(const TieLineSegment& segment, const BaseBlockContainer* container) {
    return segment.IsSandWitchedBlockContainer(container);
}
#else
bool TieSegmentEnds(const TieLineSegment&, const BaseBlockContainer*) {
    return false;
}
bool TieSegmentSandwiches(const TieLineSegment&, const BaseBlockContainer*) {
    return false;
}
#endif

}  // namespace Tavo::Features::GamePlay
