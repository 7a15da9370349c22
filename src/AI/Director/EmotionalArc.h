#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QMap>
#include <QString>

namespace oryn {

/// One stretch of the programme, as fractions of its length, with how strongly
/// each named emotion should be felt there (0 to 1). Nothing checks the ranges.
struct EmotionalArcSegment {
    double startPct = 0;
    double endPct = 0;
    QMap<QString, double> targets;

    static constexpr auto fields()
    {
        return std::tuple{field("startPct", &EmotionalArcSegment::startPct),
                          field("endPct", &EmotionalArcSegment::endPct),
                          field("targets", &EmotionalArcSegment::targets)};
    }
    bool operator==(const EmotionalArcSegment&) const = default;
};

/// The emotions a production aims for over its length, segment by segment in list order.
struct EmotionalArc {
    QList<EmotionalArcSegment> segments;

    /// Most segments a read arc may hold.
    static constexpr qsizetype kMaxSegments = 256;

    /// The arc every new production starts with: a curious, exciting opening, a tense
    /// middle and a satisfying, warm close, over curiosity, excitement, satisfaction,
    /// tension, humor and empathy. A new value each call.
    static EmotionalArc defaultArc();

    static constexpr auto fields() { return std::tuple{field("segments", &EmotionalArc::segments)}; }
    bool operator==(const EmotionalArc&) const = default;
};

Json toJson(const EmotionalArcSegment& segment);
/// Every key is required; every number must be finite.
JsonStatus fromJson(const Json& j, EmotionalArcSegment& out);
Json toJson(const EmotionalArc& arc);
JsonStatus fromJson(const Json& j, EmotionalArc& out);

} // namespace oryn
