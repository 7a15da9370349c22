#pragma once

#include "AI/Director/ClipSnapshot.h"
#include "AI/Director/EffectSnapshot.h"
#include "AI/Director/TimelineSnapshotKeys.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct Timeline;

/// A flat, self-contained record of one timeline at one moment, to compare with a
/// later one: every clip's placement, source range, speed and effects, and every
/// effect's type and parameters as text. It keeps nothing else of the timeline (no
/// names, flags, transforms, sound settings, transitions, markers or keyframes) and
/// holds no reference to it.
struct TimelineSnapshot {
    QString id;
    QDateTime timestamp;
    QString label;
    /// The primary storyline in stored order, then the connected clips.
    QList<ClipSnapshot> clips;
    /// Every clip's effects, in the order of `clips`, each stack in order.
    QList<EffectSnapshot> effects;
    /// The latest clip end over both lists; 0 without clips.
    qint64 totalDurationFrames = 0;
    qint64 versionNumber = 0;
    std::optional<QString> productionStage;
    /// The hashes of the ids, from the capture; not part of the record.
    TimelineSnapshotKeys keys;

    /// A new snapshot of `timeline` with a fresh id and the current time.
    static TimelineSnapshot capture(const Timeline& timeline, const QString& label, qint64 version,
                                    const std::optional<QString>& stage);

    static constexpr auto fields()
    {
        return std::tuple{field("id", &TimelineSnapshot::id),
                          fieldAs<ReferenceDateSeconds>("timestamp", &TimelineSnapshot::timestamp),
                          field("label", &TimelineSnapshot::label),
                          field("clips", &TimelineSnapshot::clips),
                          field("effects", &TimelineSnapshot::effects),
                          field("totalDurationFrames", &TimelineSnapshot::totalDurationFrames),
                          field("versionNumber", &TimelineSnapshot::versionNumber),
                          field("productionStage", &TimelineSnapshot::productionStage)};
    }
    bool operator==(const TimelineSnapshot&) const = default;
};

Json toJson(const TimelineSnapshot& snapshot);
/// Every key but "productionStage" is required; one bad clip or effect fails it all.
JsonStatus fromJson(const Json& j, TimelineSnapshot& out);

} // namespace oryn
