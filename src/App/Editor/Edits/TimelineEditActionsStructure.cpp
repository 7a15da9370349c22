// Browser-to-timeline, storyline structure, canvas gesture and In/Out range
// handlers of TimelineEditActions.

#include "Actions/Apply/PanelApply.h"
#include "App/Editor/AssetCacheLoad.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellHelpers.h"
#include "App/Editor/Edits/EditStatusText.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/ProjectBootstrap.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/DemoteClipFromStorylineCommand.h"
#include "Core/Engine/Timeline/IORangeEdits.h"
#include "Core/Engine/Timeline/StorylineStructureEdits.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/UpdateClipEnabledCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

/// The clip every browser entry point starts from.
Clip assetClip(const MediaAsset& asset, qint64 start, qint64 duration)
{
    // Builds an unplaced clip with a fresh id that uses the source from frame 0 up to its
    // duration. Callers add the lane, the role and any connection, and replace the source range
    // when marks are given.
    Clip clip;
    clip.id = newUuidString();
    clip.assetId = asset.id;
    // Whatever is not audio becomes a video clip, so other kinds of media take this branch as
    // well.
    clip.type = asset.type == NLEMediaAssetType::audio ? NLEClipType::audio : NLEClipType::video;
    clip.name = asset.name;
    clip.timelineStartFrame = start;
    clip.durationFrames = duration;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = duration;
    clip.selected = true;
    return clip;
}

/// The asset's length in frames of the timeline, or `fallbackSeconds` at the timeline's
/// rate when it has none. The asset counts frames at its own rate: a 6 s clip of 25 fps
/// media is 150 of them, which is 180 frames of a 30 fps timeline.
qint64 assetDuration(const MediaAsset& asset, double frameRate, double fallbackSeconds)
{
    // A length of zero or less counts as unknown. With a fallback of 30 seconds, a 24 fps timeline
    // gives 720 frames.
    if (asset.durationFrames <= 0)
        return EditStatusText::framesForSeconds(frameRate, fallbackSeconds);
    // The comparisons are written as negations so that NaN is caught too, since NaN > 0 is false.
    // If either rate is unusable, or both are equal, the asset's own count is returned without
    // conversion.
    if (!(asset.frameRate > 0) || !std::isfinite(asset.frameRate) || !(frameRate > 0) || !std::isfinite(frameRate)
        || asset.frameRate == frameRate)
        return asset.durationFrames;
    const double frames = double(asset.durationFrames) / asset.frameRate * frameRate;
    // At least one frame is returned, so that very short media does not vanish in the conversion:
    // one frame at 60 fps is 0.4 of a frame at 24 fps, which would round to 0.
    return std::max<qint64>(1, roundedInt64Clamped(frames, asset.durationFrames));
}

/// The selected ids that name a clip of the timeline.
QSet<QString> selectedOn(const Timeline& timeline, const QSet<QString>& selected)
{
    // Ids can stay selected after their clip is gone. Callers use this result to treat such a
    // selection as empty.
    QSet<QString> present;
    for (const QString& id : selected)
        if (containsClip(timeline, id))
            present.insert(id);
    return present;
}

/// The first clip of the list, in list order, whose id is selected; empty for none.
QString firstSelectedIn(const ClipList& clips, const QSet<QString>& selected)
{
    // The order of the clip list decides, not that of the set, because a QSet has no fixed order
    // and the choice would otherwise vary.
    for (const Clip& clip : clips)
        if (selected.contains(clip.id))
            return clip.id;
    return {};
}

bool isAudio(const MediaAsset& asset)
{
    return asset.type == NLEMediaAssetType::audio;
}

} // namespace

// ---- browser media to timeline

std::optional<MediaAsset> TimelineEditActions::browserAssetOrBlock()
{
    // Requires a timeline as well as an asset, and shows the same message when either is missing.
    // The three callers below depend on this: they dereference the current timeline without
    // testing it again.
    auto asset = SessionReadouts::selectedBrowserAsset(m_session);
    if (!asset || !m_session.store().currentTimeline()) {
        blocked(QStringLiteral("Select an asset in the browser first."));
        return std::nullopt;
    }
    return asset;
}

// Places the browser asset at the playhead and moves later storyline clips back by its length, all
// in one snapshot. Audio goes to the connected clips and other media into the primary storyline.
void TimelineEditActions::insertBrowserAssetAtPlayhead()
{
    const auto asset = browserAssetOrBlock();
    if (!asset)
        return;
    EditorStore& store = m_session.store();
    const Timeline timeline = *store.currentTimeline();
    const qint64 d = assetDuration(*asset, timeline.frameRate, 30);
    const qint64 p = store.playheadFrame();
    Clip clip = assetClip(*asset, p, d);
    clip.layerIndex = isAudio(*asset) ? -1 : 0;
    clip.editDetails().semanticRole = isAudio(*asset) ? QStringLiteral("music") : QStringLiteral("video");
    Timeline after = timeline;
    // Clips that start at or after the playhead move by the inserted length, while earlier ones
    // stay. With the playhead at 100 and 50 new frames, a clip at 100 moves to 150 and one at 80
    // keeps its place. This has to run before the new clip is added, or it would be shifted too.
    for (qsizetype i = 0; i < after.primaryStoryline.size(); ++i)
        if (after.primaryStoryline.at(i).timelineStartFrame >= p)
            after.primaryStoryline[i].timelineStartFrame =
                frames::plus(after.primaryStoryline.at(i).timelineStartFrame, d);
    if (isAudio(*asset)) {
        after.connectedClips.append(clip);
    } else {
        after.primaryStoryline.append(clip);
        // The clip was appended at the end of the list, so sorting puts it at its place in time.
        StorylineStructureEdits::sortByStart(after.primaryStoryline);
    }
    executeSnapshot(QStringLiteral("Insert ") + quoted(asset->name), timeline, after);
    // The new clip is selected after the snapshot has put it on the timeline, so the selection
    // names a clip that exists.
    selectOnly(clip.id);
    success(quoted(asset->name) + QStringLiteral(" inserted at playhead with ripple."));
    AssetCacheLoad::start(m_session, *asset);
}

void TimelineEditActions::appendBrowserAssetToTimeline(bool overwrite, std::optional<qint64> srcIn,
                                                       std::optional<qint64> srcOut)
{
    const auto asset = browserAssetOrBlock();
    if (!asset)
        return;
    EditorStore& store = m_session.store();
    const Timeline timeline = *store.currentTimeline();
    // Without an out mark the asset's full length is used, measured in timeline frames. With
    // marks, 40 to 100 gives 60 frames, and marks that are equal or reversed give a clip of one
    // frame.
    const qint64 out = srcOut.value_or(assetDuration(*asset, timeline.frameRate, 30));
    const qint64 in = srcIn.value_or(0);
    const qint64 duration = std::max<qint64>(frames::minus(out, in), 1);
    const DestinationLanes lanes = m_session.windowState().destinationLanes;
    qint64 layer = 0;
    if (isAudio(*asset)) {
        // Audio needs one of its two lanes enabled and prefers the first, which is layer -1; the
        // second is layer -2. The lanes are checked before a clip is built, so a refusal leaves
        // the timeline and the selection as they were.
        if (!lanes.audio1 && !lanes.audio2) {
            blocked(QStringLiteral("Audio destination lane (A1/A2) is disabled. Enable A1 or A2 first."));
            return;
        }
        layer = lanes.audio1 ? -1 : -2;
    } else if (!lanes.video) {
        blocked(QStringLiteral("Video destination lane (V1) is disabled. Enable V1 first."));
        return;
    }
    // The flag decides the position: the playhead when overwriting, the end of the timeline when
    // appending.
    const qint64 start = overwrite ? store.playheadFrame() : TimelineEngine::timelineDurationFrames(timeline);
    Clip clip = assetClip(*asset, start, duration);
    // These replace the range from 0 that assetClip set, so that a marked part of the source is
    // used and not its beginning.
    clip.sourceInFrame = in;
    clip.sourceOutFrame = out;
    clip.layerIndex = layer;
    clip.editDetails().semanticRole = isAudio(*asset) ? QStringLiteral("music") : QStringLiteral("video");
    store.execute(std::make_shared<const AddClipCommand>(timeline, clip, !isAudio(*asset)));
    selectOnly(clip.id);
    success(quoted(asset->name) + QLatin1Char(' ')
            + (overwrite ? QStringLiteral("overwritten at playhead") : QStringLiteral("appended to timeline"))
            + QLatin1Char('.'));
    AssetCacheLoad::start(m_session, *asset);
}

void TimelineEditActions::connectBrowserAssetToStoryline()
{
    const auto asset = browserAssetOrBlock();
    if (!asset)
        return;
    EditorStore& store = m_session.store();
    const Timeline timeline = *store.currentTimeline();
    const qint64 p = store.playheadFrame();
    // An asset without a length gets 10 seconds here, while inserting and appending give it 30.
    Clip clip = assetClip(*asset, p, assetDuration(*asset, timeline.frameRate, 10));
    clip.layerIndex = isAudio(*asset) ? -1 : 1;
    clip.connectionFrame = p;
    clip.editDetails().semanticRole = isAudio(*asset) ? QStringLiteral("sfx") : QStringLiteral("broll");
    for (const Clip& parent : timeline.primaryStoryline) {
        // The parent is the storyline clip under the playhead, with its end not included. For
        // neighbours covering 0 to 100 and 100 to 200, a playhead at 100 picks the second. When no
        // clip lies there, no parent is set.
        if (parent.timelineStartFrame <= p && p < frames::endOf(parent)) {
            clip.parentClipId = parent.id;
            break;
        }
    }
    Timeline after = timeline;
    after.connectedClips.append(clip);
    executeSnapshot(QStringLiteral("Connect ") + quoted(asset->name), timeline, after);
    selectOnly(clip.id);
    success(quoted(asset->name) + QStringLiteral(" connected to primary storyline."));
    AssetCacheLoad::start(m_session, *asset);
}

// Adds an asset given by id, or the one selected in the browser when no id is given or the id
// matches none. Unlike the methods above, it does not need a timeline beforehand, because it asks
// for a project and timeline itself.
void TimelineEditActions::addSelectedAssetToTimeline(const std::optional<QString>& assetID)
{
    std::optional<MediaAsset> asset;
    if (assetID) {
        // The id becomes the browser selection before it is looked up, so the fallback below reads
        // the updated selection.
        m_session.updateWindowState([&](EditorWindowState& w) { w.selectedBrowserAssetID = *assetID; });
        if (const auto& project = m_session.store().project())
            for (const MediaAsset& a : project->mediaAssets)
                if (a.id == *assetID) {
                    asset = a;
                    break;
                }
    }
    if (!asset)
        asset = SessionReadouts::selectedBrowserAsset(m_session);
    if (!asset) {
        blocked(QStringLiteral("Select imported media first."));
        return;
    }
    // This has to come before the timeline is read. The check after it is still needed, in case
    // there is no timeline even then.
    ensureProjectAndTimeline(m_session);
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline) {
        blocked(QStringLiteral("Open a timeline first."));
        return;
    }
    const qint64 p = store.playheadFrame();
    const bool audio = isAudio(*asset);
    // No fallback length here: an asset without one gives a one-frame clip.
    const qint64 duration =
        asset->durationFrames > 0 ? std::max<qint64>(assetDuration(*asset, timeline->frameRate, 0), 1) : 1;
    // Audio starts at the playhead, while other media goes behind everything on the timeline. With
    // 300 frames on the timeline, a playhead at 120 gives a start of 300 and a playhead at 500
    // gives 500.
    const qint64 start = audio ? p : std::max(p, TimelineEngine::timelineDurationFrames(*timeline));
    Clip clip = assetClip(*asset, start, duration);
    clip.type = audio ? NLEClipType::audio : NLEClipType::video;
    clip.layerIndex = audio ? -1 : 0;
    clip.editDetails().semanticRole = audio ? QStringLiteral("music") : QStringLiteral("video");
    // Audio is tied to the frame where it was added and marked as connected. Other media joins the
    // primary storyline and needs neither.
    if (audio) {
        clip.connectionFrame = p;
        clip.editDetails().relationshipType = ClipRelationshipType::connected;
    }
    store.execute(std::make_shared<const AddClipCommand>(*timeline, clip, !audio));
    selectOnly(clip.id);
    success(QStringLiteral("Added ") + asset->name + QStringLiteral(" to timeline."));
    AssetCacheLoad::start(m_session, *asset);
}

// ---- storyline structure

void TimelineEditActions::overwriteSelectionWithGap()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    // Ids that name no clip select nothing here.
    if (selectedOn(*timeline, store.selectedClipIDs()).isEmpty()) {
        blocked(QStringLiteral("Select clips to replace with a gap."));
        return;
    }
    // When the snapshot is not carried out, the selection is kept and no success is reported.
    if (!executeSnapshot(QStringLiteral("Overwrite with Gap"), *timeline,
                         StorylineStructureEdits::overwriteWithGap(*timeline, store.selectedClipIDs())))
        return;
    // The selected clips have given way to the gap, so their ids are not left selected.
    store.setSelectedClipIDs({});
    success(QStringLiteral("Selection replaced with gap."));
}

void TimelineEditActions::liftSelectedClipFromStoryline()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    if (store.selectedClipIDs().isEmpty()) {
        blocked(QStringLiteral("Select clips to lift from the storyline."));
        return;
    }
    QList<QString> lifted;
    // The edit returns the new timeline and writes the ids of the lifted clips into the list.
    // These can differ from the selected ids, so the new selection and the count in the message
    // use the list.
    const Timeline after = StorylineStructureEdits::liftFromStoryline(*timeline, store.selectedClipIDs(), &lifted);
    executeSnapshot(QStringLiteral("Lift from Storyline"), *timeline, after);
    store.setSelectedClipIDs(QSet<QString>(lifted.cbegin(), lifted.cend()));
    success(QStringLiteral("Lifted ") + EditStatusText::counted(lifted.size(), QStringLiteral("clip"))
            + QStringLiteral(" from storyline."));
}

void TimelineEditActions::closeAllGapsInTimeline()
{
    const auto timeline = m_session.store().currentTimeline();
    if (!timeline)
        return;
    const Timeline closed = StorylineStructureEdits::closeAllGaps(*timeline);
    // The result is worked out first and compared with the timeline, so a timeline without gaps
    // gets an explanation and no undo step.
    if (closed == *timeline) {
        m_session.showStatus(PanelApply::nothingChanged(QStringLiteral("the timeline has no gaps")),
                             WorkspaceActionTone::info);
        return;
    }
    executeSnapshot(QStringLiteral("Close All Gaps"), *timeline, closed);
    success(QStringLiteral("All gaps closed."));
}

void TimelineEditActions::promoteSelectedConnectedClip()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    // With several clips selected, the first selected connected clip, so a
    // storyline clip selected beside it does not block the promotion.
    const QString id = timeline ? firstSelectedIn(timeline->connectedClips, store.selectedClipIDs()) : QString();
    // The result is empty when there is no timeline, when no connected clip is selected or when
    // the edit refuses, so one test covers all three.
    const auto after =
        timeline && !id.isEmpty() ? StorylineStructureEdits::promoteConnectedClip(*timeline, id) : std::nullopt;
    if (!after) {
        blocked(QStringLiteral("Select a connected clip to promote."));
        return;
    }
    // The name is read from the timeline before the edit, where the clip is still in the connected
    // list. The index is valid because the id was taken from that same list.
    const QString name = timeline->connectedClips.at(indexOfClip(timeline->connectedClips, id)).name;
    executeSnapshot(QStringLiteral("Promote to Primary Storyline"), *timeline, *after);
    success(name + QStringLiteral(" moved to primary storyline."));
}

void TimelineEditActions::demoteSelectedPrimaryClip()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    // Likewise the first selected storyline clip.
    const QString id = timeline ? firstSelectedIn(timeline->primaryStoryline, store.selectedClipIDs()) : QString();
    const qsizetype at = timeline && !id.isEmpty() ? indexOfClip(timeline->primaryStoryline, id) : -1;
    if (at < 0) {
        blocked(QStringLiteral("Select a primary-storyline clip to demote."));
        return;
    }
    // The name is copied before the command runs, because the message afterwards still needs it.
    const QString name = timeline->primaryStoryline.at(at).name;
    store.execute(std::make_shared<const DemoteClipFromStorylineCommand>(*timeline, id));
    success(name + QStringLiteral(" moved to connected storyline."));
}

// Selects clips from both lists that start at or after the playhead. A clip that began earlier is
// left out even if it is still running there.
void TimelineEditActions::selectClipsToEndOfStoryline()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    QSet<QString> ids;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (clip.timelineStartFrame >= store.playheadFrame())
                ids.insert(clip.id);
    // The count is taken before the set is moved into the store, because a moved-from set can no
    // longer be relied on for its size.
    const qsizetype count = ids.size();
    store.setSelectedClipIDs(std::move(ids));
    success(QStringLiteral("Selected ") + EditStatusText::counted(count, QStringLiteral("clip"))
            + QStringLiteral(" to end."));
}

void TimelineEditActions::selectClipsBeforePlayhead()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    QSet<QString> ids;
    // The end of a clip is the frame after its last one, so a clip covering 50 to 100 counts as
    // before a playhead at 100. A clip that the playhead cuts through is selected neither here nor
    // by selectClipsToEndOfStoryline.
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (frames::endOf(clip) <= store.playheadFrame())
                ids.insert(clip.id);
    const qsizetype count = ids.size();
    store.setSelectedClipIDs(std::move(ids));
    success(QStringLiteral("Selected ") + EditStatusText::counted(count, QStringLiteral("clip"))
            + QStringLiteral(" before playhead."));
}

namespace {

// The clips whose audio expands or collapses: the selection, else every video clip.
QSet<QString> audioExpansionTargets(const QSet<QString>& selection, const Timeline& timeline)
{
    // A selection is used as it is, without checking the type of its clips. The limit to video
    // clips applies when nothing is selected.
    if (!selection.isEmpty())
        return selection;
    QSet<QString> targets;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (ClipKind::isVideo(clip.type))
                targets.insert(clip.id);
    return targets;
}

} // namespace

void TimelineEditActions::expandAudioClips()
{
    const auto timeline = m_session.store().currentTimeline();
    if (!timeline)
        return;
    const QSet<QString> targets = audioExpansionTargets(m_session.store().selectedClipIDs(), *timeline);
    // This holds when all targets are expanded already. It also holds for an empty set of targets,
    // so a timeline without video clips and without a selection ends here.
    if (m_expandedAudioClipIDs.contains(targets)) {
        m_session.showStatus(PanelApply::nothingChanged(QStringLiteral("the audio is already expanded")),
                             WorkspaceActionTone::info);
        return;
    }
    // Which clips are expanded is kept in this object and not in the timeline, so no undo step is
    // recorded and the signal is what tells listeners about the change.
    m_expandedAudioClipIDs.unite(targets);
    Q_EMIT expandedAudioClipIDsChanged();
    success(QStringLiteral("Audio expanded for ") + EditStatusText::counted(targets.size(), QStringLiteral("clip"))
            + QLatin1Char('.'));
}

void TimelineEditActions::collapseAudioClips()
{
    const auto timeline = m_session.store().currentTimeline();
    if (!timeline)
        return;
    const QSet<QString> targets = audioExpansionTargets(m_session.store().selectedClipIDs(), *timeline);
    // One expanded target is enough to go on, whereas expanding stops just when all of them are
    // expanded. Targets that are not expanded are not affected by the subtraction.
    if (!m_expandedAudioClipIDs.intersects(targets)) {
        m_session.showStatus(PanelApply::nothingChanged(QStringLiteral("no selected clip's audio is expanded")),
                             WorkspaceActionTone::info);
        return;
    }
    m_expandedAudioClipIDs.subtract(targets);
    Q_EMIT expandedAudioClipIDsChanged();
    success(QStringLiteral("Audio collapsed."));
}

void TimelineEditActions::soloSelectedClip()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    // Ids that name no clip are ignored: a stale selection would otherwise
    // count as "nothing soloed yet" and switch every clip off.
    const QSet<QString> selected = selectedOn(*timeline, store.selectedClipIDs());
    if (selected.isEmpty()) {
        blocked(QStringLiteral("Select a clip to solo."));
        return;
    }
    // The command is a switch: if the selection is already soloed, the same call removes the solo.
    // This is decided once, before the loop changes any clip.
    const bool unsolo = StorylineStructureEdits::isSoloed(*timeline, selected);
    // Every clip is switched by its own command, and the transaction joins them into one undo
    // step.
    store.beginTransaction();
    // The list of changes is worked out once from the timeline at the start, while each command is
    // built on the current timeline, which includes the changes made so far.
    for (const auto& [id, disabled] : StorylineStructureEdits::soloChanges(*timeline, selected, unsolo))
        if (const auto current = store.currentTimeline())
            store.execute(std::make_shared<const UpdateClipEnabledCommand>(*current, id, disabled));
    store.commitTransaction(unsolo ? QStringLiteral("Unsolo") : QStringLiteral("Solo"), false);
    success(unsolo ? QStringLiteral("Solo removed.") : QStringLiteral("Clip soloed."));
}

// ---- In/Out range

void TimelineEditActions::deleteIORange()
{
    runIORange(0);
}

void TimelineEditActions::liftIORange()
{
    runIORange(1);
}

void TimelineEditActions::extractIORange()
{
    runIORange(2);
}

// Shared body of the three range commands: 0 deletes, 1 lifts and any other value extracts. All of
// them need both marks, record one snapshot, then clear the marks and the selection.
void TimelineEditActions::runIORange(int which)
{
    const auto in = m_session.store().inPoint();
    const auto out = m_session.store().outPoint();
    // An In point equal to the Out point spans no frames and is refused like a missing mark, so
    // the edits below always get a range of at least one frame.
    if (!in || !out || *in >= *out) {
        blocked(QStringLiteral("Set an In point (I) and Out point (O) first."));
        return;
    }
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    Timeline after = *timeline;
    QString name;
    QString status;
    // The length is Out minus In, so marks at 48 and 120 on a 24 fps timeline are 72 frames, or
    // 3.0 seconds. It is worked out here because the marks are cleared before the message appears.
    const QString seconds = EditStatusText::secondsOneDecimal(*out - *in, timeline->frameRate);
    switch (which) {
    case 0:
        // Deleting treats the two clip lists separately, with the same range for each.
        after.primaryStoryline = IORangeEdits::deleteStep(timeline->primaryStoryline, *in, *out);
        after.connectedClips = IORangeEdits::deleteStep(timeline->connectedClips, *in, *out);
        name = QStringLiteral("Delete Range");
        status = QStringLiteral("Deleted ") + seconds + QStringLiteral("s range.");
        break;
    case 1:
        // The flag is true for the primary storyline and false for the connected clips, so the two
        // lists can be handled differently by the same step.
        after.primaryStoryline = IORangeEdits::liftStep(timeline->primaryStoryline, true, *in, *out);
        after.connectedClips = IORangeEdits::liftStep(timeline->connectedClips, false, *in, *out);
        name = QStringLiteral("Lift from Range");
        status = QStringLiteral("Lifted ") + seconds + QStringLiteral("s range to gap.");
        break;
    default:
        // Extracting works on the whole timeline in one call, not list by list as the other two
        // do.
        after = IORangeEdits::extractRange(*timeline, *in, *out);
        name = QStringLiteral("Extract Range");
        status = QStringLiteral("Extracted ") + seconds + QStringLiteral("s range.");
        break;
    }
    executeSnapshot(name, *timeline, after);
    // The marks and the selection refer to the timeline as it was before the edit, so they are
    // dropped once the snapshot has been made.
    store.clearInPoint();
    store.clearOutPoint();
    store.setSelectedClipIDs({});
    success(status);
}

} // namespace oryn
