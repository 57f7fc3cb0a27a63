#pragma once
// The two questions match search asks of a tie segment, kept apart from the
// segment's own header so that the search builds on its own.

namespace Tavo::Features::GamePlay {

class BaseBlockContainer;
class TieLineSegment;

// `container` is one of the segment's two end points.
bool TieSegmentEnds(const TieLineSegment& segment, const BaseBlockContainer* container);
// `container` lies strictly between the segment's end points.
bool TieSegmentSandwiches(const TieLineSegment& segment, const BaseBlockContainer* container);

}  // namespace Tavo::Features::GamePlay
