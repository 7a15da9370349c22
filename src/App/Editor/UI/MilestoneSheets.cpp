#include "App/Editor/UI/MilestoneSheets.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "Core/Store/CloudRenderQueue.h"
#include "Milestones/UI/ORYNCloudQueuePanel.h"
#include "Milestones/UI/ORYNRoadmapFeatureSheet.h"
#include "Milestones/UI/WhatsNewDialog.h"
#include "Milestones/WhatsNewState.h"
#include "Platform/Foundation/Scheduler.h"

#include <QPointer>

namespace oryn {

namespace {

// Sets a window state after the choice delay, unless the window is gone by then.
void later(ORYNEditorLayout& layout, std::function<void(EditorWindowState&)> change)
{
    EditorSession* s = &layout.session();
    s->scheduler().schedule(MilestoneSheets::kChoiceDelayMs,
                            [guard = QPointer<EditorSession>(s), change = std::move(change)] {
                                if (guard)
                                    guard->updateWindowState(change);
                            });
}

} // namespace

void MilestoneSheets::openFeature(ORYNEditorLayout& layout, RoadmapFeatureKey feature)
{
    later(layout, [feature](EditorWindowState& w) {
        w.roadmapFeatureSheet = feature;
        w.showRoadmapFeatureSheet = true;
    });
}

void MilestoneSheets::openCloudQueue(ORYNEditorLayout& layout)
{
    later(layout, [](EditorWindowState& w) { w.showCloudQueue = true; });
}

void MilestoneSheets::install(ORYNEditorLayout& layout)
{
    EditorSession* s = &layout.session();
    const QString version = WhatsNewState::currentVersion();
    layout.setSheetContent(QStringLiteral("showWhatsNew"), [s, version](QWidget* host) -> QWidget* {
        return new WhatsNewDialog(
            version, WhatsNewState::summary(), WhatsNewState::bullets(),
            [s, version] { WhatsNewState::acknowledge(s->defaults(), version); },
            [s] { s->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; }); }, host);
    });
    // Decided once per window: acknowledging in one window does not close another's.
    if (WhatsNewState::shouldShow(s->defaults(), version))
        s->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = true; });

    layout.setSheetContent(QStringLiteral("showRoadmapFeatureSheet"), [s](QWidget* host) -> QWidget* {
        const std::optional<RoadmapFeatureKey> key = s->windowState().roadmapFeatureSheet;
        if (!key) // the flag without a feature: an empty card the dim layer closes
            return new QWidget(host);
        return new ORYNRoadmapFeatureSheet(
            *key, [s] { s->updateWindowState([](EditorWindowState& w) { w.showRoadmapFeatureSheet = false; }); }, host);
    });
    // Any dismissal empties the key, so the sheet's state is the key alone.
    QObject::connect(&s->windowNotices(), &EditorWindowNotices::sheetsChanged, &layout, [s] {
        const EditorWindowState& w = s->windowState();
        if (!w.showRoadmapFeatureSheet && w.roadmapFeatureSheet)
            s->updateWindowState([](EditorWindowState& state) { state.roadmapFeatureSheet.reset(); });
    });

    CloudRenderQueue* queue = layout.services().cloudQueue ? layout.services().cloudQueue : &CloudRenderQueue::shared();
    layout.setSheetContent(QStringLiteral("showCloudQueue"), [s, queue](QWidget* host) -> QWidget* {
        return new ORYNCloudQueuePanel(
            *queue, [s] { s->updateWindowState([](EditorWindowState& w) { w.showCloudQueue = false; }); }, host);
    });
}

} // namespace oryn
