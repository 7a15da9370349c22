#include "AI/Controls/AITuningOverride.h"

#include "Core/Learning/LearningModuleStore.h"

#include <cmath>

namespace oryn {

bool AITuningOverride::writesOverride(AITuningValue value)
{
    return value == AITuningValue::hookDuration || value == AITuningValue::highlightMinScore;
}

void AITuningOverride::write(LearningModuleStore& store, AITuningValue value, double v)
{
    if (!writesOverride(value) || !std::isfinite(v))
        return;
    LearningThresholds thresholds = store.resolveThresholds();
    if (value == AITuningValue::hookDuration)
        thresholds.hookDurationSecs = v;
    else
        thresholds.highlightMinConfidence = v;
    const QString label =
        store.thresholdOverrideLabel().isEmpty() ? store.activeModule().displayName : store.thresholdOverrideLabel();
    store.setThresholdOverride(thresholds);
    store.setThresholdOverrideLabel(label);
    store.persistOverrideIfNeeded();
}

} // namespace oryn
