/*
 * Registers an observer on the agent that passes each reported operation tag to the profiler
 * together with freshly resolved thresholds.
 */
#include "App/Editor/AICommands/LearningFeedback.h"

#include "AI/Agent/AITimelineAgent.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Creator/UserStyleProfiler.h"

#include <QPointer>

namespace oryn::LearningFeedback {

void attach(AITimelineAgent& agent, UserStyleProfiler& profiler, LearningModuleStore& modules)
{
    QPointer<UserStyleProfiler> learner(&profiler);
    QPointer<LearningModuleStore> thresholds(&modules);
    agent.setLearnedEditObserver([learner, thresholds](const QString& operationTag) {
        // Both are checked on each report, since the agent can keep this observer after either
        // object is destroyed.
        if (learner && thresholds)
            learner->recordAccept(thresholds->resolveThresholds(), operationTag);
    });
}

} // namespace oryn::LearningFeedback
