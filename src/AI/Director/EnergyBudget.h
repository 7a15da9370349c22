#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>

namespace oryn {

/// One stretch of the programme, as fractions of its length, and how intense it
/// should be (0 to 1). Nothing checks the ranges.
struct EnergyBudgetSegment {
    double startPct = 0;
    double endPct = 0;
    double targetIntensity = 0;

    static constexpr auto fields()
    {
        return std::tuple{field("startPct", &EnergyBudgetSegment::startPct),
                          field("endPct", &EnergyBudgetSegment::endPct),
                          field("targetIntensity", &EnergyBudgetSegment::targetIntensity)};
    }
    bool operator==(const EnergyBudgetSegment&) const = default;
};

/// The energy a production aims for over its length, segment by segment in list order.
struct EnergyBudget {
    QList<EnergyBudgetSegment> segments;

    /// Most segments a read budget may hold.
    static constexpr qsizetype kMaxSegments = 256;

    /// The budget every new production carries: a hot opening (0.9 for the first
    /// tenth), a settled middle, the peak (0.95) between 80 % and 90 %, a calm end.
    static const EnergyBudget& standard();

    static constexpr auto fields() { return std::tuple{field("segments", &EnergyBudget::segments)}; }
    bool operator==(const EnergyBudget&) const = default;
};

Json toJson(const EnergyBudgetSegment& segment);
/// Every key is required; every number must be finite.
JsonStatus fromJson(const Json& j, EnergyBudgetSegment& out);
Json toJson(const EnergyBudget& budget);
JsonStatus fromJson(const Json& j, EnergyBudget& out);

} // namespace oryn
