/*
 * Drives a list of intents through the agent as a small state machine. advance() checks whether to
 * stop, then sends the current step; answered() either schedules another attempt or stores the
 * answer and moves on through later(). The state lives in one shared SequenceRun, which the
 * pending callbacks keep alive, and its source is settled once with either the outcomes or an
 * error.
 */
#include "AI/Director/StageIntentSequence.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/IntentRunner.h"
#include "Platform/Foundation/FutureSource.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/Scheduler.h"

#include <QMetaObject>

#include <memory>

namespace oryn::StageIntentSequence {

namespace {

struct SequenceRun {
    StageRunContext context;
    QList<StageIntentStep> steps;
    QList<StageIntentOutcome> outcomes;
    qsizetype step = 0;
    // Attempts already sent for the current step; 0 means the step has not started.
    int attempt = 0;
    FutureSource<Outcomes> source;
};

void advance(const std::shared_ptr<SequenceRun>& run);

/// The next attempt on its own turn of the event loop.
void later(const std::shared_ptr<SequenceRun>& run)
{
    QMetaObject::invokeMethod(
        mainThreadContext(), [run] { advance(run); }, Qt::QueuedConnection);
}

void answered(const std::shared_ptr<SequenceRun>& run, AIEditResult result)
{
    const StageIntentStep& step = run->steps.at(run->step);
    // With attempts at 3, failures of the first and second attempt each schedule a retry and the
    // third answer is kept whatever it is. A step with attempts at 0 is still sent once, since the
    // count is raised before sending.
    if (!result.success && run->attempt < step.attempts) {
        run->context.scheduler->schedule(kRetryWaitMs, [run] { advance(run); });
        return;
    }
    run->outcomes.append({std::move(result), run->attempt});
    ++run->step;
    run->attempt = 0;
    later(run);
}

void advance(const std::shared_ptr<SequenceRun>& run)
{
    // The stop checks are repeated on every entry because a cancel or a closed store can happen
    // during a retry wait or a queued turn.
    if (run->source.isSettled())
        return;
    if (run->context.isCancelled()) {
        run->source.settle(std::unexpected(StageRunError::cancelled()));
        return;
    }
    if (!run->context.store) {
        run->source.settle(
            std::unexpected(StageRunError::transactionRolledBack(QStringLiteral("the timeline was closed"))));
        return;
    }
    if (run->step >= run->steps.size()) {
        run->source.settle(run->outcomes);
        return;
    }
    const StageIntentStep& step = run->steps.at(run->step);
    // Progress and preparation belong to the step, not to the attempt, so a retry repeats neither.
    if (run->attempt == 0) {
        for (const double fraction : step.progressBefore)
            run->context.progress(fraction);
        if (step.prepare)
            step.prepare();
    }
    ++run->attempt;
    FutureThen::onLater(
        run->context.agent->run(step.intent), mainThreadContext(), [run](const QFuture<AIEditResult>& done) {
            if (done.isCanceled()) {
                // The agent went away with the intent: nothing more is sent.
                run->source.settle(
                    std::unexpected(StageRunError::transactionRolledBack(QStringLiteral("the agent stopped"))));
                return;
            }
            answered(run, done.result());
        });
}

} // namespace

QFuture<Outcomes> run(const StageRunContext& context, QList<StageIntentStep> steps)
{
    auto sequence = std::make_shared<SequenceRun>();
    sequence->context = context;
    sequence->steps = std::move(steps);
    QFuture<Outcomes> future = sequence->source.future();
    // The first call is direct, not queued: an empty list of steps is settled within this call,
    // and otherwise the first intent is sent before the future is returned.
    advance(sequence);
    return future;
}

AIEditIntent intent(const QString& name, AIEditType::Payload payload)
{
    return AIEditIntent::named(name, std::move(payload));
}

} // namespace oryn::StageIntentSequence
