#include "Views/Panels/Timeline/MultipleSelection/ORYNMultipleSelectionPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineTools/MultipleSelectionStore.h"
#include "Export/QueuedExport.h"

ORYN_PANEL_FACTORY(ORYNMultipleSelectionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMultipleSelectionPanel"), [](const PanelContext& c) -> QWidget* {
        auto selection = std::make_unique<MultipleSelectionStore>(c.store);
        // Each clip becomes a job of the application's render queue, with its
        // progress and cancel there, written to the queue's default folder.
        selection->setClipExports([store = &c.store](const QList<QString>& ids) {
            RenderQueue& queue = RenderQueue::shared();
            return QueuedExport::queueClips(queue, *store, ids, queue.defaultOutputFolder(), QueuedExportSettings{});
        });
        return new ORYNMultipleSelectionPanel(std::move(selection));
    });
}
