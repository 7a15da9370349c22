#pragma once

#include "AI/Director/ProductionLogEntry.h"
#include "AI/Director/ProductionPlan.h"
#include "AI/Director/ProductionStageRunner.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace oryn {

class AITimelineAgent;
class EditorStore;
class IntentRunner;
class JobRegistry;

/// Runs a production plan over the open timeline, one stage after another.
///
/// The director holds the active plan and publishes it, the two run flags, the
/// running stage's progress and the log; the production panel shows them and calls
/// the operations. A run edits through an agent bound to the run's store (the
/// caller's, or one the director makes for the run) and holds the store weakly: a
/// store closed mid-run ends the run with a log line, its stage rolled back.
///
/// Only one stage runs at a time: a start or resume while a stage is still running
/// is refused with a log line. A pause halts the run before its next stage; a cancel
/// or reset reaches the running stage at its next intent or retry, which then rolls
/// its step back. When a stage ends, the run writes only that stage's outcome into
/// the plan as it is published then, so the user's pause, cancel, skip or reset made
/// meanwhile stands. In Stage by Stage mode the run halts after every stage.
///
/// Confined to the GUI thread; stage work runs on workers through the agent.
class AIDirector : public QObject {
    Q_OBJECT

public:
    /// A director of its own, for tests and hosts that run one beside the shared one.
    explicit AIDirector(ProductionStageRunner runner, QObject* parent = nullptr);
    ~AIDirector() override;

    /// The process-wide director with the eighteen stages, made on first use.
    static AIDirector& shared();

    const std::optional<ProductionPlan>& activePlan() const { return m_activePlan; }
    /// Replaces the plan (none clears it); a run keeps going over the new plan's stages.
    void setActivePlan(std::optional<ProductionPlan> plan);
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    /// True while a stage's work has not come back yet.
    bool isStageInFlight() const { return m_stageInFlight; }
    double stageProgress() const { return m_stageProgress; }
    const QString& lastLog() const { return m_lastLog; }
    const QList<ProductionLogEntry>& logs() const { return m_logs; }
    /// Empties the log (the panel does at launch); lastLog stays.
    void clearLogs();

    /// Appends one line and makes it the last.
    void log(const QString& stageId, const QString& message, ProductionLogLevel level);

    /// Runs the active plan's enabled pending stages on `store` through `agent`
    /// (an agent bound to `store` made for the run when none, its analyses run as
    /// jobs of `jobs`, the session's). Returns at once; the run goes on in the event loop.
    void startProduction(EditorStore& store, IntentRunner* agent = nullptr, JobRegistry* jobs = nullptr);
    /// Continues a paused run with the next enabled pending stage, or completes the plan.
    void resumeProduction(EditorStore& store, IntentRunner* agent = nullptr, JobRegistry* jobs = nullptr);
    void skipCurrentStage();
    void pauseProduction();
    void cancelProduction();
    void resetPlan();

    ProductionStageRunner& stageRunner() { return m_runner; }

Q_SIGNALS:
    void activePlanChanged();
    /// isRunning, isPaused or isStageInFlight changed.
    void runStateChanged();
    void stageProgressChanged();
    void logsChanged();

private:
    struct Run;

    void publish(ProductionPlan plan);
    void setFlags(bool running, bool paused);
    void setProgress(double progress);
    void setInFlight(bool inFlight);
    bool refuseWhileInFlight();
    void beginRun(EditorStore& store, IntentRunner* agent, JobRegistry* jobs, bool resumed);
    void runFrom(int index);
    void stageEnded(int index, const QString& planId, const StageOutcome& outcome);
    void finishRun();

    ProductionStageRunner m_runner;
    std::optional<ProductionPlan> m_activePlan;
    bool m_running = false;
    bool m_paused = false;
    bool m_stageInFlight = false;
    double m_stageProgress = 0;
    QString m_lastLog;
    QList<ProductionLogEntry> m_logs;
    std::unique_ptr<Run> m_run;
};

} // namespace oryn
