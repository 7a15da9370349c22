// The store's edit path: execute, transactions, undo and redo.

#include "Core/Engine/ConstraintSolver.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

bool EditorStore::replaceCurrentTimeline(const Timeline& timeline)
{
    if (!m_project)
        return false;
    const QString target = m_selectedTimelineID.value_or(timeline.id);
    bool written = false;
    for (Timeline& candidate : m_project->timelines) {
        if (candidate.id == target) {
            candidate = timeline;
            written = true;
            break;
        }
    }
    if (!written && m_project->compoundTimelines) {
        auto found = m_project->compoundTimelines->find(target);
        if (found != m_project->compoundTimelines->end()) {
            *found = timeline;
            written = true;
        }
    }
    if (!written)
        return false;
    publishProject();
    setSelectedTimelineID(timeline.id);
    return true;
}

void EditorStore::publishUndoFlags()
{
    m_canUndo = !m_undoStack.isEmpty();
    Q_EMIT undoStateChanged();
    Q_EMIT changed();
    m_canRedo = !m_redoStack.isEmpty();
    Q_EMIT undoStateChanged();
    Q_EMIT changed();
}

void EditorStore::bumpMutationCount()
{
    ++m_mutationCount;
    Q_EMIT mutationCountChanged(m_mutationCount);
    Q_EMIT changed();
}

void EditorStore::record(QUuid id, const QString& name, bool isAIGenerated, const Timeline& before,
                         const Timeline& after)
{
    // The newest recorded state usually is this step's "before": share it whole.
    CompactTimeline compactBefore = (m_head && m_head->first == before)
                                        ? m_head->second
                                        : CompactTimeline(before, m_head ? &m_head->second : nullptr);
    CompactTimeline compactAfter(after, &compactBefore);
    m_head.emplace(after, compactAfter);
    m_undoStack.append(std::make_shared<const RecordedCommand>(id, name, isAIGenerated, std::move(compactBefore),
                                                               std::move(compactAfter)));
    if (m_undoStack.size() > kUndoDepthCap)
        m_undoStack.remove(0, m_undoStack.size() - kUndoDepthCap);
    m_redoStack.clear();
    publishUndoFlags();
    bumpMutationCount();
}

void EditorStore::execute(const CommandPtr& command)
{
    if (!command)
        return;
    const auto current = currentTimeline();
    if (!current)
        return;
    Timeline changed = *current;
    command->execute(changed);
    const Timeline resolved = ConstraintSolver::resolve(changed, m_editMode, *current);
    // A result that lands nowhere is not an edit: nothing to undo, count or log.
    if (!replaceCurrentTimeline(resolved))
        return;
    if (m_transactionDepth != 0)
        return;

    record(command->id(), command->name(), command->isAIGenerated(), *current, resolved);

    CrashSafeUndoEntry entry;
    entry.id = newUuidString();
    entry.projectID = m_project ? m_project->id : QStringLiteral("unknown");
    entry.commandName = command->name();
    entry.isAIGenerated = command->isAIGenerated();
    entry.beforeTimelineID = current->id;
    entry.afterTimelineID = resolved.id;
    entry.affectedClipCount = std::max(current->primaryStoryline.size(), resolved.primaryStoryline.size());
    entry.timestampISO8601 = IsoDate::toString(QDateTime::currentDateTimeUtc());
    CrashSafeUndoLog::append(entry);
}

void EditorStore::executeSnapshot(const QString& name, const Timeline& before, const Timeline& after,
                                  bool isAIGenerated)
{
    execute(std::make_shared<const TimelineSnapshotCommand>(name, before, after, isAIGenerated));
}

void EditorStore::beginTransaction()
{
    if (m_transactionDepth == 0)
        m_transactionOpeningSnapshot = currentTimeline();
    ++m_transactionDepth;
}

void EditorStore::commitTransaction(const QString& name, bool isAIGenerated)
{
    if (m_transactionDepth <= 0)
        return;
    if (--m_transactionDepth > 0)
        return;
    if (!m_transactionOpeningSnapshot)
        return;
    const auto current = currentTimeline();
    if (!current)
        return;
    const Timeline before = std::move(*m_transactionOpeningSnapshot);
    m_transactionOpeningSnapshot.reset();
    record(QUuid::createUuid(), name, isAIGenerated, before, *current);
}

void EditorStore::rollbackTransaction()
{
    if (m_transactionDepth <= 0)
        return;
    m_transactionDepth = 0;
    if (m_transactionOpeningSnapshot) {
        const Timeline snapshot = std::move(*m_transactionOpeningSnapshot);
        m_transactionOpeningSnapshot.reset();
        replaceCurrentTimeline(snapshot);
    }
}

void EditorStore::undo()
{
    // An open transaction owns the timeline until it closes; moving the history
    // under it would let its commit record a step that spans the undo.
    if (m_undoStack.isEmpty() || m_transactionDepth > 0)
        return;
    const auto current = currentTimeline();
    if (!current)
        return;
    const auto command = m_undoStack.takeLast();
    Timeline restored = *current;
    command->undo(restored);
    replaceCurrentTimeline(restored);
    m_head.emplace(restored, command->before());
    m_redoStack.append(command);
    publishUndoFlags();
    bumpMutationCount();
}

void EditorStore::redo()
{
    if (m_redoStack.isEmpty() || m_transactionDepth > 0)
        return;
    const auto current = currentTimeline();
    if (!current)
        return;
    const auto command = m_redoStack.takeLast();
    // The recorded result is already resolved: put it back exactly as the edit left it.
    Timeline redone = *current;
    command->execute(redone);
    replaceCurrentTimeline(redone);
    m_head.emplace(redone, command->after());
    m_undoStack.append(command);
    publishUndoFlags();
    bumpMutationCount();
}

void EditorStore::replaceTimeline(const Timeline& timeline)
{
    const auto current = currentTimeline();
    if (!current)
        return;
    executeSnapshot(QStringLiteral("Restore Snapshot"), *current, timeline, false);
}

} // namespace oryn
