// Readouts of the editor window: the toolbar's own field, the inspector's
// property drafts, the project cards.
#include "App/Editor/ClipPropertyDrafts.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/ToolbarTimecode.h"
#include "App/Launch/ProjectCardModel.h"
#include "Core/Models/TimecodeReadoutTable.h"

namespace {

using oryn::TimecodeReadout;

// clang-format off
const TimecodeReadout kEditorReadouts[] = {
    {.name = "Toolbar timecode", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::ToolbarTimecode::format(f, fps); }},
    {.name = "Jumped to status", .layout = "hh:mm:ss:ff", .render = [](qint64 f, double fps) { return oryn::SessionReadouts::formatTimecode(f, fps); }},
    {.name = "Inspector duration field", .layout = "m:ss:ff", .render = [](qint64 f, double fps) { return oryn::ClipPropertyDrafts::durationText(f, fps); }},
    {.name = "Project card duration", .layout = "[h:]mm:ss", .render = [](qint64 f, double fps) { return oryn::ProjectCardModel::formatDuration(f, fps); }},
};
// clang-format on

} // namespace

ORYN_TIMECODE_READOUTS(Editor)
{
    registry.declare(kEditorReadouts);
}
