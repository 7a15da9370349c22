#pragma once

#include "AI/Provider/AILearningEvent.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class AILearningEventLog;
class AITimelineAgent;
class InHouseWorkflowRouter;
class LearningModuleStore;
struct AIEditResult;

/// The user's decisions on the two kinds of AI draft of one window.
///
/// The store's pending draft (a plan the free-text task offered) is applied as
/// one AI-marked undo step named after the plan: its operations run through a
/// timeline agent one after another inside one outer transaction, so a failing
/// operation rolls back everything the draft did and the toast names it (the
/// draft is then offered again). The review panel may narrow it to the
/// operations the user accepted, which run in plan order. Rejecting drops it.
/// Each decision writes one learning event when the user agreed to AI learning,
/// and none from the single operations inside it.
///
/// The proposed local draft (InHouseRuns) is applied as the agent's draft-
/// timeline edit.
///
/// Main thread only.
class InHouseDraftDecisions : public QObject {
    Q_OBJECT
public:
    explicit InHouseDraftDecisions(InHouseWorkflowRouter& router);
    ~InHouseDraftDecisions() override;

    static InHouseDraftDecisions& of(InHouseWorkflowRouter& router);

    /// Applies the pending draft, or only the operations whose ids are in
    /// `acceptedIDs` (all of them when none are given); returns at once. Nothing
    /// happens without a pending draft or a timeline.
    void applyPendingDraft(const std::optional<QSet<QString>>& acceptedIDs = std::nullopt);
    /// Drops the pending draft and records the rejection.
    void rejectPendingDraft();
    /// Puts the proposed local draft's clips on the timeline through the agent.
    void applyProposedInHouseDraft();

    /// Records a decision when the stored consent is "agreed"; then sets the
    /// learning store's live event count once the log is loaded.
    void emitLearningEvent(AILearningEventType eventType, const std::optional<QString>& draftID,
                           const QString& projectID);

    bool isApplying() const { return m_applying; }

    /// Where events go and the count is shown (the shared log and store by default; not owned).
    void setLearning(AILearningEventLog* log, LearningModuleStore* modules);

Q_SIGNALS:
    void pendingDraftDecided(bool applied);
    void proposedDraftApplied(bool success);

private:
    QString projectIDForEvents() const;
    QString aspectKey() const;

    InHouseWorkflowRouter& m_router;
    /// Runs the pending draft's operations; its own learning events are off, since
    /// the decision is logged once.
    std::unique_ptr<AITimelineAgent> m_draftAgent;
    AILearningEventLog* m_log = nullptr;
    LearningModuleStore* m_modules = nullptr;
    bool m_applying = false;
};

} // namespace oryn
