#include "Export/StoreExportRequest.h"

#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/TimecodeBurnInPainter.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/HeardTimeline.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/ExportSources.h"

#include <QMap>

#include <cmath>

namespace oryn {

std::optional<TimelineExportRequest> StoreExportRequest::make(const EditorStore& store, bool burnSubtitles)
{
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return std::nullopt;
    // Muted roles and lanes are left out of the movie as they are out of the
    // viewer. The range is the store's In and Out marks, the ones the timeline draws.
    // Clips that nest a timeline are heard through what they nest, as they are drawn.
    const HeardTimeline::Heard heardAll =
        HeardTimeline::exported(*timeline,
                                store.project() ? store.project()->compoundTimelines.value_or(QMap<QString, Timeline>{})
                                                : QMap<QString, Timeline>{},
                                store.viewState());
    const Timeline& heard = heardAll.timeline;
    const QMap<QString, Timeline>& nested = heardAll.nested;
    const QHash<QString, MediaAsset> assets = TimelinePlayerCache::indexAssets(store.mediaAssets());
    // The movie draws what the viewer draws: the same render graph.
    RenderGraphBuilder::Request picturesRequest;
    picturesRequest.burnSubtitles = burnSubtitles;
    // The timecode the generator and the burn-in put on clips, as the viewer draws it.
    if (auto timecode = timecodeRenderOverlay(*timeline, TimecodeRenderTarget::finalExport))
        picturesRequest.overlays.append(std::move(*timecode));
    if (const auto& project = store.project()) {
        if (project->width > 0 && project->height > 0 && project->width <= 16384 && project->height <= 16384)
            picturesRequest.projectSize = QSize(int(project->width), int(project->height));
        picturesRequest.compoundTimelines = project->compoundTimelines.value_or(QMap<QString, Timeline>{});
    }
    auto pictures = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(*timeline, assets, picturesRequest));
    const qint64 length = pictures->lengthFrames();
    if (std::min(length, store.outPoint().value_or(length)) <= store.inPoint().value_or(0))
        return std::nullopt;

    TimelineExportRequest render;
    render.renderSizeOverride = picturesRequest.projectSize;
    render.pictures = std::move(pictures);
    render.pictureStartFrame = store.inPoint().value_or(0);
    render.pictureEndFrame = store.outPoint();
    render.soundTimeline = heard;
    render.soundNested = nested;
    render.soundAssets = assets;
    // The movie's sound is the timeline mix the viewer plays (connected video clips
    // heard too), from the first exported frame on.
    if (timeline->frameRate > 0) {
        auto sound = std::make_shared<TimelineSoundSnapshot>();
        sound->timeline = heard;
        sound->nested = nested;
        sound->post = AudioMixStore::mixerOf(store, timeline->id);
        for (auto it = assets.begin(); it != assets.end(); ++it)
            sound->addAsset(it.key(), *it);
        sound->startSample =
            std::llround(double(render.pictureStartFrame) / timeline->frameRate * TimelineAudioMix::kSampleRate);
        render.sound = std::move(sound);
    }
    render.sources = ExportSources::of(store);
    render.markers = timeline->markers;
    render.title = store.project() ? store.project()->name : timeline->name;
    return render;
}

} // namespace oryn
