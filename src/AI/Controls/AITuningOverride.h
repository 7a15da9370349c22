#pragma once

#include "AI/Controls/AIControlsSettings.h"

namespace oryn {

class LearningModuleStore;

/// The two sliders whose value also tunes the AI features: "Hook window" and
/// "Min confidence" write it, unscaled, into the learning store's threshold
/// override (the override in force, or the active module's adapted thresholds),
/// keep the override's label or name the active module, and store the override so
/// it survives a restart.
namespace AITuningOverride {

/// Whether `value` writes the override.
bool writesOverride(AITuningValue value);
/// Writes `v` into the override when `value` is one of the two; otherwise nothing.
void write(LearningModuleStore& store, AITuningValue value, double v);

} // namespace AITuningOverride

} // namespace oryn
