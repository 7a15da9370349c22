#pragma once

#include "Core/Engine/Analysis/PacingAnalysis.h"

#include <QList>

namespace oryn {

struct Clip;

/// Measures the pace of a list of clips (gaps and disabled clips left out) at a
/// frame rate (at least 1). Pure.
namespace PacingModel {

PacingAnalysis analyze(const QList<Clip>& clips, double frameRate);

} // namespace PacingModel

} // namespace oryn
