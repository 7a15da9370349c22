/*
 * Connects the sync offset panel to the editor: detection asks the store for its files, and
 * applying packs the offset and delays into JSON for the audioSyncOffset effect row. Both
 * callbacks run after this factory has returned, so they capture the editor pointer and a copy of
 * the apply function rather than the context.
 */
#include "Views/Panels/Audio/SyncOffset/ORYNAudioSyncOffsetPanel.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/AudioSyncOffsetStore.h"
#include "Core/Store/EditorStore.h"

#include <nlohmann/json.hpp>

ORYN_PANEL_FACTORY(ORYNAudioSyncOffsetPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioSyncOffsetPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore* editor = &c.store;
        const auto apply = c.apply;
        ORYNAudioSyncOffsetPanel::Actions actions;
        actions.detectionFiles = [editor] { return AudioSyncOffsetStore::detectionFiles(*editor); };
        actions.onApplyOffset = [apply](double offsetMs, const QList<ChannelDelay>& delays) {
            // With no apply function in the context, the button has no effect.
            if (!apply)
                return;
            Json array = Json::array();
            for (const ChannelDelay& d : delays)
                array.push_back(toJson(d));
            // apply() is called at the click, so its result belongs to that moment and not to the
            // panel's creation.
            EffectWriterRows::apply(apply(), QStringLiteral("audioSyncOffset"),
                                    Json{{"offsetMs", offsetMs}, {"channelDelays", array}});
        };
        return new ORYNAudioSyncOffsetPanel(new AudioSyncOffsetStore(c.jobs), std::move(actions));
    });
}
