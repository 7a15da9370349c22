/*
 * Places separated audio stems on the timeline as connected clips. The whole set is checked before
 * anything changes, then media assets and clips are built side by side on a copy of the timeline.
 * The assets enter the project first, and the difference between the two timelines is then
 * committed as one snapshot.
 */
#include "Actions/Handlers/RepairPanelCallbacks.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Audio/StemSepAudioStem.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/RegularFile.h"

#include <QFileInfo>
#include <QUuid>

namespace oryn {

namespace {

void report(const PanelApplyContext& context, const QString& message)
{
    if (context.showStatus)
        context.showStatus(message, WorkspaceActionTone::success);
}

} // namespace

void RepairPanelCallbacks::exportStems(const PanelApplyContext& context, const QList<StemSepAudioStem>& stems)
{
    // A copy, not a reference: it is the snapshot's "before" and must stay as it was while the
    // project is updated below.
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before || stems.isEmpty())
        return;
    // A clip that names a stem file that is not there plays nothing: refuse the
    // whole set rather than place some stems silently.
    for (const StemSepAudioStem& stem : stems) {
        if (stem.filePath.isEmpty() || !RegularFile::check(stem.filePath)) {
            if (context.showStatus)
                context.showStatus(QStringLiteral("No audio was produced for '") + StemSepTypes::rawValue(stem.type)
                                       + QStringLiteral(" Stem'."),
                                   WorkspaceActionTone::warning);
            return;
        }
    }
    // Points into the copy above, which isn't modified, so it stays valid while clips are appended
    // to the other timeline. It is null when nothing is selected or the id isn't found.
    const Clip* selected =
        context.selectedClipID.isEmpty() ? nullptr : PanelApply::findClip(*before, context.selectedClipID);
    const qint64 start = context.store.playheadFrame();
    // Never below one frame, so an empty timeline of length 0 still gives clips of length 1. Every
    // stem gets the same length.
    const qint64 length = std::max<qint64>(1, selected ? selected->durationFrames : before->durationFrames);
    QList<MediaAsset> assets;
    Timeline after = *before;
    qint64 lane = -2;
    for (const StemSepAudioStem& stem : stems) {
        MediaAsset asset;
        // Made here because the clip built below refers to its asset by this id.
        asset.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        asset.filePath = stem.filePath;
        asset.name = QFileInfo(stem.filePath).fileName();
        asset.type = NLEMediaAssetType::audio;
        asset.frameRate = before->frameRate;
        asset.durationFrames = length;
        asset.hasAudio = true;
        assets.append(asset);
        Clip clip;
        clip.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        clip.type = NLEClipType::audio;
        clip.name = StemSepTypes::rawValue(stem.type) + QStringLiteral(" Stem");
        clip.timelineStartFrame = start;
        clip.connectionFrame = start;
        // Without a selected clip the stem has no parent and stands at the playhead on its own.
        if (selected)
            clip.parentClipId = selected->id;
        clip.durationFrames = length;
        clip.sourceInFrame = selected ? selected->sourceInFrame : 0;
        clip.sourceOutFrame = clip.sourceInFrame + length;
        // Counts downwards so that stems starting at the same frame don't share a lane: three
        // stems take -2, -3 and -4.
        clip.layerIndex = lane--;
        clip.assetId = asset.id;
        // A muted stem is still placed, with its gain kept, so enabling the clip brings it back at
        // the intended volume.
        clip.disabled = stem.muted;
        clip.editDetails().subrole = StemSepTypes::rawValue(stem.type);
        clip.editDetails().audio.volume = stem.gain;
        after.connectedClips.append(clip);
    }
    // Before the commit, so the assets are already in the project when clips naming them appear.
    // They are added by a separate call and are not part of the timeline snapshots.
    context.store.updateProject([&](Project& project) { project.mediaAssets.append(assets); });
    PanelApply::commitSnapshot(context, QStringLiteral("Export Stems"), *before, after);
    report(context, CountText::of(stems.size(), u"stem") + QStringLiteral(" added to the timeline."));
}

} // namespace oryn
