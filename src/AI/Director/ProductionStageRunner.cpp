/*
 * Runs a stage body inside a store transaction and turns its outcome into what the caller sees.
 * runStage() notes the transaction depth and the opening state, begins the transaction, looks up
 * the body and starts it; a continuation on the main thread then passes the result to settle(). A
 * stage that cannot be started goes through settle() as well, so the transaction begun for it is
 * closed in the same place. settle() commits or rolls back first, then runs the afterCommit work,
 * and last decides whether an error becomes a skip result.
 */
#include "AI/Director/ProductionStageRunner.h"

#include "AI/Director/ProductionStageDefinition.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

namespace {

/// What a stage may change: the current timeline and the beat frames beside it.
struct StageOpening {
    std::optional<Timeline> timeline;
    QList<qint64> beats;

    // Taken once before the stage and once after it; the defaulted comparison of the two decides
    // between commit and rollback.
    static StageOpening of(const EditorStore& store) { return {store.currentTimeline(), store.beatMarkerFrames()}; }
    bool operator==(const StageOpening&) const = default;
};

/// Closes the stage's transaction for its outcome and turns a skippable failure
/// into a skip result. A stage that changed nothing records no step: an empty step
/// would be one more undo that does nothing, and it would age the analysis that the
/// stages after it read.
StageOutcome settle(EditorStore* store, qint64 depthBefore, const QString& stageId, const QString& name,
                    const StageOpening& opening, StageOutcome outcome,
                    const std::shared_ptr<std::function<void()>>& afterCommit = {})
{
    // Returns before the skip logic below, so a vanished store is an error for a non-critical
    // stage too.
    if (!store)
        return std::unexpected(StageRunError::transactionRolledBack(QStringLiteral("the timeline was closed")));
    // Guards against closing a transaction that is not this stage's. If the depth was 0 before the
    // stage and is 0 again here, the transaction has already been closed and neither call is made.
    if (store->transactionDepth() > depthBefore) {
        if (outcome && StageOpening::of(*store) != opening)
            store->commitTransaction(name, false);
        else
            store->rollbackTransaction();
    }
    // Runs for any successful outcome, including one that changed nothing and was rolled back just
    // above. It must come after the transaction is closed, so that its work is not part of the
    // stage's undo step.
    if (outcome && afterCommit && *afterCommit)
        (*afterCommit)();
    // A cancel is the user's word, not the stage's failure: it is never skipped over.
    if (outcome || ProductionStageRunner::criticality(stageId) != StageCriticality::nonCritical
        || outcome.error().reason == StageRunError::Reason::cancelled)
        return outcome;
    // The skip result is returned as a value, not an error: the caller sees a successful outcome
    // with no changes and finds the failure in the warnings.
    return ProductionStageRunner::skipResult(stageId, outcome.error());
}

} // namespace

ProductionStageRunner::ProductionStageRunner(StageBodies bodies)
    : m_bodies(std::move(bodies))
{
}

StageCriticality ProductionStageRunner::criticality(const QString& stageId)
{
    using C = StageCriticality;
    static const QHash<QString, StageCriticality> table{
        {QStringLiteral("ingestAnalysis"), C::critical},
        {QStringLiteral("storyStructure"), C::important},
        {QStringLiteral("roughCut"), C::critical},
        {QStringLiteral("silenceCleanup"), C::important},
        {QStringLiteral("hookOptimization"), C::important},
        {QStringLiteral("brollInsertion"), C::important},
        {QStringLiteral("transitionDesign"), C::nonCritical},
        {QStringLiteral("colorGrade"), C::important},
        {QStringLiteral("audioMix"), C::important},
        {QStringLiteral("captionGeneration"), C::important},
        {QStringLiteral("titleGraphics"), C::nonCritical},
        {QStringLiteral("musicSelection"), C::nonCritical},
        {QStringLiteral("pacingRefinement"), C::important},
        {QStringLiteral("thumbnailExtraction"), C::nonCritical},
        {QStringLiteral("chapterMarkers"), C::nonCritical},
        {QStringLiteral("engagementReview"), C::nonCritical},
        {QStringLiteral("socialCutdowns"), C::nonCritical},
        {QStringLiteral("exportReadiness"), C::important},
    };
    // An unknown id such as "foo" falls back to critical, which keeps settle() from turning its
    // error into a skip.
    return table.value(stageId, C::critical);
}

QString ProductionStageRunner::transactionName(const QString& stageId)
{
    return QStringLiteral("production_") + stageId + u'_' + newUuidString().left(8);
}

StageRunResult ProductionStageRunner::skipResult(const QString& stageId, const StageRunError& error)
{
    const QString description = error.errorDescription();
    // For "titleGraphics" failing with noClipsOnTimeline, the summary ends in "No clips on
    // timeline to process", the change count is 0 and that same text is the only warning.
    return {QStringLiteral("Stage '") + stageId + QStringLiteral("' skipped due to error: ") + description,
            0,
            {description}};
}

QFuture<StageOutcome> ProductionStageRunner::runStage(const QString& stageId, const ProductionPlan& plan,
                                                      EditorStore& store, IntentRunner& agent,
                                                      std::function<void(double)> onProgress,
                                                      std::shared_ptr<std::atomic<bool>> cancel)
{
    const QString name = transactionName(stageId);
    // The depth and the opening state must be read before beginTransaction(); read later, the
    // depth would already include this stage's own transaction and settle() would leave it open.
    const qint64 depthBefore = store.transactionDepth();
    const StageOpening opening = StageOpening::of(store);
    store.beginTransaction();

    // Outside the catalogue: never in the criticality table, so the error always reaches the caller.
    const ProductionStageDefinition* definition = ProductionStageDefinition::find(stageId);
    const auto body = m_bodies.constFind(stageId);
    // With no body registered, "titleGraphics" ends as a skip result while "roughCut" ends with
    // the error "Rough Cut does not run in this build", because settle() applies the stage's
    // criticality here too.
    if (!definition || body == m_bodies.cend()) {
        const StageRunError error = definition
            ? StageRunError::stageSkipped(definition->label + QStringLiteral(" does not run in this build"))
            : StageRunError::unknownStage(stageId);
        return QtFuture::makeReadyFuture(settle(&store, depthBefore, stageId, name, opening, std::unexpected(error)));
    }

    // Shared between the context and the continuation: the body receives the context as const, yet
    // can fill in the function behind the pointer at any time before its outcome arrives.
    auto afterCommit = std::make_shared<std::function<void()>>();
    // Without a caller's flag the context gets a fresh one set to false, so the body has a valid
    // pointer either way. A caller who wants to cancel must keep its own copy of the shared
    // pointer.
    StageRunContext context{stageId,
                            plan,
                            &store,
                            &agent,
                            std::move(onProgress),
                            cancel ? std::move(cancel) : std::make_shared<std::atomic<bool>>(false),
                            m_scheduler ? m_scheduler : &Scheduler::shared(),
                            afterCommit};
    QFuture<StageOutcome> work = (*body)(context);

    // The store may be destroyed while the body works; the guarded pointer then reads as null and
    // settle() reports the closed timeline.
    const QPointer<EditorStore> target(&store);
    return FutureThen::on(
        work, mainThreadContext(),
        [target, stageId, name, depthBefore, opening, afterCommit](const QFuture<StageOutcome>& done) {
            // A body that was cancelled or dropped its work rolls the stage back.
            if (done.isCanceled())
                return settle(
                    target.data(), depthBefore, stageId, name, opening,
                    std::unexpected(StageRunError::transactionRolledBack(QStringLiteral("the stage was stopped"))));
            // Reached only after the cancellation check, since a cancelled future may hold no
            // result to read.
            return settle(target.data(), depthBefore, stageId, name, opening, done.result(), afterCommit);
        });
}

} // namespace oryn
