#pragma once

// How busy the machine was while a case ran, read from the kernel: the load average
// and, from a mark set when the case began, the shares of the machine's CPU that this
// process and all other processes took. Recorded beside every verdict, so that a
// reader can tell a goal judged on a quiet machine from one judged beside a build.

#include "Verdicts.h"

#include <QString>

#include <optional>

namespace oryn::bench {

/// The machine's processor times now (/proc/stat) with this process's CPU; nothing
/// where /proc/stat cannot be read.
std::optional<CpuTimes> sampleCpuTimes();

/// The one-minute load average (0 where it cannot be read).
double loadAverage1();

/// Starts the span over which the next verdicts' load is taken (a case's start).
void markLoadSpan();

/// The load since the last mark: "load 12.30; others 61 % of the CPU, this run 4 %".
QString loadSinceMark();

} // namespace oryn::bench
