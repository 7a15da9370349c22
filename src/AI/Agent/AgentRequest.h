#pragma once

#include "AI/Provider/AILearningConsentState.h"
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace oryn {

class AgentChannelAnalytics;
class AgentGraphSource;
class EditorStore;
class JobContext;
class JobRegistry;
struct AIQualityReport;

/// The apply part of an agent operation: runs on the GUI thread, synchronously,
/// inside the agent's own transaction level, on the store's timeline as it is
/// then (`timeline`, protection marked when the intent asks for it). It changes
/// the document only through the store and finds clips by id.
using AgentApply = std::function<AIEditResult(EditorStore& store, const Timeline& timeline)>;
/// Applies `part` under `intent` as a step of its own, inside a level of the agent
/// that rolls back alone when the part fails.
using AgentStep = std::function<AIEditResult(const AIEditIntent& intent, const AgentApply& part)>;

/// What an operation is given when its intent's turn comes: the intent, the
/// store's timeline at that moment (protection marked when asked), the store
/// (which may go away while an analysis runs), where analyses run, and the
/// intent's cancel request, which is set when the store goes, and the source of
/// perception graphs.
struct AgentRequest {
    AIEditIntent intent;
    Timeline timeline;
    QPointer<EditorStore> store;
    JobRegistry* jobs = nullptr;
    std::shared_ptr<JobContext> job;
    /// Where the timeline's perception graph comes from (reused while it is current).
    std::shared_ptr<AgentGraphSource> graphs;
    /// The channel learner's analyses, safe on any thread.
    std::shared_ptr<const AgentChannelAnalytics> analytics;
    /// For operations that make several steps in turn before their own answer
    /// (the run of every feature command): applies one of them now.
    AgentStep applyStep;
    /// Keeps a quality report as the agent's last one.
    std::function<void(const AIQualityReport&)> keepQualityReport;
    /// Whether the user agreed to AI learning, read when asked.
    std::function<AILearningConsentState()> consent;
};

} // namespace oryn
