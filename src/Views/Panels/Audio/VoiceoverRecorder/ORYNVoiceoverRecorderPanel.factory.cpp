#include "Views/Panels/Audio/VoiceoverRecorder/ORYNVoiceoverRecorderPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Handlers/ClipInsertHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/VoiceoverRecordingEngine.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>

ORYN_PANEL_FACTORY(ORYNVoiceoverRecorderPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVoiceoverRecorderPanel"), [](const PanelContext& c) -> QWidget* {
        // The package's media folder; without a package, the user's "Voiceovers" folder.
        QString folder = c.mediaFolder ? c.mediaFolder() : QString();
        if (folder.isEmpty()) {
            const auto support = StandardLocations::applicationSupport(u"Voiceovers");
            folder = support ? *support : QDir::tempPath();
        }
        EditorStore* editor = &c.store;
        const auto apply = c.apply;
        ORYNVoiceoverRecorderPanel::Actions actions;
        actions.playheadFrame = [editor] { return editor->playheadFrame(); };
        actions.onInsertClip = [apply](const QString& path, qint64 frame, const QString& role, double seconds) {
            if (!apply)
                return;
            const PanelApplyContext context = apply();
            ClipInsertHandlers::insertVoiceover(context, path, frame, role, seconds);
            PanelApply::close(context, QStringLiteral("showVoiceoverRecorderPanel"));
        };
        return new ORYNVoiceoverRecorderPanel(new VoiceoverRecordingEngine(folder, c.jobs, c.scheduler),
                                              std::move(actions));
    });
}
