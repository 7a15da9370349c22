// Readouts of the media browser and the source monitor.
#include "Core/Models/TimecodeReadoutTable.h"
#include "Media/Browser/BrowserDisplayPipeline.h"
#include "Media/Editing/SourceMonitorModel.h"

namespace {

using oryn::TimecodeReadout;

// clang-format off
const TimecodeReadout kMediaReadouts[] = {
    {.name = "Source monitor timecode", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::SourceMonitorModel::timecode(f, fps); }},
    {.name = "Browser clip duration", .layout = "m:ss", .render = [](qint64 f, double fps) { return oryn::BrowserDisplayPipeline::durationLabel(f, fps); }},
};
// clang-format on

} // namespace

ORYN_TIMECODE_READOUTS(Media)
{
    registry.declare(kMediaReadouts);
}
