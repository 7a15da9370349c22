/*
 * Holds the plain value types of an engagement prediction: the scores, the hook analysis, the
 * ranked suggestions and the proposed A/B tests. They carry data and compare by value, with no
 * calculation here.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

enum class SuggestionCategory { hook, pacing, audio, visual, retention, cta };

template <>
struct EnumTraits<SuggestionCategory> {
    using C = SuggestionCategory;
    // The labels differ from the enumerator names in case, as in "CTA" for cta, so text must match
    // the label and not the identifier.
    static constexpr std::array<EnumCase<C>, 6> cases{{
        {C::hook, "Hook"},
        {C::pacing, "Pacing"},
        {C::audio, "Audio"},
        {C::visual, "Visual"},
        {C::retention, "Retention"},
        {C::cta, "CTA"},
    }};
};

/// Ordered by its raw value: critical is the greatest.
enum class SuggestionPriority { critical = 3, high = 2, medium = 1, low = 0 };

struct HookStrength {
    double score = 0;
    double firstCutSec = 0;
    double energyRampSec = 0;
    bool hasPattern = false;
    QString recommendation;
    // Compares the doubles exactly, so two results that differ by a rounding error are unequal,
    // and a NaN score makes a value unequal even to itself.
    bool operator==(const HookStrength&) const = default;
};

struct EngagementSuggestion {
    SuggestionCategory category = SuggestionCategory::hook;
    SuggestionPriority priority = SuggestionPriority::low;
    QString title;
    QString detail;
    // Empty when the suggestion has no range of its own.
    std::optional<QString> timecodeRange;
    bool operator==(const EngagementSuggestion&) const = default;
};

struct EngagementPrediction {
    double overallScore = 0;
    HookStrength hookStrength;
    double pacingScore = 0;
    double audioQualityScore = 0;
    double visualVarietyScore = 0;
    double estimatedCTR = 0;
    double estimatedAVD = 0;
    /// Most urgent first.
    QList<EngagementSuggestion> suggestions;
    // Includes the suggestions in their order: the same ones in another sequence make the
    // predictions unequal.
    bool operator==(const EngagementPrediction&) const = default;
};

struct ABTestSuggestion {
    QString title;
    QString variantA;
    QString variantB;
    QString expectedImpact;
    QString metric;
    bool operator==(const ABTestSuggestion&) const = default;
};

} // namespace oryn
