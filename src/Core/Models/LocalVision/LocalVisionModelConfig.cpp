/*
 * Converts the draft model's configuration to and from JSON through one field table that both
 * directions share. The table is flat: every weight, length and limit sits at the top level of the
 * object.
 */
#include "Core/Models/LocalVision/LocalVisionModelConfig.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<LocalVisionModelConfig>)
{
    using L = LocalVisionModelConfig;
    // Plain `field` makes a key required unless its member is optional, as `trainedAtISO8601` is.
    // A new non-optional entry added this way makes every model file already stored fail to read,
    // so it needs `fieldOrDefault` or an upgrade of the old files. The weights work as groups: by
    // default the four visual ones add up to 1 (0.33 + 0.27 + 0.24 + 0.16), and so do the three
    // score ones (0.75 + 0.2 + 0.05).
    return std::tuple{field("schemaVersion", &L::schemaVersion),
                      field("trainedAtISO8601", &L::trainedAtISO8601),
                      field("visualWeightShotChange", &L::visualWeightShotChange),
                      field("visualWeightActivity", &L::visualWeightActivity),
                      field("visualWeightConfidence", &L::visualWeightConfidence),
                      field("visualWeightEnergy", &L::visualWeightEnergy),
                      field("scoreWeightVisualComposite", &L::scoreWeightVisualComposite),
                      field("scoreWeightContinuity", &L::scoreWeightContinuity),
                      field("scoreWeightPaceBonus", &L::scoreWeightPaceBonus),
                      field("continuityNormalizationSeconds", &L::continuityNormalizationSeconds),
                      field("paceWindowSeconds", &L::paceWindowSeconds),
                      field("suggestedDurationFactor", &L::suggestedDurationFactor),
                      field("suggestedDurationMinimumSeconds", &L::suggestedDurationMinimumSeconds),
                      field("suggestedDurationMaximumSeconds", &L::suggestedDurationMaximumSeconds),
                      field("quietSuggestionLowEnergyThreshold", &L::quietSuggestionLowEnergyThreshold),
                      field("quietSuggestionMaxItems", &L::quietSuggestionMaxItems),
                      field("longClipSuggestionThresholdSeconds", &L::longClipSuggestionThresholdSeconds),
                      field("shortClipSuggestionThresholdSeconds", &L::shortClipSuggestionThresholdSeconds),
                      field("draftClipCount", &L::draftClipCount)};
}

Json toJson(const LocalVisionModelConfig& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionModelConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
