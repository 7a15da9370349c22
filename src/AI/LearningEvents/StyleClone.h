#pragma once

#include "AI/LearningEvents/StyleCloneInput.h"
#include "Core/Learning/LearningModule.h"

#include <QDateTime>

namespace oryn {

struct AILearningEvent;
class LearningModuleStore;

/// A personal learning module derived from the user's recent exports.
///
/// Every completed export logs an `exportCompleted` learning event whose
/// `compactSignal` carries what was measured on it (see the keys below); each such
/// event becomes one snapshot, and the snapshots are averaged into the module's
/// thresholds. A key the event lacks (an older event, a measure that could not be
/// taken) falls back to the snapshot's default for that field.
namespace StyleClone {

/// The signal keys an export event carries.
inline constexpr const char* kLoudnessKey = "integratedLoudnessLUFS";
inline constexpr const char* kPacingKey = "pacingMultiplier";
inline constexpr const char* kExposureKey = "exposureBoost";
inline constexpr const char* kSaturationKey = "saturationBoost";
inline constexpr const char* kTransitionKey = "preferredTransition";

/// The newest export events as snapshots, newest first (by their ISO-8601 text;
/// equal texts keep their order), at most `limit`; a negative limit gives none.
QList<StyleCloneInput::PastExportSnapshot> snapshotsFromEvents(const QList<AILearningEvent>& events, qsizetype limit);

/// The derived module, labelled `label`. With no snapshots it is the placeholder
/// "user.style.empty"; otherwise its key is "user.style.cloned." and `now` in
/// whole seconds since 1970. `baseKey` does not enter the result.
LearningModule deriveModule(const StyleCloneInput& input, const QString& baseKey, const QString& label,
                            const QDateTime& now = QDateTime::currentDateTimeUtc());

/// The settings' "Derive personal module": the newest 50 events, at most five
/// snapshots, the module labelled "My Style" added to `store` (unless listed) and
/// made active. Returns the module.
LearningModule deriveAndActivate(const QList<AILearningEvent>& newest50, LearningModuleStore& store,
                                 const QDateTime& now = QDateTime::currentDateTimeUtc());

} // namespace StyleClone

} // namespace oryn
