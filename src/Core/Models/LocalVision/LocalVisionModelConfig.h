#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// The in-house draft model: weights, lengths and limits, stored per project as
/// "vision_model.json". Every key but the training time is required when read.
struct LocalVisionModelConfig {
    QString schemaVersion = QStringLiteral("vision-model-v1");
    std::optional<QString> trainedAtISO8601;
    double visualWeightShotChange = 0.33;
    double visualWeightActivity = 0.27;
    double visualWeightConfidence = 0.24;
    double visualWeightEnergy = 0.16;
    double scoreWeightVisualComposite = 0.75;
    double scoreWeightContinuity = 0.2;
    double scoreWeightPaceBonus = 0.05;
    double continuityNormalizationSeconds = 12.0;
    double paceWindowSeconds = 8.0;
    double suggestedDurationFactor = 0.45;
    double suggestedDurationMinimumSeconds = 1.2;
    double suggestedDurationMaximumSeconds = 8.0;
    double quietSuggestionLowEnergyThreshold = 0.75;
    qint64 quietSuggestionMaxItems = 3;
    double longClipSuggestionThresholdSeconds = 7.5;
    double shortClipSuggestionThresholdSeconds = 1.0;
    qint64 draftClipCount = 6;

    /// The built-in configuration: the defaults above, no training time.
    static LocalVisionModelConfig defaults() { return {}; }
    bool operator==(const LocalVisionModelConfig&) const = default;
};

Json toJson(const LocalVisionModelConfig& value);
JsonStatus fromJson(const Json& j, LocalVisionModelConfig& out);

} // namespace oryn
