#pragma once

#include "Core/Engine/Audio/AudioMixdownRequest.h"
#include "Core/Models/Audio/LoudnessMeasurement.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <expected>
#include <functional>
#include <optional>

namespace oryn {

/// The offline bounce of a timeline's sound into files.
///
/// The mix is rendered by the timeline mix (render purpose: no monitoring state),
/// converted to the chosen rate with libsoxr and encoded. With normalisation, a
/// first pass measures the full mix (EBU R128) and every file then gets the gain
/// that brings the full mix to `targetLUFS`, lowered so the true peak stays at the
/// master's ceiling (the limiter's when enabled, else 0 dBTP); stems get the same
/// gain, so they still add up to the full mix.
///
/// No file a clip of the project reads is ever replaced (see sourceClash()).
/// Each file is written under a temporary name beside its destination and moved
/// into place when complete: an existing file stays until then, and a failure or
/// a cancel removes the temporary file and leaves nothing half-written.
///
/// Blocks its thread: run it from a job. `progress` (0…1) may be called often;
/// `cancel` is polled between blocks.
namespace AudioMixdown {

struct Error {
    bool cancelled = false;
    QString message;
};

struct Result {
    QStringList files; ///< in writing order: full mix first, then stems
    std::optional<LoudnessMeasurement> measured; ///< of the full mix before normalisation
    double appliedGainDB = 0;
};

using MixdownOutcome = std::expected<Result, Error>;

/// The files a run writes, in writing order: the full mix (when asked) and then
/// each stem it bounces, beside it.
QStringList outputFiles(const AudioMixdownRequest& request);
/// The stems' files alone: the names a run makes up beside the chosen one.
QStringList stemFiles(const AudioMixdownRequest& request);
/// Why the run may not write its files: one of them is, or leads to (a link, a
/// hard link), a file a clip of the project reads (`assetPaths`). None when none
/// is. `run` refuses with this reason before it renders anything.
std::optional<QString> sourceClash(const AudioMixdownRequest& request);

/// The gain that brings a full mix measured as `measured` to `targetLUFS`, lowered
/// so its true peak stays at the master's ceiling (the limiter's when enabled,
/// else 0 dBTP); none for a mix with nothing above the gate. What `run` applies.
double normalisingGainDB(const LoudnessMeasurement& measured, double targetLUFS, const AudioPostModel& post);

/// The loudness of the request's full mix over its stretch, at 48 kHz, as the
/// mix renders it for a file (render purpose: no monitoring): the measuring pass
/// of `run`, for a movie whose sound is brought to a target the same way.
std::expected<LoudnessMeasurement, Error> measureFullMix(const AudioMixdownRequest& request,
                                                         const std::atomic<bool>& cancel);

MixdownOutcome run(const AudioMixdownRequest& request, const std::function<void(double)>& progress,
                   const std::atomic<bool>& cancel);

/// `run` as a job: progress, cancel and the outcome come through the handle (the
/// outcome on the GUI thread through a `JobWatcher`).
Job<MixdownOutcome> start(AudioMixdownRequest request, JobRegistry& registry);

/// The clip roles (lower case) a stem gathers.
QSet<QString> rolesOf(StemType stem);

/// The loudness of the clips of `roles` (lower case; all clips when none) as the
/// mix renders them (render purpose: no monitoring), measured offline: the role
/// analysis reads each role's loudness this way and changes nothing.
std::expected<LoudnessMeasurement, Error> measureRoles(const AudioMixdownRequest& request,
                                                       const std::optional<QSet<QString>>& roles,
                                                       const std::atomic<bool>& cancel);

/// The loudness of each bus (after its fader) and of the master, measured offline
/// over the whole timeline as the mix renders it (render purpose: no monitoring):
/// keys are bus ids and "master". What "measure" shows on the mixer.
std::expected<QHash<QString, LoudnessMeasurement>, Error> measureBuses(const AudioMixdownRequest& request,
                                                                       const std::function<void(double)>& progress,
                                                                       const std::atomic<bool>& cancel);
/// The loudness of the master alone, as `measureBuses` gives it under "master"
/// (the buses are mixed but not metered).
std::expected<LoudnessMeasurement, Error> measureMaster(const AudioMixdownRequest& request,
                                                        const std::function<void(double)>& progress,
                                                        const std::atomic<bool>& cancel);
/// Suggested level of each stem: its integrated loudness M measured on its own,
/// level = -23 - M, limited to -30 … +6 dB; none for a stem with no sound.
std::expected<QList<std::optional<double>>, Error> suggestedStemLevels(const AudioMixdownRequest& request,
                                                                       const std::function<void(double)>& progress,
                                                                       const std::atomic<bool>& cancel);

} // namespace AudioMixdown

} // namespace oryn
