#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// The sample panel's command: what it does, its key and where the key lists show it
// are declared with it.
// clang-format off
constexpr oryn::CommandDescriptor kSampleWaveCommands[] = {
    {.id = "sampleWaveMarker", .title = "Sample Wave Marker", .shortcut = "Option+Shift+Command+\"5\"", .run = [](oryn::EditorCommandActions& a) { a.addMarker(); }},
};

constexpr oryn::KeyListing kSampleWaveKeys[] = {
    {.command = "sampleWaveMarker", .list = oryn::KeyList::shortcutTable, .row = 1000, .group = "Sample"},
    {.command = "sampleWaveMarker", .list = oryn::KeyList::keyboardHelp, .row = 1000, .group = "SAMPLE", .name = "Mark the sample wave"},
};
// clang-format on

} // namespace

ORYN_COMMANDS(SampleWave)
{
    registry.declare(kSampleWaveCommands, kSampleWaveKeys);
}
