#include "Views/Panels/Audio/StemSeparator/ORYNStemSepAudioStemSeparator.h"
#include "Actions/Handlers/RepairPanelCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Store/Audio/StemSeparatorStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/OpenProjectPackages.h"
#include "Core/Store/MediaRelinkStore.h"
#include "Core/Store/ProjectWriteGate.h"

ORYN_PANEL_FACTORY(ORYNStemSepAudioStemSeparator)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showStemSeparatorPanel"), [](const PanelContext& c) -> QWidget* {
        const auto media = SelectedClipMedia::of(c.store);
        const auto apply = c.apply;
        auto* panel = new ORYNStemSepAudioStemSeparator(
            media ? std::optional<MediaAsset>(media->asset) : std::nullopt,
            [apply](const QList<StemSepAudioStem>& stems) { RepairPanelCallbacks::exportStems(apply(), stems); });
        // Stems are media of the project: into its package's media folder when it has one.
        const QString package = c.store.project() ? OpenProjectPackages::path(c.store.project()->id) : QString();
        if (const QString folder = ProjectWriteGate::writableMediaFolder(c.store, package); !folder.isEmpty())
            panel->stemStore().setOutputFolder(folder);
        return panel;
    });
}
