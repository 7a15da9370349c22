#include "Views/Panels/AI/VoiceClone/ORYNAIVoiceClonePanel.h"
#include "AI/VoiceClone/VoiceCloneRender.h"
#include "Actions/Handlers/SourceInsertHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Media/MediaImportRules.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>

// The voice is written into the saved project's media folder, which the window
// knows; an unsaved project keeps it in the application's "AI Voice" folder.
ORYN_PANEL_FACTORY(ORYNAIVoiceClonePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIVoiceClonePanel"), [](const PanelContext& c) -> QWidget* {
        QString folder = c.mediaFolder ? c.mediaFolder() : QString();
        if (folder.isEmpty()) {
            const auto support = StandardLocations::applicationSupport(u"AI Voice");
            folder = support ? *support : QDir::temp().filePath(QStringLiteral("ORYN AI Voice"));
        }
        const auto apply = c.apply;
        EditorStore& store = c.store;
        return new ORYNAIVoiceClonePanel(
            store, folder, [apply, &store](const QString& script, const VoiceCloneRender& file) {
                // The file joins the media as an import would: its length is what was written.
                const std::optional<Timeline> timeline = store.currentTimeline();
                MediaProbeResult probe;
                probe.durationSeconds = file.seconds();
                probe.frameRate = timeline && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
                probe.audioChannels = 1;
                SourceInsertHandlers::insertVoiceClone(apply(), script, MediaImportRules::assetFor(file.path, probe));
            });
    });
}
