// The timing and pacing operations of the in-house workflow.

#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseTimelineEdits.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn::InHouseOperations {

namespace {

using namespace InHouseTimelineEdits;
using Tone = WorkspaceActionTone;

// Close to zero but still positive: a 60-frame hold at this speed advances the source by 0.006 of
// a frame, so the picture stands still.
constexpr double kFrozenSpeed = 0.0001;
// A shot counts as low motion only when its level is strictly below this.
constexpr double kLowMotion = 0.25;
constexpr double kSpedUp = 1.5;
// Passed as an exclusive limit, so a cut moves by at most 7 frames.
constexpr qint64 kBeatSnapFrames = 8;

// Callers divide by this rate and multiply by it, so a zero, negative or non-finite frame rate is
// replaced by 30.
double rateOf(const Timeline& timeline)
{
    return std::isfinite(timeline.frameRate) && timeline.frameRate > 0 ? timeline.frameRate : 30.0;
}

// The end is exclusive: a clip at 100 with 50 frames covers 100 to 149, and frame 150 belongs to
// whatever follows.
bool covers(const Clip& clip, qint64 frame)
{
    return clip.timelineStartFrame <= frame && frame < clip.timelineStartFrame + clip.durationFrames;
}

/// Where the piece that starts at `frame` after the cut sits: list and index.
std::optional<std::pair<ClipList*, qsizetype>> pieceAt(Timeline& timeline, const Clip& cut, qint64 frame)
{
    // The piece is recognised by asset, start frame and type instead of by id, so the lookup does
    // not depend on which id the cut gives it. An empty result tells the caller that no piece
    // begins at that frame.
    for (ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        const ClipList& read = *list;
        for (qsizetype i = 0; i < read.size(); ++i)
            if (read.at(i).assetId == cut.assetId && read.at(i).timelineStartFrame == frame
                && read.at(i).type == cut.type)
                return std::make_pair(list, i);
    }
    return std::nullopt;
}

} // namespace

// The picture under the playhead holds for the hold length and the rest of the
// clip plays after it, as one step: the cut, the held piece and the remainder.
// Storyline clips after the playhead move later by the hold, with their markers.
void freezeFrame(InHouseWorkflowRouter& router, const AICommandText& text)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    const qint64 playhead = store.playheadFrame();
    const double fps = rateOf(*timeline);
    const InHouseCommandReadings::ReadFrames read = InHouseCommandReadings::holdFrames(text.command, fps);
    // A hold that was named but gave no frame count is refused here, so it does not fall through
    // to the default length below.
    if (read.named && !read.frames) {
        router.showStatus(QStringLiteral("That hold is longer than any timeline; nothing was frozen."), Tone::blocked);
        return;
    }
    // Without a named hold the default is two seconds, cut to whole frames: 60 at 30 fps, and 59
    // at 29.97.
    const qint64 hold = read.frames.value_or(qint64(fps * 2));
    if (hold < 1) {
        router.showStatus(QStringLiteral("A freeze frame needs a hold of at least one frame."), Tone::blocked);
        return;
    }
    // The storyline is searched before the connected clips, so when both have a video clip under
    // the playhead the storyline's clip is frozen.
    const Clip* source = nullptr;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& clip : *list)
            if (ClipKind::isVideo(clip.type) && covers(clip, playhead)) {
                source = &clip;
                break;
            }
        if (source)
            break;
    }
    if (!source) {
        router.showStatus(QStringLiteral("No video clip at playhead to freeze."), Tone::blocked);
        return;
    }
    // Copied because the clip's asset and type are still needed to find the piece in the new
    // timeline.
    const Clip cut = *source;
    // The cut is computed on a timeline value, not executed on the store, which lets the cut, the
    // hold and the shifts be recorded together as one step.
    Timeline after = BladeClipCommand(*timeline, {cut.id}, playhead).after();
    const auto piece = pieceAt(after, cut, playhead);
    if (!piece) {
        router.showStatus(QStringLiteral("The clip at the playhead could not be cut; nothing was frozen."),
                          Tone::blocked);
        return;
    }
    auto [list, index] = *piece;
    // The list pointer leads into the edited copy, so comparing addresses tells which of its two
    // lists holds the piece.
    const bool inStoryline = list == &after.primaryStoryline;
    // Copied before anything is shifted, so the held piece keeps the playhead as its start and the
    // source frame shown there. It needs its own id, as the remainder stays in the list beside it.
    Clip held = std::as_const(*list).at(index);
    held.id = newUuidString();
    held.durationFrames = hold;
    // One source frame is enough for the whole hold: a source in of 200 gives an out of 201,
    // however long the hold is.
    held.sourceOutFrame = held.sourceInFrame + 1;
    held.editDetails().speed = kFrozenSpeed;
    // Leftover speed keyframes would still describe a changing speed, so they go and the fixed
    // speed stands alone.
    held.editDetails().speedKeyframes.clear();
    // With the playhead at 100 and a hold of 60, the remainder moves from 100 to 160 and later
    // clips move by the same 60. This has to run before the insertion, or the held piece, which
    // also starts at 100, would be shifted with them.
    if (inStoryline) {
        for (qsizetype i = 0; i < after.primaryStoryline.size(); ++i)
            if (std::as_const(after.primaryStoryline).at(i).timelineStartFrame >= playhead)
                after.primaryStoryline[i].timelineStartFrame += hold;
        // The test is strict where the clip test is not: a marker exactly on the playhead stays
        // with the frozen picture, while one at 101 goes to 161.
        for (Marker& m : after.markers)
            if (m.frame > playhead)
                m.frame += hold;
    } else {
        (*list)[index].timelineStartFrame += hold;
    }
    // Inserting at the remainder's index puts the held piece directly in front of it. For a
    // connected clip only the remainder was moved; other clips and markers keep their frames.
    list->insert(index, held);
    record(store, QStringLiteral("Freeze Frame"), *timeline, after, false);
    router.showStatus(QStringLiteral("Freeze frame added — ") + QString::asprintf("%.1f", double(hold) / fps)
                          + QStringLiteral("s hold."),
                      Tone::success);
}

void speedUpLowMotion(InHouseWorkflowRouter& router, const AICommandText&)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    // Motion levels come from the project analysis, so without a graph there is nothing to judge
    // the clips by.
    const auto& graph = store.analysis().perceptionGraph();
    if (!graph) {
        router.showStatus(QStringLiteral("Run Analyze Project first for motion-aware variable speed."), Tone::blocked);
        return;
    }
    QList<Clip> candidates;
    // Candidates are storyline video clips that refer to an asset; connected clips are not
    // considered.
    for (const Clip& clip : timeline->primaryStoryline)
        if (ClipKind::isVideo(clip.type) && clip.assetId)
            candidates.append(clip);
    if (candidates.isEmpty()) {
        router.showStatus(QStringLiteral("No video clips found for variable speed."), Tone::blocked);
        return;
    }
    const double fps = std::max(1.0, rateOf(*timeline));
    // Ids are collected instead of pointers, because the clips are edited one after another and
    // the timeline changes between edits.
    QList<QString> chosen;
    // A clip's shot is the first that has begun by the clip's start and lasts to its middle.
    const ShotsOverlapping shots(graph->shots);
    for (const Clip& clip : candidates) {
        const qint64 middle = clip.timelineStartFrame + clip.durationFrames / 2;
        // A clip at 300 with 200 frames asks for a shot that spans 300 to 400. When no shot does,
        // the clip is not treated as slow and keeps its speed.
        const PerceptionShot* shot = shots.firstSpanning(clip.timelineStartFrame, middle);
        const bool slow = shot && shot->motionLevel < kLowMotion;
        // The length must exceed three seconds: at 30 fps a clip of 90 frames is left alone and
        // one of 91 qualifies.
        if (slow && double(clip.durationFrames) / fps > 3)
            chosen.append(clip.id);
    }
    if (chosen.isEmpty()) {
        router.showStatus(QStringLiteral("No low-motion clips found — all clips have good motion levels."),
                          Tone::blocked);
        return;
    }
    // The whole pass is one step.
    store.beginTransaction();
    // The command is built from the timeline and clip handed to the callback, not from the copy
    // read at the top of this function.
    AICommandGrammarSupport::editEachClip(store, chosen, [](const Timeline& t, const Clip& clip) {
        return std::make_shared<const SetClipSpeedCommand>(t, clip.id, kSpedUp, false);
    });
    store.commitTransaction(QStringLiteral("Speed Up Low-Motion Clips"), false);
    const qint64 n = chosen.size();
    router.showStatus(QStringLiteral("Speed-ramped %1 to 1.5×.").arg(CountText::of(n, u"low-motion clip")),
                      Tone::success);
}

void closeAllGaps(InHouseWorkflowRouter& router, const AICommandText&)
{
    // The store performs the edit itself and returns the number of gaps closed, so nothing is
    // recorded here.
    const qint64 closed = router.store().closeAllGaps();
    if (closed > 0)
        router.showStatus(QStringLiteral("Closed %1 in primary storyline.").arg(CountText::of(closed, u"gap")),
                          Tone::success);
    else
        router.showStatus(QStringLiteral("No gaps found in primary storyline."), Tone::blocked);
}

// The storyline is laid end to end, so a cut moves by sliding its clip: the clip
// keeps its length and source range, its neighbours give and take the frames.
void snapToBeats(InHouseWorkflowRouter& router, const AICommandText&)
{
    EditorStore& store = router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    QList<qint64> beats = store.beatMarkerFrames();
    // The slide finds its beat by binary search, which gives wrong neighbours on unsorted frames.
    std::sort(beats.begin(), beats.end());
    // A storyline made up only of gaps is treated like an empty one.
    const bool anyClip = std::any_of(timeline->primaryStoryline.cbegin(), timeline->primaryStoryline.cend(),
                                     [](const Clip& c) { return !ClipKind::isGap(c.type); });
    if (!anyClip || beats.isEmpty()) {
        router.showStatus(QStringLiteral("Need beat markers — run beat detection first."), Tone::blocked);
        return;
    }
    qint64 snapped = 0;
    // The result is a separate timeline, so it can be dropped without a trace when no cut moved.
    const Timeline after = snappedToBeats(*timeline, beats, kBeatSnapFrames, snapped);
    if (snapped == 0) {
        router.showStatus(QStringLiteral("Clips are already aligned to beats."), Tone::blocked);
        return;
    }
    record(store, QStringLiteral("Snap Cuts to Beats"), *timeline, after, true);
    router.showStatus(QStringLiteral("Snapped %1 to nearest beat.").arg(CountText::of(snapped, u"cut")), Tone::success);
}

} // namespace oryn::InHouseOperations
