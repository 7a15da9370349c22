#pragma once

#include "Core/CreatorStyle/ChannelStyleProfile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class AILearningEventLog;
class EditorStore;
class LearningModuleStore;
class StyleMatchHistoryStore;
struct StyleDNAMetrics;
struct PerceptionGraph;
struct Timeline;

/// Where "Learn from Timeline" records what it measured. Each member left null
/// takes the process-wide one.
struct LearnFromTimelineServices {
    LearningModuleStore* modules = nullptr;
    StyleMatchHistoryStore* history = nullptr;
    AILearningEventLog* log = nullptr;
    /// The curated creator profiles, in library order; none: the shared library's.
    std::optional<QList<ChannelStyleProfile>> curatedProfiles;
    /// The moment of the click, in local time; none: now.
    std::function<QDateTime()> now;
};

/// "Learn from Timeline" and the measures it shares with the learning analytics.
namespace LearnFromTimeline {

/// "Learn from Timeline": measures the style of the open timeline, records one
/// style-match snapshot (the history keeps one per day and module) and logs one
/// learning event. Without an open timeline nothing happens and it returns false.
bool learn(const EditorStore& store, const LearnFromTimelineServices& services = {});

/// The style metrics of the cut as the AI controls measure it: the timeline's
/// clips at its frame rate (at least 1), with the cut's warmth taken from the
/// perception graph's shots when there are any.
StyleDNAMetrics measuredStyle(const Timeline& timeline, const PerceptionGraph* graph);

/// The index of the curated profile closest in pacing to `pacing` (0…1); the
/// earliest of equally close ones; none without profiles.
std::optional<qsizetype> closestCreatorByPacing(const QList<ChannelStyleProfile>& profiles, double pacing);

} // namespace LearnFromTimeline

} // namespace oryn
