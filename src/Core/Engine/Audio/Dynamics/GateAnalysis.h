#pragma once

#include "Core/Engine/Audio/Dynamics/GateLevelReading.h"

#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace oryn {

/// Measures where a gate should open: the levels of consecutive 10 ms windows of
/// the mono sum (a partial window at the end and windows of digital silence are
/// left out), then their 5th and 95th percentiles, the share above the floor
/// + 10 dB and the floor + 8 dB as the suggestion.
namespace GateAnalysis {

/// The reading of a list of window levels (dB); none for an empty list.
std::optional<GateLevelReading> fromLevels(std::vector<double> levels);

/// The clip's stretch [fromSeconds, toSeconds) of the file (the whole file when
/// absent), streamed, so a long file costs no more memory than a short one.
/// Failures are the user's messages; a set `cancel` ends it with "Cancelled.".
std::expected<GateLevelReading, QString> measure(const QString& path, std::optional<double> fromSeconds,
                                                 std::optional<double> toSeconds,
                                                 const std::atomic<bool>* cancel = nullptr,
                                                 const std::function<void(double)>& progress = {});

} // namespace GateAnalysis

} // namespace oryn
