// Readouts written into exported files.
#include "Core/Models/TimecodeReadoutTable.h"
#include "Export/EDLExporter.h"
#include "Export/MarkerCSVExporter.h"

namespace {

using oryn::TimecodeReadout;

// clang-format off
const TimecodeReadout kExportReadouts[] = {
    {.name = "Markers CSV", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::MarkerCSVExporter::timecode(f, fps); }},
    {.name = "EDL event (non-drop)", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::EDLExporter::timecode(f, fps, false); }},
};
// clang-format on

} // namespace

ORYN_TIMECODE_READOUTS(Export)
{
    registry.declare(kExportReadouts);
}
