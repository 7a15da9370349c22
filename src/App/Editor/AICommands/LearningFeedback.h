#pragma once

namespace oryn {

class AITimelineAgent;
class LearningModuleStore;
class UserStyleProfiler;

/// Where the AI edits a user accepts teach the editor: every edit the agent logs
/// as accepted (which it does only while the user agrees to AI learning) reaches
/// the style profiler with its kind and the thresholds in force at that moment,
/// and the profiler moves the learning thresholds for that kind of edit.
namespace LearningFeedback {

/// Connects `agent`'s accepted edits to `profiler`, reading the thresholds from
/// `modules`. Neither is owned; reports stop when either is gone.
void attach(AITimelineAgent& agent, UserStyleProfiler& profiler, LearningModuleStore& modules);

} // namespace LearningFeedback

} // namespace oryn
