#include "Core/Store/EditorStore.h"

// Nested transaction levels: a caller that runs an edit on behalf of someone
// else (the timeline agent) opens a level of its own, so a failure rolls back
// only what happened inside it, and the edit's step is named after the first
// commit or command made directly inside it.

namespace oryn {

void EditorStore::noteLevelStep(const QString& name, bool isAIGenerated)
{
    if (m_levels.isEmpty())
        return;
    TransactionLevel& level = m_levels.last();
    if (m_transactionDepth != level.baseDepth + 1 || level.stepName)
        return;
    level.stepName = name;
    level.stepIsAIGenerated = isAIGenerated;
}

void EditorStore::restoreLevel(const TransactionLevel& level)
{
    if (level.openingTimeline) {
        const auto current = timelineAt(level.timelineKey);
        if (!current || !(*current == *level.openingTimeline)) {
            if (!writeTimeline(level.timelineKey, *level.openingTimeline))
                replaceCurrentTimeline(*level.openingTimeline);
        }
    }
    setBeatMarkerFrames(level.openingBeats);
}

void EditorStore::beginNestedTransaction()
{
    TransactionLevel level;
    level.baseDepth = m_transactionDepth;
    level.openingTimeline = currentTimeline();
    level.timelineKey = level.openingTimeline ? currentTimelineKey() : QString();
    level.openingBeats = m_beatMarkerFrames;
    beginTransaction();
    m_levels.append(std::move(level));
}

bool EditorStore::commitNestedTransaction(const QString& fallbackName)
{
    if (m_levels.isEmpty())
        return false;
    const TransactionLevel level = m_levels.takeLast();
    // Transactions an edit left open inside its level close with it.
    m_transactionDepth = level.baseDepth + 1;
    std::optional<Timeline> current = timelineAt(level.timelineKey);
    if (!current)
        current = currentTimeline();
    const bool changed = current != level.openingTimeline || m_beatMarkerFrames != level.openingBeats;
    const QString name = level.stepName.value_or(fallbackName);
    const bool isAIGenerated = level.stepName ? level.stepIsAIGenerated : false;
    if (level.baseDepth > 0) {
        --m_transactionDepth;
        if (changed)
            noteLevelStep(name, isAIGenerated);
        return changed;
    }
    if (!changed) {
        m_transactionDepth = 0;
        m_transactionOpeningSnapshot.reset();
        m_transactionTimelineKey.clear();
        m_transactionOpeningBeats.clear();
        return false;
    }
    commitTransaction(name, isAIGenerated);
    return true;
}

void EditorStore::rollbackNestedTransaction()
{
    if (m_levels.isEmpty())
        return;
    const TransactionLevel level = m_levels.takeLast();
    restoreLevel(level);
    m_transactionDepth = level.baseDepth;
    if (level.baseDepth == 0) {
        m_transactionOpeningSnapshot.reset();
        m_transactionTimelineKey.clear();
        m_transactionOpeningBeats.clear();
    }
}

} // namespace oryn
