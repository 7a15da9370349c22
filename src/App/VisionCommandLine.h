#pragma once

#include "App/CommandLineSwitches.h"

namespace oryn::app {

/// The tasks of the local vision pipeline's switches ("--vision-…" and
/// "--phase2-checks"), on the active project. Every line is composed before any is
/// printed, so a failing task prints only its FAIL line; numbers are written in the
/// C locale whatever the user's.
namespace VisionCommandLine {

/// Training more samples than this at once is refused: the grid search scores
/// every one of its 12,151 configurations on each sample.
inline constexpr qsizetype kMaxTrainingSamples = 5000;

bool handles(std::string_view switchName);
/// Runs a switch `handles` accepted; a setter's value has been checked already.
SwitchOutcome run(const SwitchMatch& match);

} // namespace VisionCommandLine

} // namespace oryn::app
