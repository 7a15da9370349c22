#pragma once

#include "Core/Models/CodableValue.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

struct AILearningEvent;
struct Timeline;

/// What a completed export tells the style clone, measured on the export itself:
/// the output's integrated loudness, the timeline's pacing against the active
/// learning module, the clips' mean exposure and saturation and the transition
/// used most. A measure that cannot be taken is left out, so a reader falls back
/// to its own default for that key (see StyleClone).
namespace ExportLearningSignal {

/// The `compactSignal` of an export of `timeline`. `integratedLUFS` is the output's
/// measured loudness (none when it has no sound or could not be measured);
/// `activeCutsPerMinute` the active module's pacing, which the timeline's cuts per
/// minute are divided by.
QMap<QString, CodableValue> measure(const Timeline& timeline, double activeCutsPerMinute,
                                    std::optional<double> integratedLUFS);

/// The `exportCompleted` learning event of that export.
AILearningEvent event(const QString& projectID, const Timeline& timeline, double activeCutsPerMinute,
                      std::optional<double> integratedLUFS, const QDateTime& nowUtc);

} // namespace ExportLearningSignal

} // namespace oryn
