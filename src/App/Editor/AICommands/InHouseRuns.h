#pragma once

#include "AI/Provider/AIDraftVersion.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class InHouseWorkflowRouter;
template <class T>
class JobSlot;

/// The four in-house runs of one window (readiness check, quick fix, next step,
/// local draft) and the perception graph each builds first.
///
/// Every run takes a copy of the current timeline, builds its graph with the
/// perception builder on a worker, plans on the same worker, and acts on the GUI
/// thread: the readiness toast, the plan applied as one step, or the proposed
/// draft kept here for review and apply. Builds are numbered: only the newest build
/// publishes its graph to the store and clears the background status, so an
/// older build that finishes late never replaces a newer graph. Every run ends in
/// exactly one toast.
class InHouseRuns : public QObject {
    Q_OBJECT
public:
    enum class Kind { readiness, quickFix, nextStep, draft };
    using Planner = std::function<AIEditPlan(const AIEditPlanningRequest& request)>;
    /// A draft for the request; none when the provider fails (the run then drafts locally).
    using DraftProvider = std::function<std::optional<AIDraftVersion>(const AIFullStudioDraftRequest& request)>;

    explicit InHouseRuns(InHouseWorkflowRouter& router);
    ~InHouseRuns() override;

    static InHouseRuns& of(InHouseWorkflowRouter& router);

    /// Starts one run with `query` as the planner's prompt; returns at once.
    void start(Kind kind, const QString& query);

    /// The planning request for `query` on `timeline` with `graph`: the open
    /// project's id ("active-project" without one), the selection in timeline order
    /// or else the first three storyline clips, suggestive mode.
    AIEditPlanningRequest planningRequest(const QString& query, const Timeline& timeline,
                                          const PerceptionGraph& graph) const;

    void setPerceptionBuilder(AnalysisResults::PerceptionBuilder builder) { m_builder = std::move(builder); }
    void setPlanner(Planner planner) { m_planner = std::move(planner); }
    void setDraftProvider(DraftProvider provider) { m_draftProvider = std::move(provider); }

    /// The local draft the last draft run proposed (its plan for review), and the
    /// clip list that applying it puts on the timeline.
    const std::optional<AIDraftVersion>& proposedDraft() const { return m_proposedDraft; }
    const QList<Clip>& proposedDraftClips() const { return m_proposedDraftClips; }
    /// Replaces both; proposedDraftChanged() follows when anything changed.
    void setProposedDraft(std::optional<AIDraftVersion> draft, QList<Clip> clips);

    /// Runs started and not yet ended.
    int runningCount() const { return m_running; }

Q_SIGNALS:
    void runEnded(Kind kind);
    void proposedDraftChanged();

private:
    struct Outcome;
    void finish(Kind kind, const Timeline& analysed, quint64 build, qint64 builtAt, const Outcome& outcome);

    InHouseWorkflowRouter& m_router;
    AnalysisResults::PerceptionBuilder m_builder;
    Planner m_planner;
    DraftProvider m_draftProvider;
    std::unique_ptr<JobSlot<std::shared_ptr<const Outcome>>> m_jobs;
    std::optional<AIDraftVersion> m_proposedDraft;
    QList<Clip> m_proposedDraftClips;
    quint64 m_builds = 0;
    int m_running = 0;
    /// Runs that show the progress strip: the last of them to end lowers it.
    int m_stripRuns = 0;
};

} // namespace oryn
