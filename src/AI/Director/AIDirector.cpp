/*
 * Drives a production plan stage by stage on the GUI thread without blocking it. startProduction()
 * or resumeProduction() sets up a Run and calls runFrom(), which starts one stage and returns;
 * stageEnded() records the outcome and queues runFrom() for the next index until finishRun()
 * closes the run. Every change to the plan is made on a copy and published whole, so listeners see
 * complete states. The running flag and the in-flight flag are separate, because a cancelled run
 * stops at once while its stage may still be working.
 */
#include "AI/Director/AIDirector.h"

#include "AI/Agent/AITimelineAgent.h"
#include "AI/Director/ProductionLabels.h"
#include "AI/Director/ProductionStageBodies.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/MainThreadContext.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace oryn {

namespace {

// Stands in the stage id field of log lines that concern the run as a whole.
const QString kDirector = QStringLiteral("director");

} // namespace

/// What one run (started or resumed) works with.
struct AIDirector::Run {
    QPointer<EditorStore> store;
    // Points at the caller's agent or at ownAgent below. A caller's agent is not owned and has to
    // outlive the stages run through it.
    IntentRunner* agent = nullptr;
    std::unique_ptr<AITimelineAgent> ownAgent;
    bool resumed = false;
    /// The plan the run works through; another plan published meanwhile ends it.
    QString planId;
    /// The running stage's; a cancel or reset sets it.
    std::shared_ptr<std::atomic<bool>> cancel;
};

AIDirector::AIDirector(ProductionStageRunner runner, QObject* parent)
    : QObject(parent)
    , m_runner(std::move(runner))
{
}

AIDirector::~AIDirector()
{
    // A stage may still be at work when the director goes. The flag is shared with it, so it can
    // be told to stop, and the callbacks find their QPointer empty.
    if (m_run && m_run->cancel)
        m_run->cancel->store(true);
}

AIDirector& AIDirector::shared()
{
    // The application object owns the director and deletes it. The QPointer then reads null, so a
    // later call makes a new one instead of returning a dangling reference.
    static QPointer<AIDirector> director;
    if (!director)
        director = new AIDirector(ProductionStageRunner(ProductionStageBodies::all()), QCoreApplication::instance());
    return *director;
}

void AIDirector::setActivePlan(std::optional<ProductionPlan> plan)
{
    // Publishing an equal plan emits nothing, which keeps listeners from redrawing for no change.
    if (m_activePlan == plan)
        return;
    m_activePlan = std::move(plan);
    Q_EMIT activePlanChanged();
}

void AIDirector::publish(ProductionPlan plan)
{
    setActivePlan(std::move(plan));
}

void AIDirector::setFlags(bool running, bool paused)
{
    // Both flags change under one signal, so a listener never sees the new value of one beside the
    // old value of the other.
    if (m_running == running && m_paused == paused)
        return;
    m_running = running;
    m_paused = paused;
    Q_EMIT runStateChanged();
}

void AIDirector::setProgress(double progress)
{
    if (m_stageProgress == progress)
        return;
    m_stageProgress = progress;
    Q_EMIT stageProgressChanged();
}

void AIDirector::setInFlight(bool inFlight)
{
    if (m_stageInFlight == inFlight)
        return;
    m_stageInFlight = inFlight;
    Q_EMIT runStateChanged();
}

void AIDirector::clearLogs()
{
    if (m_logs.isEmpty())
        return;
    m_logs.clear();
    Q_EMIT logsChanged();
}

void AIDirector::log(const QString& stageId, const QString& message, ProductionLogLevel level)
{
    m_logs.append({QUuid::createUuid(), QDateTime::currentDateTimeUtc(), stageId, message, level});
    m_lastLog = message;
    Q_EMIT logsChanged();
}

// Looks at the in-flight flag, not at m_running: after a cancel or reset the run is over, yet its
// stage still holds the agent until stageEnded() is called.
bool AIDirector::refuseWhileInFlight()
{
    if (!m_stageInFlight)
        return false;
    log(kDirector, QStringLiteral("A stage is still running \u2014 wait for it to end, then try again"),
        ProductionLogLevel::warning);
    return true;
}

void AIDirector::beginRun(EditorStore& store, IntentRunner* agent, JobRegistry* jobs, bool resumed)
{
    // Replacing m_run destroys the previous run's own agent. Callers therefore call
    // refuseWhileInFlight() first, since a stage in flight was given that agent by reference.
    m_run = std::make_unique<Run>();
    m_run->store = &store;
    m_run->resumed = resumed;
    // runFrom() compares this id before each stage, so it must be taken from the plan the caller
    // has just published.
    m_run->planId = m_activePlan ? m_activePlan->id : QString();
    if (!agent) {
        m_run->ownAgent = std::make_unique<AITimelineAgent>(&store);
        if (jobs)
            m_run->ownAgent->setJobRegistry(*jobs);
        agent = m_run->ownAgent.get();
    }
    m_run->agent = agent;
}

void AIDirector::startProduction(EditorStore& store, IntentRunner* agent, JobRegistry* jobs)
{
    if (!m_activePlan || m_running)
        return;
    if (refuseWhileInFlight())
        return;
    setFlags(true, false);
    ProductionPlan plan = *m_activePlan;
    plan.state = ProductionState::inProgress;
    plan.startedAtISO = IsoDate::toString(QDateTime::currentDateTimeUtc());
    publish(plan);
    log(kDirector,
        QStringLiteral("Production started (") + ProductionLabels::mode(plan.interventionMode)
            + QStringLiteral(" mode)"),
        ProductionLogLevel::info);
    beginRun(store, agent, jobs, false);
    // When no enabled stage is pending, the start index stays one past the end, and runFrom() goes
    // straight to finishRun().
    int start = int(plan.stages.size());
    for (int i = 0; i < plan.stages.size(); ++i)
        if (plan.stages.at(i).enabled && plan.stages.at(i).state == StageState::pending) {
            start = i;
            break;
        }
    runFrom(start);
}

void AIDirector::resumeProduction(EditorStore& store, IntentRunner* agent, JobRegistry* jobs)
{
    if (!m_activePlan || !m_paused)
        return;
    if (refuseWhileInFlight())
        return;
    // Only the pause is lifted. m_running is left as it was, because a paused run still counts as
    // running.
    setFlags(m_running, false);
    ProductionPlan plan = *m_activePlan;
    plan.state = ProductionState::inProgress;
    publish(plan);
    // The search is made afresh, so stages skipped or changed during the pause are taken as they
    // are now. With none left the plan is completed here, without a new Run.
    if (const std::optional<int> next = plan.nextEnabledStageIndex()) {
        plan.currentStageIndex = *next;
        publish(plan);
        beginRun(store, agent, jobs, true);
        runFrom(*next);
        return;
    }
    plan.state = ProductionState::complete;
    plan.completedAtISO = IsoDate::toString(QDateTime::currentDateTimeUtc());
    publish(plan);
    setFlags(false, m_paused);
    log(kDirector, QStringLiteral("Production complete"), ProductionLogLevel::success);
}

void AIDirector::runFrom(int index)
{
    if (m_running && m_run && (!m_activePlan || m_activePlan->id != m_run->planId)) {
        // Another plan took this one's place: its stages are not this run's to start.
        log(kDirector, QStringLiteral("The plan was replaced \u2014 production stopped"), ProductionLogLevel::warning);
        setFlags(false, false);
        return;
    }
    // The loop reads m_activePlan anew on every pass instead of holding a copy, and stops at once
    // when a pause or cancel has changed the flags.
    for (int i = index; m_activePlan && i < m_activePlan->stages.size(); ++i) {
        if (!m_running || m_paused || !m_run)
            break;
        const ProductionStage& stage = m_activePlan->stages.at(i);
        if (!stage.enabled || stage.state != StageState::pending)
            continue;
        if (!m_run->store) {
            log(kDirector, QStringLiteral("The timeline was closed \u2014 production stopped"),
                ProductionLogLevel::error);
            setFlags(false, false);
            return;
        }
        // Taken before the plan is published: publishing replaces the plan `stage` is in.
        const QString stageId = stage.id;
        ProductionPlan plan = *m_activePlan;
        plan.currentStageIndex = i;
        plan.markStageStarted(i);
        publish(plan);
        setProgress(0);
        log(stageId, QStringLiteral("Starting: ") + plan.stages.at(i).label, ProductionLogLevel::info);

        // Each stage gets its own flag. Reusing one would let a cancel meant for an earlier stage
        // stop this one as well.
        m_run->cancel = std::make_shared<std::atomic<bool>>(false);
        setInFlight(true);
        const QPointer<AIDirector> self(this);
        // The fraction may be reported from a worker, so it is queued to the director's thread,
        // where members are changed and signals emitted.
        auto onProgress = [self](double fraction) {
            if (self)
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, fraction] {
                        if (self)
                            self->setProgress(fraction);
                    },
                    Qt::QueuedConnection);
        };
        // Kept by value, because another plan may be active when the stage ends; stageEnded() uses
        // it to tell the two apart.
        const QString planId = plan.id;
        FutureThen::onLater(m_runner.runStage(stageId, plan, *m_run->store, *m_run->agent, onProgress, m_run->cancel),
                            mainThreadContext(), [self, i, planId](const StageOutcome& outcome) {
                                if (self)
                                    self->stageEnded(i, planId, outcome);
                            });
        // One call starts at most one stage. The loop only skips over stages that are disabled or
        // not pending; going on is left to stageEnded().
        return;
    }
    finishRun();
}

void AIDirector::stageEnded(int index, const QString& planId, const StageOutcome& outcome)
{
    // Cleared before anything else and whatever became of the plan; otherwise every later start or
    // resume would be refused.
    setInFlight(false);
    const bool resumed = m_run && m_run->resumed;
    const bool stageByStage = m_activePlan && m_activePlan->interventionMode == InterventionMode::stageByStage;
    // Only this stage's outcome goes into the plan as published now; a reset or skip
    // made meanwhile (the stage is no longer running) or another plan stands.
    if (m_activePlan && m_activePlan->id == planId && index < m_activePlan->stages.size()
        && m_activePlan->stages.at(index).state == StageState::running) {
        ProductionPlan plan = *m_activePlan;
        const QString stageId = plan.stages.at(index).id;
        if (outcome) {
            plan.markStageComplete(index, outcome->summary, outcome->changesApplied);
            publish(plan);
            for (const QString& warning : outcome->warnings)
                log(stageId, QStringLiteral("Warning: ") + warning, ProductionLogLevel::warning);
            QString line = QStringLiteral("Complete: ") + outcome->summary;
            if (!resumed) {
                line += QStringLiteral(" (") + CountText::of(outcome->changesApplied, u"change") + QStringLiteral(")");
                if (!outcome->warnings.isEmpty())
                    line += QStringLiteral(" (") + CountText::of(outcome->warnings.size(), u"warning")
                        + QStringLiteral(")");
            }
            log(stageId, line, ProductionLogLevel::success);
            setProgress(1.0);
        } else {
            const QString description = outcome.error().errorDescription();
            plan.markStageFailed(index, description);
            publish(plan);
            log(stageId, QStringLiteral("Failed: ") + description, ProductionLogLevel::error);
            // In stage-by-stage mode a failed stage leaves the bar where it stopped, while an
            // automatic run fills it before moving on.
            if (!stageByStage)
                setProgress(1.0);
        }
        // A cancel or reset made during the stage has cleared m_running, and the run must not come
        // back as paused.
        if (stageByStage && m_running) {
            setFlags(true, true);
            plan.state = ProductionState::paused;
            publish(plan);
            if (!resumed)
                log(kDirector,
                    outcome ? QStringLiteral("Stage complete \u2014 awaiting user review")
                            : QStringLiteral("Paused after failure \u2014 review and resume"),
                    outcome ? ProductionLogLevel::info : ProductionLogLevel::warning);
            // Nothing is queued here, so the run stands still until resumeProduction() makes a new
            // Run.
            return;
        }
    }
    // The next stage starts on a later turn of the event loop.
    const QPointer<AIDirector> self(this);
    // A failure does not end an automatic run: the next index is tried either way. A pause, cancel
    // or plan change that arrives before this call is handled is noticed in runFrom().
    QMetaObject::invokeMethod(
        this,
        [self, index] {
            if (self)
                self->runFrom(index + 1);
        },
        Qt::QueuedConnection);
}

void AIDirector::finishRun()
{
    if (!m_activePlan)
        return;
    if (!m_running) // stopped by a cancel or reset, which said so
        return;
    ProductionPlan plan = *m_activePlan;
    if (plan.isAllComplete()) {
        plan.state = ProductionState::complete;
        plan.completedAtISO = IsoDate::toString(QDateTime::currentDateTimeUtc());
        publish(plan);
        setFlags(false, m_paused);
        QString line =
            QStringLiteral("Production complete \u2014 ") + CountText::of(plan.totalChangesApplied(), u"total change");
        if (!(m_run && m_run->resumed))
            line += QStringLiteral(" across ") + CountText::of(plan.completedStageCount(), u"stage");
        log(kDirector, line, ProductionLogLevel::success);
        return;
    }
    // A paused run also comes through here after the loop breaks. Its flags stay up, because
    // resumeProduction() works only while m_paused is set.
    if (!m_paused)
        setFlags(false, false);
}

void AIDirector::skipCurrentStage()
{
    if (!m_activePlan)
        return;
    // The index comes from the plan and may not fit its stage list, for example when the list is
    // empty.
    const int i = m_activePlan->currentStageIndex;
    if (i < 0 || i >= m_activePlan->stages.size())
        return;
    ProductionPlan plan = *m_activePlan;
    // A stage that was running no longer passes the running test in stageEnded(), so its late
    // outcome does not overwrite the skip.
    plan.stages[i].state = StageState::skipped;
    publish(plan);
    log(plan.stages.at(i).id, QStringLiteral("Skipped by user"), ProductionLogLevel::warning);
}

void AIDirector::pauseProduction()
{
    if (!m_activePlan || !m_running)
        return;
    // The cancel flag is left alone: the running stage finishes and its outcome is recorded, and
    // runFrom() then stops before the next one.
    setFlags(true, true);
    ProductionPlan plan = *m_activePlan;
    plan.state = ProductionState::paused;
    publish(plan);
    log(kDirector, QStringLiteral("Production paused by user"), ProductionLogLevel::warning);
}

void AIDirector::cancelProduction()
{
    if (!m_activePlan)
        return;
    // A finished production stays finished.
    if (m_activePlan->state == ProductionState::complete && !m_running)
        return;
    // The flags go down before the stage is signalled, so its outcome cannot start another stage.
    // m_stageInFlight stays set until the stage has really returned.
    setFlags(false, false);
    if (m_run && m_run->cancel)
        m_run->cancel->store(true);
    ProductionPlan plan = *m_activePlan;
    plan.state = ProductionState::failed;
    publish(plan);
    log(kDirector, QStringLiteral("Production cancelled by user"), ProductionLogLevel::error);
}

void AIDirector::resetPlan()
{
    if (!m_activePlan)
        return;
    setFlags(false, false);
    // The running stage is stopped too: its edit must not outlive the plan it belonged to.
    if (m_run && m_run->cancel)
        m_run->cancel->store(true);
    ProductionPlan plan = *m_activePlan;
    // Only the results of the run are wiped. Which stages exist and which are enabled stays as the
    // user set it.
    for (ProductionStage& stage : plan.stages) {
        stage.state = StageState::pending;
        stage.startedAtISO.reset();
        stage.completedAtISO.reset();
        stage.resultSummary.reset();
        stage.error.reset();
        stage.durationSeconds.reset();
        stage.changesApplied = 0;
    }
    plan.state = ProductionState::planning;
    plan.currentStageIndex = 0;
    plan.startedAtISO.reset();
    plan.completedAtISO.reset();
    publish(plan);
    // No signal is needed here, since the log() call that follows emits logsChanged for the
    // emptied list and the new line together.
    m_logs.clear();
    log(kDirector, QStringLiteral("Plan reset to planning state"), ProductionLogLevel::info);
}

} // namespace oryn
