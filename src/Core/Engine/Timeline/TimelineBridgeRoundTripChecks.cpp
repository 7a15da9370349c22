/*
 * Checks that edits survive a trip from legacy clip records to a command timeline and back. Each
 * check builds records, converts them with commandTimelineFromLegacy, runs real add or move
 * commands, converts the result with legacyFromCommandTimeline and looks for the edited clip by
 * its id. A legacy record has a lane but no timeline position, so starts are laid out from record
 * order on the way in, and record order follows from the starts on the way back. Media locations
 * and names do not fit in the timeline and are carried beside it in a metadata hash keyed by clip
 * id.
 */
#include "Core/Engine/Timeline/TimelineBridgeRoundTripChecks.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace oryn::TimelineBridgeRoundTripChecks {

namespace {

// Marks a record as a gap in both directions: clipFromRecord tests for it, and recordFromClip
// writes it back followed by the clip id.
const QString kGapPrefix = QStringLiteral("oryn://gap/");

// Seconds to frames: the rate is at least 1 (NaN counts as 1), negative or NaN
// seconds count as 0, halves round away from zero. Counts beyond the 64-bit range
// clamp to its end instead of overflowing.
qint64 framesFromSeconds(double seconds, double frameRate)
{
    // Written so that NaN fails the comparison and takes the fallback value, here and in the next
    // line.
    const double rate = frameRate >= 1 ? frameRate : 1;
    const double clampedSeconds = seconds >= 0 ? seconds : 0;
    return roundedInt64Clamped(clampedSeconds * rate);
}

// Source times become frames, while the timeline start comes from the caller. Gaps get no asset
// id.
Clip clipFromRecord(const LegacyClip& record, qint64 start, double frameRate)
{
    Clip clip;
    clip.id = uuidString(record.id);
    const bool gap = record.mediaFileURL.startsWith(kGapPrefix);
    clip.type = gap ? NLEClipType::gap : NLEClipType::video;
    if (!gap)
        clip.assetId = QStringLiteral("asset-") + clip.id;
    clip.name = record.mediaName;
    clip.timelineStartFrame = start;
    clip.sourceInFrame = framesFromSeconds(record.sourceStart, frameRate);
    // The source range is at least one frame long, even when the record's end is at or before its
    // start: 2 s to 2 s at 30 fps gives in 60, out 61 and a duration of 1.
    clip.sourceOutFrame = std::max(framesFromSeconds(record.sourceEnd, frameRate), frames::plus(clip.sourceInFrame, 1));
    clip.durationFrames = frames::atLeast(frames::minus(clip.sourceOutFrame, clip.sourceInFrame), 1);
    clip.layerIndex = static_cast<qint64>(record.lane);
    clip.editDetails().transform = Transform::identity();
    clip.editDetails().audio = AudioSettings::neutral();
    return clip;
}

// Takes the times from the clip and the lane from the caller, and whatever the clip does not carry
// from the metadata of its id, or from the fallback when that id is unknown.
LegacyClip recordFromClip(const Clip& clip, LegacyLane lane, double frameRate,
                          const QHash<QString, LegacyClip>& metadataByID, const LegacyClip& fallback)
{
    const LegacyClip& metadata = metadataByID.contains(clip.id) ? *metadataByID.constFind(clip.id) : fallback;
    LegacyClip record;
    // A clip id that is not a UUID takes the id of the record that supplied the metadata.
    record.id = parseUuid(clip.id).value_or(metadata.id);
    if (ClipKind::isGap(clip.type)) {
        // Rebuilt from the clip's own id rather than from metadata, so a gap created after the
        // records were made still reads as a gap.
        record.mediaFileURL = kGapPrefix + clip.id;
        record.mediaName = QStringLiteral("Gap");
    } else {
        record.mediaFileURL = metadata.mediaFileURL;
        record.mediaName = metadata.mediaName;
    }
    const bool validRate = frameRate > 0;
    // Negative frames count as 0. At 30 fps, in frame 60 becomes 2.0 s; the end is then held at
    // least one frame later, about 2.033 s.
    record.sourceStart = validRate ? static_cast<double>(std::max<qint64>(clip.sourceInFrame, 0)) / frameRate : 0;
    const double outSeconds = validRate ? static_cast<double>(std::max<qint64>(clip.sourceOutFrame, 0)) / frameRate : 0;
    record.sourceEnd = std::max(record.sourceStart + 1 / frameRate, outSeconds);
    record.lane = lane;
    record.transition = metadata.transition;
    return record;
}

// Takes the list by value, so the timeline keeps its own order. Clips with the same start are
// ordered by id, which makes the result independent of their order in the list.
QList<Clip> inStartOrder(QList<Clip> clips)
{
    std::stable_sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) {
        if (a.timelineStartFrame != b.timelineStartFrame)
            return a.timelineStartFrame < b.timelineStartFrame;
        return a.id < b.id;
    });
    return clips;
}

LegacyClip sampleRecord(const char* location, const char* name, double start, double end, LegacyLane lane)
{
    return LegacyClip{QUuid::createUuid(),   QString::fromUtf8(location), QString::fromUtf8(name), start, end, lane,
                      QStringLiteral("none")};
}

// When two records share an id, the later one replaces the earlier.
QHash<QString, LegacyClip> metadataOf(const QList<LegacyClip>& records)
{
    QHash<QString, LegacyClip> metadata;
    for (const LegacyClip& record : records)
        metadata.insert(uuidString(record.id), record);
    return metadata;
}

// The pointer leads into the given list, so that list has to outlive it.
const LegacyClip* firstWithId(const QList<LegacyClip>& records, const QUuid& id)
{
    const auto it = std::find_if(records.cbegin(), records.cend(), [&](const LegacyClip& r) { return r.id == id; });
    return it == records.cend() ? nullptr : &*it;
}

using Outcome = std::optional<QString>;

// An Outcome that holds text is a failure; an empty one means the check passed.
Outcome fail(const char* message)
{
    return QString::fromUtf8(message);
}

constexpr double kRate = 30.0;

// Moves a clip from the storyline to layer 1. The lane read back depends on which list holds the
// clip, not on its layer index, so finding lane2 shows that it really went to the connected clips.
Outcome checkLaneMoveRoundTripSelection()
{
    const LegacyClip a = sampleRecord("file:///clip-a.mov", "Clip A", 0, 2, LegacyLane::lane1);
    const LegacyClip b = sampleRecord("file:///clip-b.mov", "Clip B", 2, 4, LegacyLane::lane1);
    const LegacyClip c = sampleRecord("file:///clip-c.mov", "Clip C", 0, 1, LegacyLane::lane2);
    const QList<LegacyClip> records{a, b, c};
    const Timeline timeline = commandTimelineFromLegacy(records, kRate);
    const MoveClipCommand move(timeline, uuidString(a.id), 45, 1, TimelineEditMode::position);
    const QList<LegacyClip> back = legacyFromCommandTimeline(move.after(), kRate, metadataOf(records), a);
    const LegacyClip* moved = firstWithId(back, a.id);
    if (!moved || moved->lane != LegacyLane::lane2)
        return fail("lane move round-trip should move clip into lane2");
    return std::nullopt;
}

// At 30 fps the three clips cover frames 0-30, 30-60 and 60-90. Moving the middle one to 120,
// beyond the end of the lane, must make it the last.
Outcome checkReorderRoundTripSelection()
{
    const LegacyClip a = sampleRecord("file:///clip-a.mov", "Clip A", 0, 1, LegacyLane::lane1);
    const LegacyClip b = sampleRecord("file:///clip-b.mov", "Clip B", 1, 2, LegacyLane::lane1);
    const LegacyClip c = sampleRecord("file:///clip-c.mov", "Clip C", 2, 3, LegacyLane::lane1);
    const QList<LegacyClip> records{a, b, c};
    const Timeline timeline = commandTimelineFromLegacy(records, kRate);
    const MoveClipCommand move(timeline, uuidString(b.id), 120, 0, TimelineEditMode::constrained);
    const QList<LegacyClip> back = legacyFromCommandTimeline(move.after(), kRate, metadataOf(records), b);
    QList<LegacyClip> lane1;
    for (const LegacyClip& record : back)
        if (record.lane == LegacyLane::lane1)
            lane1.append(record);
    // Tested before last() is called, which needs a list that is not empty. The records come back
    // in start order, so the last one is the clip that starts latest.
    if (lane1.size() != 3)
        return fail("reorder round-trip should keep all lane1 clips");
    if (lane1.last().id != b.id)
        return fail("reorder round-trip should place moved clip at lane end");
    return std::nullopt;
}

// Adds a gap of 30 frames at the head of the storyline, then moves it to frame 60, where the first
// clip ended before the insert. Its id, lane and URL prefix must all survive.
Outcome checkGapInsertRoundTripSelection()
{
    const LegacyClip a = sampleRecord("file:///clip-a.mov", "Clip A", 0, 2, LegacyLane::lane1);
    const LegacyClip b = sampleRecord("file:///clip-b.mov", "Clip B", 2, 4, LegacyLane::lane1);
    const QList<LegacyClip> records{a, b};
    const Timeline timeline = commandTimelineFromLegacy(records, kRate);

    const QUuid gapId = QUuid::createUuid();
    const QString gapIdString = uuidString(gapId);
    Clip gap;
    gap.id = gapIdString;
    gap.type = NLEClipType::gap;
    gap.name = QStringLiteral("Gap");
    gap.timelineStartFrame = 0;
    gap.durationFrames = 30;
    gap.sourceInFrame = 0;
    gap.sourceOutFrame = 30;
    gap.layerIndex = 0;
    gap.selected = true;
    gap.editDetails().transform = Transform::identity();
    gap.editDetails().audio = AudioSettings::neutral();

    const AddClipCommand add(timeline, gap, true);
    // Works on the timeline the add produced, so the two commands run as a chain.
    const MoveClipCommand move(add.after(), gapIdString, 60, 0, TimelineEditMode::position);
    // The gap is not among the original records, so its metadata lookup misses and this record
    // stands in. Its lane has no effect on the result, since recordFromClip is given the lane
    // separately.
    const LegacyClip fallback{gapId, kGapPrefix + gapIdString, QStringLiteral("Gap"), 0,
                              1,     LegacyLane::lane1,        QStringLiteral("none")};
    const QList<LegacyClip> back = legacyFromCommandTimeline(move.after(), kRate, metadataOf(records), fallback);
    const LegacyClip* inserted = firstWithId(back, gapId);
    if (!inserted)
        return fail("gap insert round-trip should keep inserted gap identity");
    if (inserted->lane != LegacyLane::lane1)
        return fail("inserted gap should remain on lane1");
    if (!inserted->mediaFileURL.startsWith(kGapPrefix))
        return fail("inserted gap should keep gap URL prefix after round-trip");
    return std::nullopt;
}

} // namespace

size_t qHash(const LegacyClip& clip, size_t seed)
{
    // Turns -0.0 into 0.0: the two compare equal, and equal values have to hash alike.
    const auto zeroed = [](double v) { return v == 0.0 ? 0.0 : v; };
    return qHashMulti(seed, clip.id, clip.mediaFileURL, clip.mediaName, zeroed(clip.sourceStart),
                      zeroed(clip.sourceEnd), static_cast<int>(clip.lane), clip.transition);
}

// Lays the clips of each lane end to end in record order; source times set a clip's length but not
// its place.
Timeline commandTimelineFromLegacy(const QList<LegacyClip>& clips, double frameRate)
{
    Timeline timeline;
    timeline.id = QStringLiteral("bridge-roundtrip-timeline");
    timeline.name = QStringLiteral("BridgeRoundTrip");
    timeline.frameRate = frameRate;
    timeline.durationFrames = 0;
    // One running start for lane1 and one for everything else. Records of 2 s and 2 s on lane1 and
    // 1 s on lane2 start at frames 0, 60 and 0 at 30 fps.
    qint64 runningStart[2] = {0, 0};
    for (const LegacyClip& record : clips) {
        qint64& start = runningStart[record.lane == LegacyLane::lane1 ? 0 : 1];
        Clip clip = clipFromRecord(record, start, frameRate);
        start = frames::plus(start, clip.durationFrames);
        (record.lane == LegacyLane::lane1 ? timeline.primaryStoryline : timeline.connectedClips)
            .append(std::move(clip));
    }
    timeline.durationFrames = TimelineEngine::timelineDurationFrames(timeline);
    return timeline;
}

// Returns the storyline records first and then the connected ones, each group in start order. The
// lane follows from the list, so any connected clip becomes lane2 whatever its layer index.
QList<LegacyClip> legacyFromCommandTimeline(const Timeline& timeline, double frameRate,
                                            const QHash<QString, LegacyClip>& metadataByID, const LegacyClip& fallback)
{
    QList<LegacyClip> records;
    for (const Clip& clip : inStartOrder(timeline.primaryStoryline))
        records.append(recordFromClip(clip, LegacyLane::lane1, frameRate, metadataByID, fallback));
    for (const Clip& clip : inStartOrder(timeline.connectedClips))
        records.append(recordFromClip(clip, LegacyLane::lane2, frameRate, metadataByID, fallback));
    return records;
}

// Runs the checks in table order and stops at the first failure, returning its message without the
// names that had already passed. Success returns the names of them all.
std::expected<QStringList, Failure> runAll()
{
    struct Check {
        const char* name;
        Outcome (*run)();
    };
    static constexpr Check kChecks[] = {
        {"timeline-bridge-roundtrip-lane-move-selection", checkLaneMoveRoundTripSelection},
        {"timeline-bridge-roundtrip-reorder-selection", checkReorderRoundTripSelection},
        {"timeline-bridge-roundtrip-gap-insert-selection", checkGapInsertRoundTripSelection},
    };
    QStringList passed;
    for (const Check& check : kChecks) {
        if (Outcome failure = check.run())
            return std::unexpected(Failure{*failure});
        passed.append(QString::fromUtf8(check.name));
    }
    return passed;
}

} // namespace oryn::TimelineBridgeRoundTripChecks
