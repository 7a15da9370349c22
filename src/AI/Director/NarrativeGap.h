#pragma once

#include "AI/Director/NarrativeFunction.h"

#include <QString>
#include <QUuid>

namespace oryn {

/// A story beat the cut lacks, where it is expected and what would supply it.
struct NarrativeGap {
    enum class GapSeverity { critical, important, optional };

    /// Fractions of the running time, both ends included.
    struct ExpectedRange {
        double lowerBound = 0;
        double upperBound = 0;
        bool operator==(const ExpectedRange&) const = default;
    };

    QUuid id;
    NarrativeFunction missingFunction = NarrativeFunction::hook;
    ExpectedRange expectedPosition;
    GapSeverity severity = GapSeverity::important;
    QString suggestion;
    /// Marks the gap as one a later step could fill; nothing fills it here.
    bool autoFixAvailable = false;

    bool operator==(const NarrativeGap&) const = default;
};

template <>
struct EnumTraits<NarrativeGap::GapSeverity> {
    static constexpr std::array<EnumCase<NarrativeGap::GapSeverity>, 3> cases{{
        {NarrativeGap::GapSeverity::critical, "Critical"},
        {NarrativeGap::GapSeverity::important, "Important"},
        {NarrativeGap::GapSeverity::optional, "Optional"},
    }};
};

} // namespace oryn
