#pragma once

#include "AI/Director/EnergyDimension.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// One span of an energy budget, as fractions of the running time, with its overall
/// target and a target per dimension (a dimension without one aims at the overall target).
struct EnergyAllocation {
    QString id;
    double startPct = 0;
    double endPct = 0;
    double targetIntensity = 0;
    EnergyDimensionLevels dimensionTargets;

    /// "85%" for 0.85: the fraction × 100, truncated.
    QString startLabel() const;
    QString endLabel() const;
    double targetFor(EnergyDimension dimension) const { return dimensionTargets.value(dimension, targetIntensity); }

    static constexpr auto fields()
    {
        return std::tuple{field("id", &EnergyAllocation::id), field("startPct", &EnergyAllocation::startPct),
                          field("endPct", &EnergyAllocation::endPct),
                          field("targetIntensity", &EnergyAllocation::targetIntensity),
                          field("dimensionTargets", &EnergyAllocation::dimensionTargets)};
    }
    bool operator==(const EnergyAllocation&) const = default;
};

Json toJson(const EnergyAllocation& allocation);
/// All five keys are required; `dimensionTargets` alternates names and numbers.
JsonStatus fromJson(const Json& j, EnergyAllocation& out);

} // namespace oryn
