#pragma once

#include "AI/Agent/AgentRequest.h"

#include <QFuture>

namespace oryn {

/// The clean-up chain of the feature commands, made heard: the clips the plan
/// picks (AgentRecommendations::audioCleanupPlan) get the assistant's denoise, and
/// the very quiet ones a loudness gain after it that brings them to the loudness
/// target of the learning thresholds (true peak held at -1 dBTP). Each planned
/// clip is measured alone in the timeline mix with its new denoise, off the GUI
/// thread with the request's cancel; a clip with nothing to hear is counted as
/// silent, one that already carries the same chain as already clean. The result
/// counts only the clips whose sound changed; when none did there is no step.
namespace AgentAudioCleanup {

QFuture<AgentApply> prepare(const AgentRequest& request);

} // namespace AgentAudioCleanup

} // namespace oryn
