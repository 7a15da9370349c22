/*
 * Creates the panel together with its store and the two callbacks that carry sound to the
 * timeline. Inserting first has the store make a mix file and then passes it on as a media asset;
 * recording passes the finished take on in the same way. Both callbacks ask for the apply context
 * when they need it rather than keeping one.
 */
#include "Views/Panels/Audio/AmbientSound/ORYNAmbientSoundPanel.h"
#include "Actions/Handlers/AmbientBRollHandlers.h"
#include "Actions/Handlers/LibrarySoundAsset.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Audio/BuiltinSoundGenerator.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Audio/AmbientSoundStore.h"
#include "Core/Store/Audio/VoiceoverRecordingEngine.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"

#include <QDir>
#include <QPointer>

#include <algorithm>

ORYN_PANEL_FACTORY(ORYNAmbientSoundPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAmbientSoundPanel"), [](const PanelContext& c) -> QWidget* {
        const auto caches = StandardLocations::caches(u"BuiltinSounds");
        const QString cache = caches ? *caches : QDir::tempPath() + QStringLiteral("/oryn-builtin-sounds");
        auto* store = new AmbientSoundStore(c.jobs, c.scheduler, cache);
        const auto apply = c.apply;
        const auto media = c.mediaFolder;
        // Room tone is taken like a voice-over, into the package's media folder (the
        // user's "Voiceovers" folder without a package).
        QString takes = media ? media() : QString();
        if (takes.isEmpty()) {
            const auto support = StandardLocations::applicationSupport(u"Voiceovers");
            takes = support ? *support : QString();
        }
        // If neither folder could be found, the store is left without a recorder.
        if (!takes.isEmpty())
            store->setRoomToneRecorder(new VoiceoverRecordingEngine(takes, c.jobs, c.scheduler));
        // The store dies with the panel, and this pointer then turns null, so a callback that
        // outlives them returns early.
        QPointer<AmbientSoundStore> guard(store);
        auto insert = [apply, media, guard](const QList<AmbientLayer>& layers, double masterVolume) {
            if (!apply || !guard)
                return;
            const PanelApplyContext context = apply();
            const std::optional<Timeline> timeline = context.store.currentTimeline();
            if (!timeline)
                return;
            // The mix runs from the playhead to the timeline's end, as long as one sound may be.
            const double rate = timeline->frameRate >= 1 ? timeline->frameRate : 30.0;
            // With 300 frames, the playhead at 120 and a rate of 30, 180 frames remain, which
            // makes 6 seconds. At or past the end nothing remains, and the layers are handed on
            // without an asset.
            const qint64 room = frames::minus(timeline->durationFrames, context.store.playheadFrame());
            if (room <= 0) {
                AmbientBRollHandlers::insertAmbient(context, layers, masterVolume, std::nullopt);
                return;
            }
            const double seconds = std::min(double(room) / rate, BuiltinSoundGenerator::kMaxSeconds);
            guard->stopPlaying();
            // The result arrives through a callback, so the context is fetched again there instead
            // of reusing the earlier one. The lists are captured by value for the same reason.
            guard->makeMix(seconds, [apply, media, layers, masterVolume, seconds](const QString& path) {
                const PanelApplyContext now = apply();
                // The mix is named after its first enabled layer; the list is empty when every
                // layer is switched off.
                const QString name = layers.isEmpty() ? QStringLiteral("Ambient: Room Tone")
                                                      : QStringLiteral("Ambient: ") + rawValue(layers.first().preset);
                const MediaAsset asset = LibrarySoundAsset::make(path, name, seconds, media ? media() : QString(),
                                                                 now.store.currentTimeline());
                AmbientBRollHandlers::insertAmbient(now, layers, masterVolume, asset);
            });
        };
        // The panel's length argument is not used. The seconds passed on are those reported with
        // the take.
        auto record = [apply, media, guard](double) {
            if (!apply || !guard)
                return;
            guard->stopPlaying();
            guard->recordRoomTone([apply, media](const QString& path, double seconds) {
                AmbientBRollHandlers::insertRoomToneTake(apply(), path, seconds, media ? media() : QString());
            });
        };
        return new ORYNAmbientSoundPanel(store, std::move(insert), std::move(record));
    });
}
