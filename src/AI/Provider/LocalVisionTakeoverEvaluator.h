#pragma once

#include "Core/Models/LocalVision/LocalVisionBenchmarkLog.h"
#include "Core/Models/LocalVision/LocalVisionRuntimeConfig.h"

#include <QList>

/// The takeover gate: whether the benchmark log shows the in-house engine ready to
/// lead. Pure; reads no file.
namespace oryn::LocalVisionTakeoverEvaluator {

LocalVisionTakeoverStatus evaluate(const LocalVisionBenchmarkLog& log, const LocalVisionTakeoverGate& gate);
/// 0 for an empty list; the mean of the two middle values for an even count.
double median(QList<double> values);

} // namespace oryn::LocalVisionTakeoverEvaluator
