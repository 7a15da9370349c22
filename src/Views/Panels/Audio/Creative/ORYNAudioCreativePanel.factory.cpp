/*
 * Builds the creative audio panel for its flag and gives it the callback that turns the finished
 * chain into JSON and passes it to the writer.
 */
#include "Views/Panels/Audio/Creative/ORYNAudioCreativePanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Views/Panels/Audio/Creative/CreativeAudioEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNAudioCreativePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioCreativePanel"), [](const PanelContext& c) -> QWidget* {
        // Copied because the callback outlives the reference c; calling it on each apply asks for
        // the context at that moment.
        const auto apply = c.apply;
        return new ORYNAudioCreativePanel(c.store, [apply](const QList<AudioCreativeEffectSettings>& entries) {
            const PanelApplyContext context = apply();
            // The writer returns without a word when no clip is selected, so the user is told
            // here.
            if (context.selectedClipID.isEmpty()) {
                if (context.showStatus)
                    context.showStatus(PanelApply::selectClipFirst(), WorkspaceActionTone::blocked);
                return;
            }
            Json list = Json::array();
            for (const AudioCreativeEffectSettings& entry : entries)
                list.push_back(toJson(entry));
            // Stores one effect per entry on the clip as one step, then closes the panel.
            CreativeAudioEffectWriter::write(context, list);
        });
    });
}
