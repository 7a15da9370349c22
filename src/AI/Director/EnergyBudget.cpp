/*
 * Holds the standard energy curve and reads and writes budgets as JSON, refusing too many segments
 * or numbers that are not finite.
 */
#include "AI/Director/EnergyBudget.h"

#include "AI/Director/FiniteNumbers.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

const EnergyBudget& EnergyBudget::standard()
{
    // Built on the first call and shared by all callers through a const reference. Each row is
    // start, end, intensity.
    static const EnergyBudget budget{{
        {0.0, 0.1, 0.9},
        {0.1, 0.3, 0.5},
        {0.3, 0.6, 0.6},
        {0.6, 0.8, 0.85},
        {0.8, 0.9, 0.95},
        {0.9, 1.0, 0.4},
    }};
    return budget;
}

Json toJson(const EnergyBudgetSegment& segment)
{
    return RecordJson::write(segment);
}

JsonStatus fromJson(const Json& j, EnergyBudgetSegment& out)
{
    // Checked in a local value, so `out` changes only when the whole segment is valid.
    EnergyBudgetSegment segment;
    if (auto status = RecordJson::read(j, segment); !status)
        return status;
    for (auto status :
         {FiniteNumbers::check("startPct", segment.startPct), FiniteNumbers::check("endPct", segment.endPct),
          FiniteNumbers::check("targetIntensity", segment.targetIntensity)})
        if (!status)
            return status;
    out = segment;
    return {};
}

Json toJson(const EnergyBudget& budget)
{
    return RecordJson::write(budget);
}

JsonStatus fromJson(const Json& j, EnergyBudget& out)
{
    // The length limit comes before the full read, which keeps a huge list from being parsed.
    if (auto status = FiniteNumbers::checkCount(j, "segments", EnergyBudget::kMaxSegments); !status)
        return status;
    return RecordJson::read(j, out);
}

} // namespace oryn
