#pragma once

#include "AI/Director/NarrativeFunction.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// The story beat of one shot.
struct NarrativeSegment {
    /// "narr_" and the shot's start frame; two shots starting together share it.
    QString id;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    NarrativeFunction function = NarrativeFunction::hook;
    /// How sure the rule that fired is, 0.4 to 0.8.
    double confidence = 0;
    QString label;
    QString description;
    double frameRate = 0;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &NarrativeSegment::id),
                          field("startFrame", &NarrativeSegment::startFrame),
                          field("endFrame", &NarrativeSegment::endFrame),
                          field("function", &NarrativeSegment::function),
                          field("confidence", &NarrativeSegment::confidence),
                          field("label", &NarrativeSegment::label),
                          field("description", &NarrativeSegment::description),
                          field("frameRate", &NarrativeSegment::frameRate)};
    }
    bool operator==(const NarrativeSegment&) const = default;
};

Json toJson(const NarrativeSegment& segment);
/// All eight keys are required; the function is read by its case name.
JsonStatus fromJson(const Json& j, NarrativeSegment& out);

} // namespace oryn
