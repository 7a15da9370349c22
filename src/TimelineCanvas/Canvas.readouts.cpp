// Readouts drawn on and around the timeline canvas.
#include "Core/Models/TimecodeReadoutTable.h"
#include "TimelineCanvas/CanvasLayout.h"
#include "TimelineCanvas/RulerTicks.h"
#include "TimelineCanvas/TimelinePanelMath.h"

namespace {

using oryn::TimecodeReadout;

// clang-format off
const TimecodeReadout kCanvasReadouts[] = {
    {.name = "Timeline header timecode", .layout = "h:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::TimelinePanelMath::tcLabel(f, fps); }},
    {.name = "Timeline range length", .layout = "(m:ss)", .render = [](qint64 f, double fps) { return oryn::TimelinePanelMath::rangeLengthText(0, f, fps).value_or(QStringLiteral("(0:00)")); }},
    {.name = "Timeline stats strip", .layout = "m:ss:ff|h:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::TimelinePanelMath::framesLabel(f, fps); }},
    {.name = "Timeline frame label", .layout = "m:ss:ff", .render = [](qint64 f, double fps) { return oryn::CanvasLayout::frameLabel(f, fps); }},
    {.name = "Timeline ruler (frame ticks)", .layout = "[h:]mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::RulerTicks::label(f, {.majorFrames = 1, .minorFrames = 1}, fps); }},
};
// clang-format on

} // namespace

ORYN_TIMECODE_READOUTS(Canvas)
{
    registry.declare(kCanvasReadouts);
}
