#include "App/Editor/UI/CommandPaletteDispatch.h"

#include "App/Editor/AICommands/AICommandBarModel.h"
#include "App/Editor/EditorAppearance.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/HubCommandHandler.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/SheetDestinations.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Palette/CommandPaletteItem.h"
#include "Core/Store/Palette/CommandPaletteModel.h"

namespace oryn {

namespace {

void signOut(ORYNEditorLayout& window, AccountStore& accounts)
{
    EditorSession& session = window.session();
    // The open project is saved before the session that owns it goes; an edit that
    // cannot be saved keeps the user signed in rather than lose it.
    const bool saved = session.saveProject();
    if (!saved && session.store().isModified()) {
        session.showStatus(QStringLiteral("The project could not be saved, so you are still signed in."),
                           WorkspaceActionTone::blocked);
        return;
    }
    EditorWindowRules::signOut(accounts);
}

} // namespace

void CommandPaletteDispatch::run(ORYNEditorLayout& window, AccountStore& accounts, const CommandPaletteItem& item)
{
    using Kind = CommandPalettePayload::Kind;
    const CommandPalettePayload& payload = item.payload;
    // Typed text no row matched runs in the AI command bar, which shows how it goes.
    if (item.id == QLatin1String(CommandPaletteModel::kTypedCommandID)) {
        AICommandBarModel::of(window.session()).run(payload.text);
        return;
    }
    switch (payload.kind) {
    case Kind::aiCommand: HubCommandHandler::run(window.session(), window.services().commands, payload.text); return;
    case Kind::openSettings: SheetDestinations::openSettings(window, payload.settings); return;
    case Kind::applyWorkspacePreset:
        EditorAppearance::setActiveWorkspacePreset(window.session(), rawValue(payload.preset));
        return;
    case Kind::selectLearningModule: return;
    case Kind::signOut: signOut(window, accounts); return;
    case Kind::roadmapFeature: SheetDestinations::showRoadmapFeature(window, payload.roadmap); return;
    case Kind::openCloudQueue: SheetDestinations::openCloudQueue(window); return;
    }
}

} // namespace oryn
