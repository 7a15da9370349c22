#include "Core/Models/LocalVision/LocalVisionModelConfig.h"

#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"

namespace oryn {

Json toJson(const LocalVisionModelConfig& value)
{
    return JsonObjectWriter()
        .put("schemaVersion", value.schemaVersion)
        .put("trainedAtISO8601", value.trainedAtISO8601)
        .put("visualWeightShotChange", value.visualWeightShotChange)
        .put("visualWeightActivity", value.visualWeightActivity)
        .put("visualWeightConfidence", value.visualWeightConfidence)
        .put("visualWeightEnergy", value.visualWeightEnergy)
        .put("scoreWeightVisualComposite", value.scoreWeightVisualComposite)
        .put("scoreWeightContinuity", value.scoreWeightContinuity)
        .put("scoreWeightPaceBonus", value.scoreWeightPaceBonus)
        .put("continuityNormalizationSeconds", value.continuityNormalizationSeconds)
        .put("paceWindowSeconds", value.paceWindowSeconds)
        .put("suggestedDurationFactor", value.suggestedDurationFactor)
        .put("suggestedDurationMinimumSeconds", value.suggestedDurationMinimumSeconds)
        .put("suggestedDurationMaximumSeconds", value.suggestedDurationMaximumSeconds)
        .put("quietSuggestionLowEnergyThreshold", value.quietSuggestionLowEnergyThreshold)
        .put("quietSuggestionMaxItems", value.quietSuggestionMaxItems)
        .put("longClipSuggestionThresholdSeconds", value.longClipSuggestionThresholdSeconds)
        .put("shortClipSuggestionThresholdSeconds", value.shortClipSuggestionThresholdSeconds)
        .put("draftClipCount", value.draftClipCount)
        .take();
}

JsonStatus fromJson(const Json& j, LocalVisionModelConfig& out)
{
    if (auto status = LocalVisionRecordCodec::requireObject(j); !status)
        return status;
    JsonObjectReader reader(j);
    reader.required("schemaVersion", out.schemaVersion)
        .optional("trainedAtISO8601", out.trainedAtISO8601)
        .required("visualWeightShotChange", out.visualWeightShotChange)
        .required("visualWeightActivity", out.visualWeightActivity)
        .required("visualWeightConfidence", out.visualWeightConfidence)
        .required("visualWeightEnergy", out.visualWeightEnergy)
        .required("scoreWeightVisualComposite", out.scoreWeightVisualComposite)
        .required("scoreWeightContinuity", out.scoreWeightContinuity)
        .required("scoreWeightPaceBonus", out.scoreWeightPaceBonus)
        .required("continuityNormalizationSeconds", out.continuityNormalizationSeconds)
        .required("paceWindowSeconds", out.paceWindowSeconds)
        .required("suggestedDurationFactor", out.suggestedDurationFactor)
        .required("suggestedDurationMinimumSeconds", out.suggestedDurationMinimumSeconds)
        .required("suggestedDurationMaximumSeconds", out.suggestedDurationMaximumSeconds)
        .required("quietSuggestionLowEnergyThreshold", out.quietSuggestionLowEnergyThreshold)
        .required("quietSuggestionMaxItems", out.quietSuggestionMaxItems)
        .required("longClipSuggestionThresholdSeconds", out.longClipSuggestionThresholdSeconds)
        .required("shortClipSuggestionThresholdSeconds", out.shortClipSuggestionThresholdSeconds)
        .required("draftClipCount", out.draftClipCount);
    return reader.status();
}

} // namespace oryn
