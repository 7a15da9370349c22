#include "App/Editor/EditorShellActions.h"

#include "App/Editor/CaptionImportHandler.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/MediaImportHandler.h"
#include "App/Editor/SaveFrameHandler.h"
#include "App/Editor/ShellEditHandlers.h"
#include "App/Editor/WeakSlotBinding.h"
#include "App/EditorCommandCenter.h"

#include <QPointer>

namespace oryn {

EditorShellActions::EditorShellActions(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_mediaImport(std::make_unique<MediaImportHandler>(session))
    , m_captionImport(std::make_unique<CaptionImportHandler>(session))
    , m_exportEntry(std::make_unique<ExportEntryHandler>(session))
    , m_saveFrame(std::make_unique<SaveFrameHandler>(session))
    , m_edits(std::make_unique<ShellEditHandlers>(session))
{
}

EditorShellActions::~EditorShellActions() = default;

void EditorShellActions::bindSlots(EditorCommandCenter& commands)
{
    const auto bind = [&](const char* slot, auto action) { bindWeakly(commands, slot, this, action); };
    bind("importMedia", [](EditorShellActions& a) { a.mediaImport().importMedia(); });
    bind("importFCPXML", [](EditorShellActions& a) { a.mediaImport().importFCPXML(); });
    bind("importCaptionsSRT", [](EditorShellActions& a) { a.captionImport().importCaptionFile(); });
    bind("exportProject", [](EditorShellActions& a) { a.exportEntry().beginShareExport(); });
    bind("copySelection", [](EditorShellActions& a) { a.edits().copySelection(); });
    bind("trimToSelection", [](EditorShellActions& a) { a.edits().trimTimelineToSelection(); });
}

} // namespace oryn
