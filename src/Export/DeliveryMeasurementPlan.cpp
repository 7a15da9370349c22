/*
 * Splits a delivery measurement in two so that the slow half never touches the editor's store. The
 * first step copies the document's facts, the mix and the video paths into a plan; the second
 * works on that copy alone, probing the files and then rendering the mix for its loudness. Both
 * halves fill the same DeliveryMeasurements, and the second returns its own copy, so a plan can be
 * measured again.
 */
#include "Export/DeliveryMeasurementPlan.h"

#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Store/Audio/AudioMixEdits.h"
#include "Core/Store/Audio/AudioMixdownStore.h"
#include "Core/Store/Captions/CaptionLaneEdits.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Media/MediaFileFacts.h"

#include <QSet>

namespace oryn {

namespace {

void addVideoFiles(const ClipList& clips, const QHash<QString, QString>& videoPaths, QStringList& files)
{
    for (const Clip& clip : std::as_const(clips)) {
        // Clips without an asset have no file to probe.
        if (!clip.assetId)
            continue;
        const QString path = videoPaths.value(*clip.assetId);
        // Tested by path, so two assets that share one file are still probed once.
        if (!path.isEmpty() && !files.contains(path))
            files.append(path);
    }
}

} // namespace

DeliveryMeasurementPlan DeliveryMeasurementPlan::of(EditorStore& store)
{
    DeliveryMeasurementPlan plan;
    // Writes go straight into the plan, so the early return below still carries the project's
    // facts.
    DeliveryMeasurements& facts = plan.facts;
    if (const std::optional<Project>& project = store.project()) {
        facts.projectWidth = project->width;
        facts.projectHeight = project->height;
        facts.projectColorSpace = project->colorSpace.trimmed();
    }
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return plan;
    facts.hasTimeline = true;
    facts.frameRate = timeline->frameRate;
    facts.timelineName = timeline->name;
    for (const CaptionLane& lane : CaptionLaneEdits::lanes(*timeline)) {
        // Lanes holding 3, 0 and 2 clips add up to 5 entries, and the empty lane's format is left
        // out.
        const qsizetype entries = CaptionLaneEdits::count(*timeline, lane.layerIndex);
        facts.captionEntries += entries;
        if (entries > 0 && !facts.captionFormats.contains(lane.format))
            facts.captionFormats.append(lane.format);
    }
    plan.mix = AudioMixdownStore::snapshot(store, AudioMixEdits::mixer(store));
    if (plan.mix) {
        facts.mixSampleRate = plan.mix->sampleRate;
        facts.mixLayout = plan.mix->layout;
    }
    QHash<QString, QString> videoPaths;
    // Only video assets with a path get in; the lookup for other clips yields an empty path, which
    // addVideoFiles skips.
    for (const MediaAsset& asset : store.mediaAssets())
        if (asset.type == NLEMediaAssetType::video && !asset.filePath.isEmpty())
            videoPaths.insert(asset.id, asset.filePath);
    addVideoFiles(timeline->primaryStoryline, videoPaths, plan.videoFiles);
    addVideoFiles(timeline->connectedClips, videoPaths, plan.videoFiles);
    return plan;
}

DeliveryMeasurements DeliveryMeasurementPlan::measure(const std::function<void(double)>& progress,
                                                      const std::atomic<bool>& cancel) const
{
    DeliveryMeasurements measured = facts;
    // Probing reads headers only; the mix is the long part.
    const double probeShare = videoFiles.isEmpty() ? 0.0 : 0.1;
    for (qsizetype i = 0; i < videoFiles.size() && !cancel; ++i) {
        const auto read = MediaFileFacts::read(videoFiles[i]);
        // An unreadable file and one that states no colour space end up in the same count.
        const std::optional<QString> space = read ? read->colorSpace : std::nullopt;
        if (!space || space->isEmpty() || *space == u"unknown" || *space == u"unspecified")
            ++measured.assetsWithoutColorSpace;
        else if (!measured.assetColorSpaces.contains(*space))
            measured.assetColorSpaces.append(*space);
        // With four files the first reports 0.025 and the last 0.1, where the mix takes over.
        if (progress)
            progress(probeShare * double(i + 1) / double(videoFiles.size()));
    }
    if (!mix || cancel)
        return measured;
    // The master is what is delivered: its buses need no meters of their own here.
    const auto master = AudioMixdown::measureMaster(
        *mix,
        [&](double fraction) {
            // Half the mix rendered reads 0.55 after probing, or 0.5 when there were no files to
            // probe.
            if (progress)
                progress(probeShare + (1 - probeShare) * fraction);
        },
        cancel);
    // A cancelled render sets neither the loudness nor a problem, so the reason stays empty.
    if (master)
        measured.mixLoudness = *master;
    else if (!master.error().cancelled)
        measured.loudnessProblem = master.error().message;
    return measured;
}

} // namespace oryn
