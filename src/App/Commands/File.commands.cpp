#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kFileCommands[] = {
    {.id = "importMedia", .title = "Import Media…", .shortcut = "Command+\"i\""},
    {.id = "importFCPXML", .title = "Import ORYNXML…", .shortcut = "Option+Command+\"i\""},
    {.id = "importCaptionsSRT", .title = "Import Captions (SRT/VTT)…", .shortcut = "Shift+Command+\"i\""},
    {.id = "exportProject", .title = "Export…", .shortcut = "Command+\"e\""},
    {.id = "exportEDL", .title = "Export EDL…"},
    {.id = "exportMarkersCSV", .title = "Export Markers as CSV…"},
    {.id = "saveProject", .title = "Save Project", .shortcut = "Command+\"s\"", .run = [](oryn::EditorCommandActions& a) { a.saveProject(); }},
    {.id = "saveVersion", .title = "Save a Version", .shortcut = "Option+Command+\"s\"", .run = [](oryn::EditorCommandActions& a) { a.saveVersion(); }},
    {.id = "openReferenceWindow", .title = "New Window", .shortcut = "Option+Command+\"n\"", .run = [](oryn::EditorCommandActions& a) { a.openReferenceWindow(); }, .needs = oryn::CommandService::referenceWindows},
    {.id = "exportCaptionsSRT", .title = "Export Captions as SRT…", .shortcut = "Shift+Command+\"e\""},
    {.id = "exportCaptionsVTT", .title = "Export Captions as WebVTT…"},
    {.id = "relinkMedia", .title = "Relink Media…"},
};
// clang-format on

} // namespace

ORYN_COMMANDS(File)
{
    for (const oryn::CommandDescriptor& command : kFileCommands)
        registry.declare(command);
}
