#pragma once

#include "Core/Engine/Audio/Repair/NoisePrint.h"

#include <QString>

#include <atomic>
#include <expected>
#include <optional>

namespace oryn {

/// Learns a noise print from a file, streaming: a first pass finds the quietest
/// second (the lowest mean of 50 ms RMS windows over 20 consecutive windows) of
/// `[fromSeconds, toSeconds)` (the whole file when absent), a second pass measures
/// its spectrum. A range shorter than one second is learned whole.
///
/// Fails with a message (and learns nothing) when the file cannot be read or the
/// range holds no sound. Blocking: run it on a media job.
namespace NoisePrintLearner {
std::expected<NoisePrint, QString> learn(const QString& path, std::optional<double> fromSeconds = std::nullopt,
                                         std::optional<double> toSeconds = std::nullopt,
                                         const std::atomic<bool>* cancel = nullptr);
} // namespace NoisePrintLearner

} // namespace oryn
