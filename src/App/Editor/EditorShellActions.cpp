/*
 * Builds five handlers over one session and hands the group to the command center, which reaches
 * them through it. The handlers are made with the group and die with it, so the session has to be
 * there first and go last.
 */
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

// Defined here because unique_ptr needs the handlers' full types to delete them, and the header
// only forward-declares them.
EditorShellActions::~EditorShellActions() = default;

void EditorShellActions::bindSlots(EditorCommandCenter& commands)
{
    bindDeclaredHandlers(commands, this);
}

} // namespace oryn
