// Readouts of the assistant's transcript tools.
#include "AI/Search/SmartDialogueRules.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/TimecodeReadoutTable.h"

namespace {

using oryn::TimecodeReadout;

// clang-format off
const TimecodeReadout kAIReadouts[] = {
    {.name = "Smart dialogue timecode", .layout = "hh:mm:ss", .render = [](qint64 f, double fps) { return oryn::SmartDialogueRules::tcString(f, fps); }},
    {.name = "Smart dialogue time saved", .layout = "mm:ss", .render = [](qint64 f, double fps) { return oryn::SmartDialogueRules::savedTimecode({oryn::TranscriptWord{.startFrame = 0, .endFrame = f}}, fps); }},
};
// clang-format on

} // namespace

ORYN_TIMECODE_READOUTS(AI)
{
    registry.declare(kAIReadouts);
}
