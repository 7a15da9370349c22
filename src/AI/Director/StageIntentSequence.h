#pragma once

#include "AI/Director/ProductionStageRunner.h"
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"

#include <QFuture>
#include <QList>

#include <expected>
#include <functional>

namespace oryn {

/// One intent of a stage: the progress values reported before it, how many times
/// it is tried, and work done just before its first attempt.
struct StageIntentStep {
    AIEditIntent intent;
    int attempts = 1;
    QList<double> progressBefore;
    std::function<void()> prepare;
};

/// The last answer the agent gave for a step, and how many attempts were made.
struct StageIntentOutcome {
    AIEditResult result;
    int attempts = 0;
};

/// Sends a stage's intents one after another through the stage's agent.
///
/// A step whose answer is a failure is tried again, 0.5 s later on the stage's
/// scheduler, until its attempts are used up; its last answer is kept and the next
/// step follows. Each attempt starts on a turn of its own of the event loop, so the
/// window stays live over a thousand intents. A cancel is seen before every attempt
/// and a closed store likewise: the run then ends with that error and sends nothing
/// more. GUI thread only.
namespace StageIntentSequence {

inline constexpr qint64 kRetryWaitMs = 500;

using Outcomes = std::expected<QList<StageIntentOutcome>, StageRunError>;

QFuture<Outcomes> run(const StageRunContext& context, QList<StageIntentStep> steps);

/// An intent as every stage sends it: a readable name, no query, no target clips,
/// protected regions respected.
AIEditIntent intent(const QString& name, AIEditType::Payload payload);

} // namespace StageIntentSequence

} // namespace oryn
