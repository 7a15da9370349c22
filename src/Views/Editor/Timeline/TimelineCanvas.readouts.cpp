// Readouts the timeline canvas paints: the skimmer's and the ruler hover's tags.
#include "Core/Models/TimecodeReadoutTable.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"

namespace {

using oryn::TimecodeReadout;

// clang-format off
const TimecodeReadout kTimelineCanvasReadouts[] = {
    {.name = "Timeline skimmer", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::TimelineCanvasPainter::skimmerTimecode(f, fps); }},
    {.name = "Timeline ruler hover", .layout = "[h:]mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::TimelineCanvasPainter::tooltipTimecode(f, fps); }},
};
// clang-format on

} // namespace

ORYN_TIMECODE_READOUTS(TimelineCanvas)
{
    registry.declare(kTimelineCanvasReadouts);
}
