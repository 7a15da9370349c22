/*
 * Turns a music clip or a tempo into beat frames on the timeline, and slides storyline clips and
 * adds markers to match such a list. Beats found in a music file arrive through a future, while a
 * tempo grid is computed at once; both give plain frame lists, the shape the sync takes. The sync
 * reads one snapshot, works out slides and markers on copies, and changes the store at the end
 * inside one nested transaction. Slides that touch just three neighbours take a short path, and
 * the rest go through TimelineEngine. The silence scan changes nothing.
 */
#include "AI/Agent/AITimelineAgent.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/Audio/ORYNBeatDetector.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Uuid.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

// The agent's services that other features call directly: beats, the beat grid,
// silence candidates, the filler words and beat sync.

namespace oryn {
namespace {

Q_LOGGING_CATEGORY(lcAgent, "oryn.agent")

using namespace AgentTimelineQuery;

/// More beats than this are no music a timeline holds (a beat a frame for hours).
constexpr qsizetype kMaxBeats = 1'000'000;

/// TimelineEngine::slideClip on a packed storyline, where it changes only the clip
/// at `index` and its two neighbours and the packing after it moves nothing. False
/// where the slide would squeeze the next clip below a frame: the engine decides
/// those.
bool slideInPlace(ClipList& storyline, qsizetype index, qint64 toFrame)
{
    if (index <= 0 || index + 1 >= storyline.size())
        return true; // the engine leaves the ends where they are
    // Taken as copies, because the same three entries are overwritten below while their old values
    // are still being read.
    const Clip previous = storyline.at(index - 1);
    const Clip current = storyline.at(index);
    const Clip next = storyline.at(index + 1);
    const qint64 nextEnd = frames::plus(next.timelineStartFrame, next.durationFrames);
    // The previous clip keeps at least one frame and so does the next, whose end stays fixed. With
    // clips at 0–30, 30–50 and 50–100, the middle one may start anywhere from 1 to 79.
    const qint64 lowest = frames::plus(previous.timelineStartFrame, 1);
    const qint64 highest = frames::minus(frames::minus(nextEnd, current.durationFrames), 1);
    if (highest < lowest)
        return false;
    const qint64 newStart = std::clamp(std::max<qint64>(toFrame, 0), lowest, highest);
    if (newStart == current.timelineStartFrame)
        return true;
    // The previous clip gains or loses frames at its tail, the current one keeps its length and
    // source range, and the next one gives or takes at its head. Sliding the middle clip of 0–30,
    // 30–50, 50–100 to 40 gives 0–40, 40–60 and 60–100, so no gap opens and later clips stay put.
    Clip& newPrevious = storyline[index - 1];
    newPrevious.durationFrames = newStart - previous.timelineStartFrame;
    newPrevious.sourceOutFrame = frames::plus(previous.sourceInFrame, newPrevious.durationFrames);
    Clip& newCurrent = storyline[index];
    newCurrent.timelineStartFrame = newStart;
    newCurrent.sourceOutFrame = frames::plus(current.sourceInFrame, current.durationFrames);
    Clip& newNext = storyline[index + 1];
    newNext.timelineStartFrame = frames::plus(newStart, current.durationFrames);
    newNext.durationFrames = nextEnd - newNext.timelineStartFrame;
    newNext.sourceInFrame = frames::notNegative(frames::minus(next.sourceOutFrame, newNext.durationFrames));
    return true;
}

} // namespace

const QSet<QString>& AITimelineAgent::fillerWords()
{
    // Built once, on the first call, and the returned reference stays valid afterwards. The
    // entries are lower case and some are two words, so a lookup needs lower-cased text and has to
    // try word pairs too.
    static const QSet<QString> words{
        QStringLiteral("um"),       QStringLiteral("uh"),        QStringLiteral("like"),
        QStringLiteral("you know"), QStringLiteral("basically"), QStringLiteral("literally"),
        QStringLiteral("actually"), QStringLiteral("so"),        QStringLiteral("right"),
        QStringLiteral("okay"),     QStringLiteral("well"),      QStringLiteral("just"),
        QStringLiteral("kind of"),  QStringLiteral("sort of"),   QStringLiteral("i mean"),
    };
    return words;
}

QFuture<QList<qint64>> AITimelineAgent::detectBeats(const QString& musicClipID)
{
    // With no store the caller still gets a finished future holding an empty list, so it can wait
    // on the result in the same way.
    if (!m_store)
        return QtFuture::makeReadyFuture(QList<qint64>{});
    return detectBeatsOn(*m_store, m_jobs ? *m_jobs : JobRegistry::media(), musicClipID);
}

QFuture<QList<qint64>> AITimelineAgent::detectBeatsOn(EditorStore& on, JobRegistry& jobs, const QString& musicClipID)
{
    const auto none = [] { return QtFuture::makeReadyFuture(QList<qint64>{}); };
    EditorStore* store = &on;
    if (!store->project())
        return none();
    const auto timeline = store->currentTimeline();
    if (!timeline)
        return none();
    const Clip* clip = findClip(*timeline, musicClipID);
    if (!clip)
        return none();
    const auto asset = assetOf(*store, *clip);
    if (!asset || !QFileInfo(asset->filePath).isFile())
        return none();
    // Plain numbers are copied out here because the continuation may run after this function has
    // returned and its local timeline is gone. An out point before the in point is raised to it,
    // which makes the range empty.
    const qint64 start = clip->timelineStartFrame;
    const qint64 in = clip->sourceInFrame;
    const qint64 out = std::max(clip->sourceOutFrame, clip->sourceInFrame);
    // The detector counts from the file's start; callers place beats on the timeline.
    return FutureThen::after(ORYNBeatDetector::detectAsync(jobs, asset->filePath, fps(*timeline)).future(),
                             [start, in, out](const BeatDetectionResult& found) {
                                 QList<qint64> beats;
                                 // Beats outside the used part of the file are dropped, the out
                                 // point included. For a clip at frame 100 that uses source frames
                                 // 20 to 80, a beat at 50 lands on 130 and one at 80 is left out.
                                 for (const qint64 frame : found.beatFrames)
                                     if (frame >= in && frame < out)
                                         beats.append(frames::plus(start, frame - in));
                                 return beats;
                             });
}

QList<qint64> AITimelineAgent::detectBeats(const QString&, double bpm) const
{
    const auto timeline = m_store ? m_store->currentTimeline() : std::nullopt;
    const qint64 perSecond = timeline ? qint64(fps(*timeline)) : 30;
    // With no timeline the grid covers 1800 frames at 30 a second. The length is cut to whole
    // seconds, with one second as the least.
    const qint64 length = timeline ? std::max<qint64>(timeline->durationFrames, 0) : 1800;
    const qint64 seconds = std::max<qint64>(1, length / std::max<qint64>(perSecond, 1));
    const qint64 end = frames::plus(0, perSecond * seconds);
    const double tempo = std::isfinite(bpm) && bpm > 0 ? bpm : 120.0;
    const double rawStep = double(perSecond) * 60.0 / tempo;
    // The comparison is made in floating point before the cast, since a tiny tempo gives a step
    // too large for qint64. Such a step becomes the grid's full length and leaves a single beat at
    // 0. At 30 frames a second and 120 beats a minute the step is 15.
    const qint64 step = rawStep >= double(end) ? end : std::max<qint64>(1, qint64(rawStep));
    QList<qint64> grid;
    // Checked before memory is reserved; a grid that is too dense comes back empty.
    if (end / step > kMaxBeats)
        return grid;
    grid.reserve(end / step + 1);
    for (qint64 frame = 0; frame < end; frame += step)
        grid.append(frame);
    return grid;
}

QList<SilenceDetectionResult> AITimelineAgent::scanForSilences(qint64 minDurationFrames) const
{
    QList<SilenceDetectionResult> found;
    const auto timeline = m_store ? m_store->currentTimeline() : std::nullopt;
    if (!timeline)
        return found;
    // A frame rate that is not finite or lies below 1 is reported as 1, so a candidate's rate can
    // serve as a divisor.
    const double rate = std::isfinite(timeline->frameRate) ? std::max(timeline->frameRate, 1.0) : 1.0;
    for (const Clip& clip : timeline->primaryStoryline) {
        // Gaps and clips with the silence role are listed whatever their length.
        const bool silent = clip.details().semanticRole == QStringLiteral("silence") || ClipKind::isGap(clip.type)
            || (ClipKind::isAudio(clip.type) && clip.durationFrames < minDurationFrames);
        if (!silent)
            continue;
        SilenceDetectionResult candidate;
        candidate.id = newUuidString();
        candidate.clipID = clip.id;
        candidate.startFrame = clip.timelineStartFrame;
        candidate.durationFrames = clip.durationFrames;
        candidate.approved = true;
        candidate.frameRate = rate;
        found.append(candidate);
    }
    return found;
}

void AITimelineAgent::applyBeatSync(const QString&, const QList<qint64>& beatFrames)
{
    if (m_store)
        applyBeatSyncOn(*m_store, beatFrames);
}

void AITimelineAgent::applyBeatSyncOn(EditorStore& on, const QList<qint64>& beatFrames)
{
    EditorStore* store = &on;
    const auto snapshot = store->currentTimeline();
    if (!snapshot)
        return;
    if (beatFrames.size() > kMaxBeats) {
        qCWarning(lcAgent) << "beat sync refused" << beatFrames.size() << "beats";
        return;
    }
    // Beats before the timeline's start or past its end place nothing.
    const qint64 length = TimelineEngine::timelineDurationFrames(*snapshot);
    // `beats` keeps the caller's order and repeats, for the markers. `firstIndex` holds each frame
    // once with its place in `beats`, which settles ties between equally near beats.
    QList<qint64> beats;
    QHash<qint64, qsizetype> firstIndex;
    for (const qint64 beat : beatFrames) {
        if (beat < 0 || beat > length)
            continue;
        if (!firstIndex.contains(beat))
            firstIndex.insert(beat, beats.size());
        beats.append(beat);
    }
    // Hash keys come in no set order, and the binary search below needs them ascending.
    QList<qint64> sorted(firstIndex.keyBegin(), firstIndex.keyEnd());
    std::sort(sorted.begin(), sorted.end());
    // The nearest beat; of two equally near, the one listed first.
    const auto nearest = [&](qint64 start) {
        // Needs a non-empty list, which the check before the loop ensures. With beats 10 and 20, a
        // start of 14 goes to 10, and a start of 15 goes to whichever was listed first.
        const auto above = std::lower_bound(sorted.cbegin(), sorted.cend(), start);
        if (above == sorted.cend())
            return sorted.last();
        if (above == sorted.cbegin())
            return *above;
        const qint64 high = *above;
        const qint64 low = *(above - 1);
        if (start - low != high - start)
            return start - low < high - start ? low : high;
        return firstIndex.value(low) < firstIndex.value(high) ? low : high;
    };

    Timeline working = *snapshot;
    if (!sorted.isEmpty()) {
        bool packed = TimelineEngine::packedFromZero(working.primaryStoryline);
        for (qsizetype k = 0; k < snapshot->primaryStoryline.size(); ++k) {
            // Starts are read from the snapshot, not from the list being changed, so an earlier
            // slide does not alter which beat a later clip is drawn to. A clip at frame 0 stays
            // there.
            const qint64 start = snapshot->primaryStoryline.at(k).timelineStartFrame;
            if (start < 1)
                continue;
            const qint64 target = nearest(start);
            if (target == start)
                continue;
            // A packed storyline has one clip per start, at the same place in both lists.
            if (packed && slideInPlace(working.primaryStoryline, k, target))
                continue;
            // The search cannot fail, because clip `k` itself has this start. Where several clips
            // share it, the first one is slid.
            const auto first = std::find_if(snapshot->primaryStoryline.cbegin(), snapshot->primaryStoryline.cend(),
                                            [&](const Clip& c) { return c.timelineStartFrame == start; });
            working = TimelineEngine::slideClip(first->id, target, working);
            // After an engine slide the list may no longer be packed or in the snapshot's order,
            // so the short path stays closed for the remaining clips.
            packed = false;
        }
        working.durationFrames = TimelineEngine::timelineDurationFrames(working);
    }
    // Frames that already hold a marker get no second one, so running the sync again with the same
    // beats adds no markers.
    QSet<qint64> marked;
    for (const Marker& marker : std::as_const(working.markers))
        marked.insert(marker.frame);
    Timeline withMarkers = working;
    bool added = false;
    for (const qint64 beat : std::as_const(beats)) {
        if (marked.contains(beat))
            continue;
        Marker marker;
        marker.id = newUuidString();
        marker.frame = beat;
        marker.name = QStringLiteral("Music");
        marker.color = QStringLiteral("purple");
        withMarkers.markers.append(marker);
        added = true;
    }
    if (added)
        std::stable_sort(withMarkers.markers.begin(), withMarkers.markers.end(),
                         [](const Marker& a, const Marker& b) { return a.frame < b.frame; });

    // One step for the whole sync: named after the slides' transaction, and none when nothing changed.
    store->beginNestedTransaction();
    store->beginTransaction();
    // The two commands form a chain: the slides lead from the snapshot to `working`, and the
    // markers from `working` to `withMarkers`. The slides must therefore run first.
    if (!(working == *snapshot))
        store->execute(
            std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Slide Clip"), *snapshot, working, false));
    store->commitTransaction(QStringLiteral("Sync to Beat"), false);
    if (added)
        store->execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Beat Markers"), working,
                                                                       withMarkers, true));
    store->commitNestedTransaction(QStringLiteral("Sync to Beat"));
}

} // namespace oryn
