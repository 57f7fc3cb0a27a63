/*
 * Forwards the match search's two tie questions to the segment, so level_helper.cpp needs only a
 * forward declaration of TieLineSegment.
 */
#include "board/level_helper_ties.h"

#include "board/tie_line_segment.h"

namespace Tavo::Features::GamePlay {

bool TieSegmentEnds(const TieLineSegment& segment, const BaseBlockContainer* container) {
    return segment.IsEndPoint(container);
}

bool TieSegmentSandwiches(const TieLineSegment& segment, const BaseBlockContainer* container) {
    return segment.IsSandWitchedBlockContainer(container);
}

}  // namespace Tavo::Features::GamePlay
