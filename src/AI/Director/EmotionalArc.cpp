/*
 * Supplies the starting emotion curve of a production and moves arcs and their segments to and
 * from JSON. The table in defaultArc() becomes one segment per row, while reading a segment adds
 * finite-number checks that the record reader's own status does not stand in for.
 */
#include "AI/Director/EmotionalArc.h"

#include "AI/Director/FiniteNumbers.h"
#include "Platform/Foundation/RecordJson.h"

#include <array>

namespace oryn {

EmotionalArc EmotionalArc::defaultArc()
{
    struct Row {
        double startPct, endPct, curiosity, excitement, satisfaction, tension, humor, empathy;
    };
    // The columns follow the field order of Row. Each row starts where the previous one ends
    // (0.15, 0.5, 0.85), so the four cover the whole length without gaps; moving one boundary
    // means editing two rows.
    static constexpr std::array<Row, 4> rows{{
        {0.0, 0.15, 0.9, 0.7, 0.2, 0.4, 0.3, 0.3},
        {0.15, 0.5, 0.6, 0.5, 0.4, 0.6, 0.4, 0.5},
        {0.5, 0.85, 0.4, 0.8, 0.6, 0.8, 0.3, 0.6},
        {0.85, 1.0, 0.3, 0.4, 0.9, 0.2, 0.5, 0.7},
    }};
    EmotionalArc arc;
    for (const Row& r : rows) {
        EmotionalArcSegment segment;
        segment.startPct = r.startPct;
        segment.endPct = r.endPct;
        segment.targets = {{QStringLiteral("curiosity"), r.curiosity},
                           {QStringLiteral("excitement"), r.excitement},
                           {QStringLiteral("satisfaction"), r.satisfaction},
                           {QStringLiteral("tension"), r.tension},
                           {QStringLiteral("humor"), r.humor},
                           {QStringLiteral("empathy"), r.empathy}};
        arc.segments.append(segment);
    }
    return arc;
}

Json toJson(const EmotionalArcSegment& segment)
{
    return RecordJson::write(segment);
}

JsonStatus fromJson(const Json& j, EmotionalArcSegment& out)
{
    // Filled locally and moved to `out` only after every check has passed, so a failed read leaves
    // the caller's segment as it was.
    EmotionalArcSegment segment;
    if (auto status = RecordJson::read(j, segment); !status)
        return status;
    for (auto status :
         {FiniteNumbers::check("startPct", segment.startPct), FiniteNumbers::check("endPct", segment.endPct),
          FiniteNumbers::check("targets", segment.targets)})
        if (!status)
            return status;
    out = std::move(segment);
    return {};
}

Json toJson(const EmotionalArc& arc)
{
    return RecordJson::write(arc);
}

JsonStatus fromJson(const Json& j, EmotionalArc& out)
{
    // Counted first, so an oversized list is refused before the record reader works through it.
    if (auto status = FiniteNumbers::checkCount(j, "segments", EmotionalArc::kMaxSegments); !status)
        return status;
    return RecordJson::read(j, out);
}

} // namespace oryn
