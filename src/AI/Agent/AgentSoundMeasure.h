#pragma once

#include "Core/Engine/Audio/AudioMixdownRequest.h"
#include "Core/Models/Audio/LoudnessMeasurement.h"

#include <QFuture>
#include <QList>

#include <optional>

namespace oryn {

struct AgentRequest;
struct Clip;

/// How the assistant hears a clip before it changes the clip's sound: the clip
/// alone in the timeline mix (its own effects, role and bus as the mix plays
/// them), measured off the GUI thread.
namespace AgentSoundMeasure {

/// The mix settings of the request's store over the request's timeline; none
/// without a store.
std::optional<AudioMixdownRequest> baseRequest(const AgentRequest& request);
/// The mix of `base` with `clip` alone (as given: the caller strips or adds the
/// records it is about to replace), over the clip's own stretch, without stems.
/// The caller says whether the clip lies on the storyline (else it is a connected
/// clip): looking for it there, clip by clip, would cost N² over N clips.
AudioMixdownRequest soloRequest(const AudioMixdownRequest& base, const Clip& clip, bool onStoryline);
/// Each solo's loudness in turn, on the request's job registry with its cancel;
/// a solo that cannot be mixed measures nothing. A cancelled run gives fewer
/// results than solos.
QFuture<QList<std::optional<LoudnessMeasurement>>> measure(const AgentRequest& request,
                                                           QList<AudioMixdownRequest> solos);
/// Something to hear: an integrated loudness above the gate's -70 LUFS.
bool isHeard(const std::optional<LoudnessMeasurement>& measured);

/// The gain that brings a clip heard as `heard` to `targetLUFS`, lowered where
/// its true peak would pass `truePeakDB`, within the normaliser's gain limit.
struct Gain {
    double gainDB = 0;
    bool heldByPeak = false; ///< the peak limit keeps it short of the target
};
Gain toward(const LoudnessMeasurement& heard, double targetLUFS, double truePeakDB);

} // namespace AgentSoundMeasure

} // namespace oryn
