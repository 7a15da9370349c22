/*
 * Declares the commands that bring media and captions in, write projects and exports out, and
 * relink media, along with their key-list rows. Imports and the share export start from
 * EditorShellActions, which gives access to a narrower handler such as mediaImport() or
 * captionImport(). The EDL, marker and caption exports call TimelineFileActions directly, while
 * saving and opening a window use EditorCommandActions. The two tables are joined by command id
 * when they are passed to the registry.
 */
#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/CaptionImportHandler.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/MediaImportHandler.h"
#include "App/Editor/MediaRelinkHandler.h"
#include "App/Editor/ShellEditHandlers.h"
#include "App/Editor/TimelineFileActions.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kFileCommands[] = {
    {.id = "importMedia", .title = "Import Media…", .shortcut = "Command+\"i\"", .handler = [](oryn::EditorShellActions& a) { a.mediaImport().importMedia(); }},
    {.id = "importFCPXML", .title = "Import ORYNXML…", .shortcut = "Option+Command+\"i\"", .handler = [](oryn::EditorShellActions& a) { a.mediaImport().importFCPXML(); }},
    {.id = "importCaptionsSRT", .title = "Import Captions (SRT/VTT)…", .shortcut = "Shift+Command+\"i\"", .handler = [](oryn::EditorShellActions& a) { a.captionImport().importCaptionFile(); }},
    {.id = "importCaptionsAtFileTimes", .title = "Import Captions at File Times…", .handler = [](oryn::EditorShellActions& a) { a.captionImport().importCaptionFileAtFileTimes(); }},
    {.id = "exportProject", .title = "Export…", .shortcut = "Command+\"e\"", .handler = [](oryn::EditorShellActions& a) { a.exportEntry().beginShareExport(); }},
    {.id = "exportEDL", .title = "Export EDL…", .handler = [](oryn::TimelineFileActions& a) { a.exportTimelineAsEDL(); }},
    {.id = "exportMarkersCSV", .title = "Export Markers as CSV…", .handler = [](oryn::TimelineFileActions& a) { a.exportMarkersAsCSV(); }},
    {.id = "saveProject", .title = "Save Project", .shortcut = "Command+\"s\"", .run = [](oryn::EditorCommandActions& a) { a.saveProject(); }},
    {.id = "saveVersion", .title = "Save a Version", .shortcut = "Option+Command+\"s\"", .run = [](oryn::EditorCommandActions& a) { a.saveVersion(); }},
    {.id = "openReferenceWindow", .title = "New Window", .shortcut = "Option+Command+\"n\"", .run = [](oryn::EditorCommandActions& a) { a.openReferenceWindow(); }, .needs = oryn::CommandService::referenceWindows},
    {.id = "exportCaptionsSRT", .title = "Export Captions as SRT…", .shortcut = "Shift+Command+\"e\"", .handler = [](oryn::TimelineFileActions& a) { a.exportCaptionFile(oryn::CaptionFileKind::subRip); }},
    {.id = "exportCaptionsVTT", .title = "Export Captions as WebVTT…", .handler = [](oryn::TimelineFileActions& a) { a.exportCaptionFile(oryn::CaptionFileKind::webVTT); }},
    {.id = "relinkMedia", .title = "Relink Media…", .handler = [](oryn::MediaRelinkHandler& h) { h.relinkSelection(); }},
};

// Where the key lists show these commands, in each list's own words where they
// differ from the command's title and key.
constexpr oryn::KeyListing kFileKeys[] = {
    {.command = "importMedia", .list = oryn::KeyList::shortcutTable, .row = 0, .group = "File", .name = "Import Media"},
    {.command = "saveProject", .list = oryn::KeyList::shortcutTable, .row = 1, .group = "File"},
    {.command = "exportProject", .list = oryn::KeyList::shortcutTable, .row = 2, .group = "File", .name = "Export / Share"},
    {.command = "saveVersion", .list = oryn::KeyList::shortcutTable, .row = 84, .group = "File"},
    {.command = "openReferenceWindow", .list = oryn::KeyList::shortcutTable, .row = 111, .group = "Viewer", .name = "Open Reference Window", .key = ""},
    {.command = "importFCPXML", .list = oryn::KeyList::shortcutTable, .row = 143, .group = "Import", .name = "Import ZOD XML", .key = "⌘⌥I"},
    {.command = "relinkMedia", .list = oryn::KeyList::shortcutTable, .row = 169, .group = "File"},
    {.command = "importMedia", .list = oryn::KeyList::keyboardHelp, .row = 97, .group = "TIMELINE VIEW", .name = "Import media"},
    {.command = "exportProject", .list = oryn::KeyList::keyboardHelp, .row = 98, .group = "TIMELINE VIEW", .name = "Export"},
    {.command = "exportCaptionsSRT", .list = oryn::KeyList::keyboardHelp, .row = 99, .group = "TIMELINE VIEW", .name = "Export Captions (SRT)"},
    {.command = "saveProject", .list = oryn::KeyList::keyboardHelp, .row = 100, .group = "TIMELINE VIEW", .name = "Save project"},
};
// clang-format on

} // namespace

// Two caption exports share exportCaptionFile and differ by the kind they pass, subRip or webVTT,
// so another format would follow the same pattern with its own id. The two caption imports instead
// call separate methods, one of them for file times. openReferenceWindow is the row here that
// names a required service, referenceWindows, in .needs; that requirement travels with the
// descriptor and is not tested inside its lambda.
ORYN_COMMANDS(File)
{
    // Listings are optional and are chosen per list: exportCaptionsSRT appears in keyboardHelp
    // alone, and exportCaptionsVTT has no row. Row numbers count within a list, not within this
    // table. Row 97 of keyboardHelp is importMedia here, while row 97 of shortcutTable is
    // copyGrade in the Edit group. Because several groups fill the same list, check their tables
    // as well before picking a number for a new row.
    registry.declare(kFileCommands, kFileKeys);
}
