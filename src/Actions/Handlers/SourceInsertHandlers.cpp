/*
 * Turns a range of an asset, a set of synced angles or a generated voice into clips on the current
 * timeline. The calls share one path: they take a copy of the timeline, build the new clips, edit
 * a second copy and hand both to PanelApply::commitSnapshot, so an early return leaves the
 * timeline as it was. rangeClip converts frames for the four range calls, while TimelineEngine
 * does the cutting and overwriting. Where a storyline clip is appended here, the list is sorted
 * and the duration worked out before the commit.
 */
#include "Actions/Handlers/SourceInsertHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Apply/PanelAssetLength.h"
#include "Actions/Apply/PanelClipDefaults.h"
#include "Actions/Apply/PanelMediaPool.h"
#include "Core/Engine/AssetFrames.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

/// The asset's own frames [in, out) as a clip at the playhead, its source range in
/// the timeline's frames.
std::optional<Clip> rangeClip(const PanelApplyContext& context, const MediaAsset& asset, qint64 assetIn,
                              qint64 assetOut, double timelineRate, std::optional<qint64> at = std::nullopt)
{
    if (assetOut <= assetIn)
        return std::nullopt;
    // A still has no frame rate to convert from, so its in and out are taken as timeline frames
    // unchanged.
    const bool still = asset.type == NLEMediaAssetType::image;
    const qint64 in = still ? assetIn : AssetFrames::toTimeline(assetIn, asset, timelineRate);
    const qint64 out = still ? assetOut : AssetFrames::toTimeline(assetOut, asset, timelineRate);
    // Tested again after the conversion, because a short range of a faster asset can land with
    // both ends on one timeline frame. Asset frames [120, 240) at 60 fps become [60, 120) on a 30
    // fps timeline, a clip of 60 frames.
    if (out <= in)
        return std::nullopt;
    const qint64 length = frames::minus(out, in);
    Clip clip =
        PanelClipDefaults::make(asset.type == NLEMediaAssetType::audio ? NLEClipType::audio : NLEClipType::video,
                                asset.name, at.value_or(context.store.playheadFrame()), length);
    clip.assetId = asset.id;
    clip.sourceInFrame = in;
    clip.sourceOutFrame = out;
    return clip;
}

// Stable, so clips that start on the same frame keep their list order; a clip just appended comes
// after the one already there.
void sortByStart(ClipList& clips)
{
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
}

} // namespace

void SourceInsertHandlers::insert(const PanelApplyContext& context, const MediaAsset& asset, qint64 in, qint64 out)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    const std::optional<Clip> clip = rangeClip(context, asset, in, out, before->frameRate);
    if (!clip)
        return;
    // The new clip is appended without moving its neighbours, so it may overlap what is already at
    // the playhead.
    Timeline after = *before;
    after.primaryStoryline.append(*clip);
    sortByStart(after.primaryStoryline);
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    PanelApply::commitSnapshot(context, QStringLiteral("Insert: ") + asset.name, *before, after);
}

void SourceInsertHandlers::overwrite(const PanelApplyContext& context, const MediaAsset& asset, qint64 in, qint64 out)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    const std::optional<Clip> clip = rangeClip(context, asset, in, out, before->frameRate);
    if (!clip)
        return;
    // The engine returns a whole new timeline, which is committed as it stands; the start passed
    // is the clip's own, so the range replaced and the clip laid down agree.
    const Timeline after = TimelineEngine::overwriteRange(*before, *clip, clip->timelineStartFrame);
    PanelApply::commitSnapshot(context, QStringLiteral("Overwrite: ") + asset.name, *before, after);
}

void SourceInsertHandlers::rippleInsertAt(const PanelApplyContext& context, const MediaAsset& asset, qint64 in,
                                          qint64 out, qint64 at)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // A negative position is brought up to frame 0 here, and the code below reads the start back
    // from the clip so that cut, shift and placement use the same frame.
    const std::optional<Clip> clip = rangeClip(context, asset, in, out, before->frameRate, std::max<qint64>(at, 0));
    if (!clip)
        return;
    const qint64 from = clip->timelineStartFrame;
    Timeline cut = *before;
    for (const Clip& existing : before->primaryStoryline) {
        // Both tests are strict: a clip that starts or ends exactly at the insert point needs no
        // cut. With the insert at 40, a clip over [0, 100) is cut, while clips over [0, 40) and
        // [40, 90) are left whole.
        if (existing.timelineStartFrame < from && from < frames::endOf(existing)) {
            cut = TimelineEngine::bladeClip(existing.id, from, *before);
            break;
        }
    }
    // The cut timeline is kept beside the shifted one, since followParents compares the two to
    // move connected clips with their parents. For a 25-frame insert at 40, the piece that starts
    // at 40 goes to 65 and leaves [40, 65) free.
    Timeline after = cut;
    for (qsizetype i = 0; i < after.primaryStoryline.size(); ++i) {
        if (after.primaryStoryline.at(i).timelineStartFrame >= from)
            after.primaryStoryline[i].timelineStartFrame =
                frames::plus(after.primaryStoryline.at(i).timelineStartFrame, clip->durationFrames);
    }
    after = TimelineEngine::followParents(cut, after);
    // Appended after the shift; put in earlier, the new clip would itself start at the insert
    // point and be pushed later with the rest.
    after.primaryStoryline.append(*clip);
    sortByStart(after.primaryStoryline);
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    // The undo side is the timeline from before the cut, so the cut, the shift and the new clip
    // are undone together.
    PanelApply::commitSnapshot(context, QStringLiteral("Insert: ") + asset.name, *before, after);
}

void SourceInsertHandlers::overwriteAt(const PanelApplyContext& context, const MediaAsset& asset, qint64 in, qint64 out,
                                       qint64 at)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // Differs from overwrite in where the clip starts: the caller's frame, not below 0, instead of
    // the playhead.
    const std::optional<Clip> clip = rangeClip(context, asset, in, out, before->frameRate, std::max<qint64>(at, 0));
    if (!clip)
        return;
    const Timeline after = TimelineEngine::overwriteRange(*before, *clip, clip->timelineStartFrame);
    PanelApply::commitSnapshot(context, QStringLiteral("Overwrite: ") + asset.name, *before, after);
}

void SourceInsertHandlers::createMulticam(const PanelApplyContext& context,
                                          const QList<std::pair<QString, qint64>>& offsets, const QString& name)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    const double rate = before->frameRate;
    // Length for an asset whose own is not known: 30 seconds, 720 frames at 24 fps, with the rate
    // held to at least 1. The 900 is used when the conversion gives no value.
    const qint64 fallback = frames::fromSeconds(30.0, std::max(rate, 1.0), frames::FrameRounding::down).value_or(900);
    const qint64 playhead = context.store.playheadFrame();
    // The map holds pointers into the project's media list, so that list must not change before
    // the loop over the offsets has ended.
    QHash<QString, const MediaAsset*> assets;
    const std::optional<Project>& project = context.store.project();
    if (project) {
        // From the back, so that of two assets with one id the first is kept.
        for (auto it = project->mediaAssets.crbegin(); it != project->mediaAssets.crend(); ++it)
            assets.insert(it->id, &*it);
    }

    Timeline after = *before;
    QSet<QString> placed;
    qint64 lane = 1;
    for (const auto& [assetID, offset] : offsets) {
        const MediaAsset* asset = assets.value(assetID);
        // An unknown or repeated id is skipped before the lane counter moves, so the lanes of the
        // placed angles have no holes.
        if (!asset || placed.contains(assetID))
            continue;
        placed.insert(assetID);
        const qint64 length = PanelAssetLength::of(*asset, rate).value_or(fallback);
        // An offset of -12 starts the angle at its frame 12. The cap at length - 1 leaves one
        // frame to show: with a length of 10 and an offset of -50 the source starts at 9 and the
        // clip lasts 1 frame.
        const qint64 sourceIn = offset < 0 ? std::min(frames::minus(0, offset), length - 1) : 0;
        const qint64 start = offset > 0 ? frames::plus(playhead, offset) : playhead;
        Clip angle = PanelClipDefaults::make(NLEClipType::video, name + QStringLiteral(" / ") + asset->name, start,
                                             std::max<qint64>(1, length - sourceIn), lane++);
        angle.assetId = asset->id;
        angle.sourceInFrame = sourceIn;
        angle.sourceOutFrame = sourceIn + angle.durationFrames;
        angle.connectionFrame = start;
        angle.editDetails().relationshipType = ClipRelationshipType::connected;
        angle.editDetails().semanticRole = QStringLiteral("multicam");
        after.connectedClips.append(angle);
    }
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    PanelApply::commitSnapshot(context, QStringLiteral("Create Multicam: ") + name, *before, after);
}

void SourceInsertHandlers::insertVoiceClone(const PanelApplyContext& context, const QString& reference,
                                            const std::optional<MediaAsset>& produced)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    if (!produced || produced->id.isEmpty()) {
        if (context.showStatus)
            context.showStatus(QStringLiteral("No audio was produced for '") + reference + QStringLiteral("'."),
                               WorkspaceActionTone::warning);
        return;
    }
    const double rate = before->frameRate;
    // Fallback for a voice of unknown length: five seconds rounded down, and at least one frame so
    // that the clip is never empty.
    const qint64 fiveSeconds =
        std::max<qint64>(1, frames::fromSeconds(5.0, rate, frames::FrameRounding::down).value_or(1));
    const qint64 length = PanelAssetLength::of(*produced, rate).value_or(fiveSeconds);
    const qint64 playhead = context.store.playheadFrame();

    Clip voice = PanelClipDefaults::make(NLEClipType::audio, QStringLiteral("AI Voice"), playhead, length, -1);
    voice.assetId = produced->id;
    voice.connectionFrame = playhead;
    voice.editDetails().relationshipType = ClipRelationshipType::connected;
    voice.editDetails().semanticRole = QStringLiteral("dialog");
    voice.editDetails().aiGenerated = true;
    Effect effect;
    effect.id = newUuidString();
    effect.type = EffectTypeName::aiVoiceClone;
    effect.enabled = true;
    effect.parameters = {{QStringLiteral("clipRef"), CodableValue(reference)}};
    voice.editDetails().effects.append(effect);

    // The asset joins the project before the commit, so the clip never names media the project
    // does not hold.
    PanelMediaPool::add(context.store, *produced);
    Timeline after = *before;
    after.connectedClips.append(voice);
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    PanelApply::commitSnapshot(context, QStringLiteral("AI Voice Clone"), *before, after, true);
    if (context.showStatus)
        context.showStatus(QStringLiteral("AI voice clone inserted."), WorkspaceActionTone::success);
    PanelApply::close(context, QStringLiteral("showAIVoiceClonePanel"));
}

} // namespace oryn
