#pragma once

#include <QList>
#include <QString>

namespace oryn {

class InHouseWorkflowRouter;

/// The measured audio checks of the in-house workflow: the voice-over timing
/// review (each voice-over clip's speech onset and its overlap with dialogue, as a
/// report; nothing moves) and the measured A/V sync offset of an audio clip
/// against the video it accompanies. Both read media off the GUI thread as one job
/// and report when it ends.
namespace InHouseVoiceoverReview {

/// Reviews the connected audio clips and toasts the outcome.
void start(InHouseWorkflowRouter& router);
/// Measures the offset of `targets`' first audio clip against the video under it
/// and applies it when the match is confident; says so otherwise.
void measureSyncOffset(InHouseWorkflowRouter& router, const QList<QString>& targets);

} // namespace InHouseVoiceoverReview

} // namespace oryn
