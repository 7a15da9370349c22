#pragma once

#include "AI/Director/EmotionalChannel.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// The intensities an edit should reach, stretch by stretch of its running time.
struct EmotionalArcTarget {
    /// One stretch, as fractions of the running time; a channel without a target aims at 0.5.
    struct EmotionalArcTargetSegment {
        QString id;
        double startPct = 0;
        double endPct = 0;
        EmotionalChannelLevels targets;

        static constexpr auto fields()
        {
            return std::tuple{field("id", &EmotionalArcTargetSegment::id),
                              field("startPct", &EmotionalArcTargetSegment::startPct),
                              field("endPct", &EmotionalArcTargetSegment::endPct),
                              field("targets", &EmotionalArcTargetSegment::targets)};
        }
        bool operator==(const EmotionalArcTargetSegment&) const = default;
    };

    QString id;
    QList<EmotionalArcTargetSegment> segments;

    /// "standard_narrative": hook, setup, development, escalation, climax, resolution.
    static EmotionalArcTarget standardNarrative();

    static constexpr auto fields()
    {
        return std::tuple{field("id", &EmotionalArcTarget::id), field("segments", &EmotionalArcTarget::segments)};
    }
    bool operator==(const EmotionalArcTarget&) const = default;
};

Json toJson(const EmotionalArcTarget::EmotionalArcTargetSegment& segment);
JsonStatus fromJson(const Json& j, EmotionalArcTarget::EmotionalArcTargetSegment& out);
Json toJson(const EmotionalArcTarget& target);
/// Every key is required, at every depth.
JsonStatus fromJson(const Json& j, EmotionalArcTarget& out);

} // namespace oryn
