#include "App/Editor/UI/HubSheets.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/HubCommandHandler.h"
#include "App/Editor/UI/MilestoneSheets.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/SettingsSheets.h"
#include "App/HubFeatures/UI/ORYNActivityCenter.h"
#include "App/HubFeatures/UI/ORYNApprovalInbox.h"
#include "App/HubFeatures/UI/ORYNQuickActionFAB.h"
#include "App/HubFeatures/UI/ORYNUniversalSearch.h"
#include "App/HubFeatures/UniversalSearchIndex.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Core/Store/EditorStore.h"
#include "Views/Components/Presentation.h"

#include <QPointer>

namespace oryn {

namespace {

std::function<void()> closer(EditorSession* session, bool EditorWindowState::*flag)
{
    return [session, flag] { session->updateWindowState([flag](EditorWindowState& w) { w.*flag = false; }); };
}

} // namespace

void HubSheets::install(ORYNEditorLayout& layout)
{
    EditorSession* s = &layout.session();
    QPointer<ORYNEditorLayout> window(&layout);
    layout.setSheetContent(QStringLiteral("showActivityCenter"), [s](QWidget* host) -> QWidget* {
        return new ORYNActivityCenter(ActivityCenter::shared(), closer(s, &EditorWindowState::showActivityCenter),
                                      host);
    });
    layout.setSheetContent(QStringLiteral("showApprovalInbox"), [s](QWidget* host) -> QWidget* {
        return new ORYNApprovalInbox(ApprovalCenter::shared(), closer(s, &EditorWindowState::showApprovalInbox), host);
    });

    // One index per window, kept between searches and rebuilt after document changes.
    auto* index = new UniversalSearchIndex(s->store(), &layout);
    auto runCommand = [s, window](const QString& command) {
        HubCommandHandler::run(*s, window ? window->services().commands : nullptr, command);
    };
    UniversalSearchCallbacks callbacks;
    callbacks.onJumpToFrame = [s](qint64 frame) { s->store().seek(frame); };
    callbacks.onSelectClip = [s](const QString& id) { s->store().setSelectedClipIDs({id}); };
    callbacks.onRunCommand = runCommand;
    callbacks.onOpenSettings = [window](SettingsCategory category) {
        if (window)
            SettingsSheets::openAt(*window, category);
    };
    callbacks.onOpenRoadmap = [window](RoadmapFeatureKey key) {
        if (window)
            MilestoneSheets::openFeature(*window, key);
    };
    layout.setSheetContent(QStringLiteral("showUniversalSearch"), [s, index, callbacks](QWidget* host) -> QWidget* {
        return new ORYNUniversalSearch(*index, callbacks, closer(s, &EditorWindowState::showUniversalSearch), host);
    });

    auto* fab = new ORYNQuickActionFAB(ActivityCenter::shared(), runCommand, &layout);
    // In the AI command bar's row, right of the bar, where it covers no lane.
    layout.setCommandRowOverlay(fab);
    fab->show();
}

} // namespace oryn
