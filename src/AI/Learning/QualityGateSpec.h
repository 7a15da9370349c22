#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

namespace oryn {

/// What an in-house model must reach before it may take over a feature.
struct QualityGateSpec {
    qint64 minTrainingPairs = 5000;
    double minAgreementWithTeacher = 0.92;
    double minUserAcceptRate = 0.7;
    qint64 stableDays = 14;

    /// The gate of every built-in contract (the member defaults).
    static QualityGateSpec defaultGate() { return {}; }

    bool operator==(const QualityGateSpec&) const = default;

    static constexpr auto fields()
    {
        using R = QualityGateSpec;
        return std::tuple{field("minTrainingPairs", &R::minTrainingPairs),
                          field("minAgreementWithTeacher", &R::minAgreementWithTeacher),
                          field("minUserAcceptRate", &R::minUserAcceptRate), field("stableDays", &R::stableDays)};
    }
};

Json toJson(const QualityGateSpec& gate);
JsonStatus fromJson(const Json& j, QualityGateSpec& out);

} // namespace oryn
