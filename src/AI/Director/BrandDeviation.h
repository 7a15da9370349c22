#pragma once

#include "AI/Director/BrandMetric.h"

#include <QString>

#include <optional>

namespace oryn {

enum class BrandDeviationSeverity { warning, critical };

template <>
struct EnumTraits<BrandDeviationSeverity> {
    using S = BrandDeviationSeverity;
    static constexpr std::array<EnumCase<S>, 2> cases{{{S::warning, "Warning"}, {S::critical, "Critical"}}};
};

/// One metric of an edit that strays from the channel's usual value.
struct BrandDeviation {
    QString id;
    BrandMetric metric = BrandMetric::pacing;
    double channelValue = 0;
    double editValue = 0;
    /// |edit − channel| ÷ the metric's spread.
    double deviationSigma = 0;
    BrandDeviationSeverity severity = BrandDeviationSeverity::warning;
    QString description;
    QString suggestion;
    bool autoFixAvailable = false;

    /// None within 2σ, a warning up to 3σ, critical above.
    static std::optional<BrandDeviationSeverity> severityFor(double sigma);

    bool operator==(const BrandDeviation&) const = default;
};

} // namespace oryn
