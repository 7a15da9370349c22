#pragma once

#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <optional>
#include <span>

namespace oryn {

/// How long the room of a recording rings, measured blind from the recording
/// itself: its level in 20 ms windows every 10 ms, the stretches where it falls
/// freely after a sound stops (it never rises more than 2 dB above the lowest
/// level of the stretch, starts at least 20 dB above the recording's floor and
/// falls at least 15 dB), a straight line fitted to each from 5 dB below its
/// start (past the fall of the direct sound), and the median of their slopes as
/// a reverberation time (the time to fall 60 dB).
///
/// A sound never rings out faster than its room, so a dry recording gives only
/// short falls; one that never stops (a held tone, steady noise) has no free decay
/// to measure. Both report no room time.
namespace ReverbTimeEstimate {

struct RoomDecay {
    std::optional<double> t60Seconds; ///< none: no room tail to measure
    int decays = 0; ///< free decays the median was taken over
};

/// Mono samples at `sampleRate`.
RoomDecay fromSamples(std::span<const float> mono, int sampleRate);
/// The file's sound (mixed to mono) over [fromSeconds, toSeconds), the whole file
/// when absent. Fails with a message when the file cannot be read, or with
/// "cancelled". `progress` gets the fraction read (0…1) as it goes, where the file
/// tells its length. Blocking: run it on a media job.
std::expected<RoomDecay, QString> ofFile(const QString& path, std::optional<double> fromSeconds = std::nullopt,
                                         std::optional<double> toSeconds = std::nullopt,
                                         const std::atomic<bool>* cancel = nullptr,
                                         const std::function<void(double)>& progress = {});

} // namespace ReverbTimeEstimate

} // namespace oryn
