#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// One rated aspect of a clip, on a 0–100 scale (not clamped), with its share of
/// the overall score and, when the score is low, what to do about it.
struct QualityDimension {
    QString id;
    QString name;
    double score = 0;
    double weight = 0;
    QString icon;
    /// The dimension's colour by name: "blue", "yellow", "accent", "purple",
    /// "orange" or "green" (the views map names to the palette).
    QString color;
    std::optional<QString> recommendation;

    bool operator==(const QualityDimension&) const = default;
};

} // namespace oryn
