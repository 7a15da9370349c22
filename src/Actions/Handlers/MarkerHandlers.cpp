/*
 * Turns times in seconds into timeline markers or a playhead position. The two marker writers
 * share one pattern: copy the current timeline, append markers to the copy, and commit both states
 * as one snapshot only after every time has converted. An early return therefore leaves the
 * timeline untouched and adds no undo step. positions() supplies the beat times for both applying
 * and previewing, which keeps their choice of beats the same. The playhead jump changes no
 * timeline and only seeks the store.
 */
#include "Actions/Handlers/MarkerHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Models/Audio/BeatSyncResult.h"
#include "Core/Models/Export/LegacyAutoChapter.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

using EffectWriterShared::say;

Marker marker(qint64 frame, const QString& name, const QString& color, const QString& note)
{
    Marker m;
    m.id = newUuidString();
    m.frame = frame;
    m.name = name;
    m.color = color;
    m.note = note;
    return m;
}

/// The first clip that plays the asset, storyline first.
const Clip* firstClipOf(const Timeline& timeline, const QString& assetID)
{
    // The returned pointer leads into the timeline passed in and is valid only while that timeline
    // lives unchanged. applyBeatSync() searches `before` and appends only to `after`, so its
    // pointer holds through the loop.
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (clip.assetId == assetID)
                return &clip;
        }
    }
    return nullptr;
}

/// What a strategy marks, for a message.
QString beatWord(BeatSyncStrategy strategy)
{
    switch (strategy) {
    case BeatSyncStrategy::downbeatsOnly: return QStringLiteral("downbeats");
    case BeatSyncStrategy::energyPeaks: return QStringLiteral("energy peaks");
    default: return QStringLiteral("beats");
    }
}

} // namespace

void MarkerHandlers::insertChapters(const PanelApplyContext& context, const QList<LegacyAutoChapter>& chapters)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    // Markers gather in this copy, so a bad chapter halfway through the list drops the earlier
    // ones with it.
    Timeline after = *before;
    for (const LegacyAutoChapter& chapter : chapters) {
        const std::optional<qint64> frame = frames::fromSeconds(chapter.startSeconds, before->frameRate);
        if (!frame) {
            say(context,
                QStringLiteral("The chapter '") + chapter.title + QStringLiteral("' has no usable start time."),
                WorkspaceActionTone::blocked);
            return;
        }
        after.markers.append(marker(*frame, chapter.title, QStringLiteral("blue"), chapter.title));
    }
    // An empty list passes the loop without appending anything and stops here, before an undo step
    // named for 0 chapters could be made.
    if (chapters.isEmpty()) {
        say(context, PanelApply::nothingChanged(QStringLiteral("the list holds no chapters")),
            WorkspaceActionTone::info);
        return;
    }
    const QString n = QString::number(chapters.size());
    PanelApply::commitSnapshot(context, QStringLiteral("Insert ") + n + QStringLiteral(" Chapters"), *before, after,
                               true);
    say(context, n + QStringLiteral(" chapter markers inserted."), WorkspaceActionTone::success);
    PanelApply::close(context, QStringLiteral("showAutoChapterPanel"));
}

QList<double> MarkerHandlers::positions(const BeatSyncResult& result, BeatSyncStrategy strategy)
{
    switch (strategy) {
    case BeatSyncStrategy::downbeatsOnly: return result.downbeatPositions;
    case BeatSyncStrategy::energyPeaks: return result.energyPeaks;
    case BeatSyncStrategy::everyHalfBeat: {
        QList<double> halves;
        // N beats give 2N − 1 entries, since the last beat has no successor to form a midpoint
        // with: beats at 1.0, 2.0 and 3.0 give 1.0, 1.5, 2.0, 2.5 and 3.0. An empty list stays
        // empty.
        halves.reserve(result.beatPositions.size() * 2);
        for (qsizetype i = 0; i < result.beatPositions.size(); ++i) {
            halves.append(result.beatPositions.at(i));
            if (i + 1 < result.beatPositions.size())
                halves.append((result.beatPositions.at(i) + result.beatPositions.at(i + 1)) / 2);
        }
        return halves;
    }
    case BeatSyncStrategy::everyBeat:
    case BeatSyncStrategy::mixed: return result.beatPositions;
    }
    return result.beatPositions;
}

void MarkerHandlers::applyBeatSync(const PanelApplyContext& context, const BeatSyncResult& result,
                                   BeatSyncStrategy strategy, qint64 nudgeFrames,
                                   const std::optional<QString>& analysedAssetID)
{
    const std::optional<Timeline> before = context.store.currentTimeline();
    if (!before)
        return;
    const double rate = before->frameRate;
    // Null both without an asset id and when no clip plays the asset; the loop then takes file
    // frames as timeline frames.
    const Clip* playing = analysedAssetID ? firstClipOf(*before, *analysedAssetID) : nullptr;
    const QString label = rawValue(strategy);

    Timeline after = *before;
    qsizetype n = 0;
    for (const double seconds : positions(result, strategy)) {
        // File times are counted at the timeline's rate, which makes them comparable with the
        // clip's source in point and duration below.
        const std::optional<qint64> fileFrame = frames::fromSeconds(seconds, rate);
        if (!fileFrame) {
            say(context, QStringLiteral("The beat analysis holds a time that is not usable."),
                WorkspaceActionTone::blocked);
            return;
        }
        qint64 frame = *fileFrame;
        if (playing) {
            // The clip shows file frames [source in, source in + duration) from its start.
            if (frame < playing->sourceInFrame
                || frame >= frames::plus(playing->sourceInFrame, playing->durationFrames))
                continue;
            // The offset into the clip's source range is added to the clip's start. With source in
            // 100, duration 50 and start 300, a beat at file frame 120 lands on timeline frame
            // 320, while one at 150 is already past the range and skipped.
            frame = frames::plus(playing->timelineStartFrame, frames::minus(frame, playing->sourceInFrame));
        }
        // The nudge comes after the range test, so it never decides which beats count but can
        // carry a marker past the clip's edge. A beat at frame 2 nudged by −5 is held at 0.
        after.markers.append(marker(frames::notNegative(frames::plus(frame, nudgeFrames)), QStringLiteral("Beat"),
                                    QStringLiteral("orange"), label));
        ++n;
    }
    // Reached with an empty result as well as when every beat fell outside the clip.
    if (n == 0) {
        say(context,
            PanelApply::nothingChanged(QStringLiteral("the analysis holds no ") + beatWord(strategy)
                                       + QStringLiteral(" inside the clip")),
            WorkspaceActionTone::info);
        return;
    }
    const QString count = QString::number(n);
    PanelApply::commitSnapshot(context, QStringLiteral("AI Beat Sync (") + count + QStringLiteral(" beats)"), *before,
                               after, true);
    say(context, QStringLiteral("Beat sync: ") + count + QStringLiteral(" beats marked."),
        WorkspaceActionTone::success);
    PanelApply::close(context, QStringLiteral("showAIBeatSyncPanel"));
}

void MarkerHandlers::previewBeatSync(const PanelApplyContext& context, const BeatSyncResult& result,
                                     BeatSyncStrategy strategy)
{
    // The count is the length of the list from positions(), so 3 beats count as 5 with half beats.
    // No timeline is read or changed.
    say(context,
        QStringLiteral("Preview: ") + CountText::of(positions(result, strategy).size(), u"beat") + QStringLiteral(" (")
            + rawValue(strategy) + QStringLiteral(")."),
        WorkspaceActionTone::info);
}

void MarkerHandlers::jumpToResult(const PanelApplyContext& context, std::optional<double> timeSeconds)
{
    if (!timeSeconds)
        return;
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    // Without a timeline 30 fps stands in, and a lower rate than 1 counts as 1, so the conversion
    // never divides the time into zero or negative frames.
    const double rate = timeline ? std::max(timeline->frameRate, 1.0) : 30.0;
    // Both roundings go toward zero: 1.99 seconds at 30 fps is 59.7 frames and seeks to 59, the
    // frame on show at that time, not the next one.
    const std::optional<qint64> frame = frames::fromSeconds(
        *timeSeconds, rate, *timeSeconds < 0 ? frames::FrameRounding::up : frames::FrameRounding::down);
    if (!frame)
        return;
    context.store.seek(frames::notNegative(*frame));
}

} // namespace oryn
