#pragma once

#include "Core/Engine/Timeline/CheckFailure.h"

#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <expected>

namespace oryn {

/// Built-in checks that an older two-lane clip model (source ranges in seconds,
/// no timeline positions) converts to a command timeline and back around an
/// edit without losing the edited clip. Run headless by
/// `oryn --timeline-bridge-roundtrip-checks`.
namespace TimelineBridgeRoundTripChecks {

/// `lane1` stands for the primary storyline, `lane2` for the connected clips.
enum class LegacyLane { lane1 = 0, lane2 = 1 };

/// One clip of the lane model; records of a lane lie end to end in list order.
struct LegacyClip {
    QUuid id;
    QString mediaFileURL; // a gap's location starts with "oryn://gap/"
    QString mediaName;
    double sourceStart = 0; // seconds
    double sourceEnd = 0; // seconds
    LegacyLane lane = LegacyLane::lane1;
    QString transition;

    bool operator==(const LegacyClip&) const = default;
};

size_t qHash(const LegacyClip& clip, size_t seed = 0);

using Failure = CheckFailure;

/// Lays each lane end to end from frame 0 (lane1 -> storyline, lane2 -> lane 1).
Timeline commandTimelineFromLegacy(const QList<LegacyClip>& clips, double frameRate);

/// The storyline records (lane1) then the connected ones (lane2), each in start
/// order; names, locations and transitions come from `metadataByID` (or
/// `fallback`), except for gaps.
QList<LegacyClip> legacyFromCommandTimeline(const Timeline& timeline, double frameRate,
                                            const QHash<QString, LegacyClip>& metadataByID, const LegacyClip& fallback);

/// Runs the lane-move, reorder and gap-insert checks in order and returns their
/// names, or the first failure.
std::expected<QStringList, Failure> runAll();

} // namespace TimelineBridgeRoundTripChecks

} // namespace oryn
