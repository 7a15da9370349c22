#pragma once

#include "AI/Director/ProductionPlan.h"
#include "AI/Director/StageCriticality.h"
#include "AI/Director/StageRunError.h"
#include "AI/Director/StageRunResult.h"

#include <QFuture>
#include <QHash>
#include <QPointer>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>

namespace oryn {

class EditorStore;
class IntentRunner;
class Scheduler;

/// A stage's result, or why it did not finish.
using StageOutcome = std::expected<StageRunResult, StageRunError>;

/// What one stage body works on. The body reads the store's current timeline when it
/// starts and edits only through `agent`, which is bound to `store`.
struct StageRunContext {
    QString stageId;
    ProductionPlan plan;
    QPointer<EditorStore> store;
    IntentRunner* agent = nullptr;
    /// This stage's progress, 0 to 1.
    std::function<void(double)> onProgress;
    /// Set when the user cancels the run: the body stops at its next intent or retry.
    std::shared_ptr<std::atomic<bool>> cancel;
    /// Times the waits between attempts (never null).
    Scheduler* scheduler = nullptr;
    /// Work the runner does right after a successful stage closed its transaction (the body sets it).
    std::shared_ptr<std::function<void()>> afterCommit;

    void progress(double fraction) const
    {
        if (onProgress)
            onProgress(fraction);
    }
    bool isCancelled() const { return cancel && cancel->load(); }
};

/// The work of one stage; its outcome arrives on the GUI thread.
using StageBody = std::function<QFuture<StageOutcome>(const StageRunContext&)>;

/// Runs one stage of a production plan as exactly one undo step or none.
///
/// The stage runs inside one store transaction, "production_", the stage id, "_" and
/// 8 hexadecimal digits of a new identifier, committed as the user's own edit (not AI
/// marked) when the body succeeds and changed the timeline or its beat frames, and
/// rolled back when it fails or changed nothing, so a failing stage leaves the
/// timeline as it found it and a stage that did nothing leaves no empty step. A failing critical or important stage
/// comes back as its error; a failing non-critical one as a skip result naming the error.
///
/// Only the eighteen catalogue stage ids are dispatched; a catalogue stage whose body
/// this build does not have yet fails as not available. Confined to the GUI thread.
class ProductionStageRunner {
public:
    /// The stage bodies by catalogue stage id.
    using StageBodies = QHash<QString, StageBody>;

    explicit ProductionStageRunner(StageBodies bodies = {});

    /// Where the bodies time their waits between attempts (the shared scheduler by default; not owned).
    void setScheduler(Scheduler& scheduler) { m_scheduler = &scheduler; }

    /// How much a stage matters; an id outside the catalogue counts as critical.
    static StageCriticality criticality(const QString& stageId);
    /// A new transaction name for a run of the stage: "production_roughCut_1A2B3C4D".
    static QString transactionName(const QString& stageId);
    /// "Stage 'titleGraphics' skipped due to error: ...", no changes, the error as its warning.
    static StageRunResult skipResult(const QString& stageId, const StageRunError& error);

    /// Runs the stage on `store` through `agent` (bound to `store`). The transaction is
    /// always closed when the outcome arrives; a store that goes away during the stage
    /// ends it with an error whatever its criticality.
    /// Setting `cancel` stops the body at its next intent or retry: the stage is rolled
    /// back and ends with the cancelled error whatever its criticality.
    QFuture<StageOutcome> runStage(const QString& stageId, const ProductionPlan& plan, EditorStore& store,
                                   IntentRunner& agent, std::function<void(double)> onProgress = {},
                                   std::shared_ptr<std::atomic<bool>> cancel = {});

private:
    StageBodies m_bodies;
    Scheduler* m_scheduler = nullptr;
};

} // namespace oryn
