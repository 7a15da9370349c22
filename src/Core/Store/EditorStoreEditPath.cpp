// The store's edit path: execute, coalesced steps, transactions, undo and redo.

#include "Core/Engine/Timeline/ConstraintSolver.h"
#include "Core/Engine/Timeline/SourceRangeInvariant.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/HandledEffectTypes.h"
#include "Core/Store/ProjectWriteGate.h"
#include "Core/Store/RecoveryKey.h"
#include "Core/Store/StoreLogging.h"
#include "Core/Store/TimelineChange.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/OffThreadRelease.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <optional>
#include <utility>

namespace oryn {

namespace {
/// The selection without the clips a step of the history took out of the timeline:
/// after undoing a duplicate the copy is gone, and so is its place in the selection.
QSet<QString> selectionStillThere(const QSet<QString>& selected, const Timeline& before, const Timeline& after)
{
    QSet<QString> kept;
    for (const QString& id : selected)
        if (!findClip(before, id) || findClip(after, id))
            kept.insert(id);
    return kept;
}
} // namespace

namespace {

/// Queues the state a recorded change left a timeline in, for the crash-safe
/// log's replay: every recorded step (an undo and a redo too) and every change
/// of a timeline outside the history.
void journalStep(const EditorStore& store, const std::optional<Project>& project, const QString& key,
                 const Timeline& timeline)
{
    // A read-only session's steps are nobody's unsaved work: the writer's journal stays its own.
    if (project && !ProjectWriteGate::refusal(store, ProjectWritePath::replayJournal))
        CrashSafeUndoLog::appendStep(RecoveryKey::of(store), key, timeline);
}

/// Logs a recorded command for the crash-safe log, unless this store's session is
/// read-only: asked of the store's own gate, as a writer of the same project in
/// another window of this process makes a question by project id say yes.
void logCommand(const EditorStore& store, const CrashSafeUndoEntry& entry)
{
    if (!ProjectWriteGate::refusal(store, ProjectWritePath::replayJournal))
        CrashSafeUndoLog::append(entry);
}

CrashSafeUndoEntry undoEntry(const std::optional<Project>& project, const QString& name, bool isAIGenerated,
                             const Timeline& before, const Timeline& after)
{
    CrashSafeUndoEntry entry;
    entry.id = newUuidString();
    entry.projectID = project ? project->id : QStringLiteral("unknown");
    entry.commandName = name;
    entry.isAIGenerated = isAIGenerated;
    entry.beforeTimelineID = before.id;
    entry.afterTimelineID = after.id;
    entry.affectedClipCount = std::max(before.primaryStoryline.size(), after.primaryStoryline.size());
    entry.timestampISO8601 = IsoDate::toString(QDateTime::currentDateTimeUtc());
    return entry;
}

/// What the last resolve of each store learnt of the lists it returned (see
/// SurveyedLists), so that resolving the store's next edit reads only the clips
/// that edit changed. An entry goes with its store.
class ResolveSurveys {
public:
    static std::optional<SurveyedLists> of(const EditorStore* store)
    {
        const QMutexLocker lock(&mutex());
        const auto found = table().constFind(store);
        if (found == table().cend())
            return std::nullopt;
        return *found;
    }

    static void keep(EditorStore* store, SurveyedLists lists)
    {
        const QMutexLocker lock(&mutex());
        table().insert(store, std::move(lists));
        if (watched().contains(store))
            return;
        watched().insert(store);
        QObject::connect(store, &QObject::destroyed, [store] {
            const QMutexLocker dropping(&mutex());
            table().remove(store);
            watched().remove(store);
        });
        // A project closed or replaced takes its lists along: they are not kept
        // alive here until the next edit.
        QObject::connect(store, &EditorStore::projectChanged, store, [store] {
            const QMutexLocker dropping(&mutex());
            table().remove(store);
        });
    }

private:
    static QSet<const EditorStore*>& watched()
    {
        static QSet<const EditorStore*> stores;
        return stores;
    }

    static QHash<const EditorStore*, SurveyedLists>& table()
    {
        static QHash<const EditorStore*, SurveyedLists> surveys;
        return surveys;
    }
    static QMutex& mutex()
    {
        static QMutex lock;
        return lock;
    }
};

} // namespace

QString EditorStore::currentTimelineKey() const
{
    if (!m_project)
        return {};
    if (m_selectedTimelineID)
        return *m_selectedTimelineID;
    return m_project->timelines.isEmpty() ? QString() : m_project->timelines.first().id;
}

std::optional<Timeline> EditorStore::timelineAt(const QString& key) const
{
    if (!m_project)
        return std::nullopt;
    for (const Timeline& timeline : m_project->timelines)
        if (timeline.id == key)
            return timeline;
    if (m_project->compoundTimelines) {
        const auto found = m_project->compoundTimelines->constFind(key);
        if (found != m_project->compoundTimelines->cend())
            return *found;
    }
    return std::nullopt;
}

std::optional<QString> EditorStore::writeTimeline(const QString& key, const Timeline& timeline)
{
    if (!m_project)
        return std::nullopt;
    const bool wasCurrent = key == currentTimelineKey();
    Timeline* slot = nullptr;
    QString newKey = key;
    for (Timeline& candidate : m_project->timelines) {
        if (candidate.id == key) {
            slot = &candidate;
            newKey = timeline.id;
            break;
        }
    }
    if (!slot && m_project->compoundTimelines) {
        auto found = m_project->compoundTimelines->find(key);
        if (found != m_project->compoundTimelines->end())
            slot = &*found;
    }
    if (!slot)
        return std::nullopt;
    if (!(*slot == timeline)) {
        // The old state goes to the notice, which works out the changed
        // clips only if a listener asks for them.
        const TimelineChange change(std::exchange(*slot, timeline), timeline);
        Q_EMIT timelineChanged(newKey, change);
    }
    if (wasCurrent)
        setSelectedTimelineID(newKey);
    return newKey;
}

bool EditorStore::replaceCurrentTimeline(const Timeline& timeline)
{
    if (!m_project)
        return false;
    const QString key = m_selectedTimelineID.value_or(timeline.id);
    const bool wasSelected = m_selectedTimelineID.has_value();
    const auto written = writeTimeline(key, timeline);
    if (!written)
        return false;
    // After the first edit the selection is explicit even if it was unset before.
    if (!wasSelected)
        setSelectedTimelineID(*written);
    return true;
}

void EditorStore::publishUndoFlags()
{
    const bool canUndo = !m_undoStack.isEmpty();
    const bool canRedo = !m_redoStack.isEmpty();
    if (canUndo == m_canUndo && canRedo == m_canRedo)
        return;
    m_canUndo = canUndo;
    m_canRedo = canRedo;
    Q_EMIT undoStateChanged();
}

void EditorStore::bumpMutationCount()
{
    ++m_mutationCount;
    Q_EMIT mutationCountChanged(m_mutationCount);
    updateModified();
}

QUuid EditorStore::historyState() const
{
    return m_undoStack.isEmpty() ? m_historyBase : m_undoStack.last()->id();
}

void EditorStore::updateModified()
{
    const bool modified = m_dirtyOutsideHistory || historyState() != m_savedState;
    if (modified == m_modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(m_modified);
}

void EditorStore::setDirtyOutsideHistory()
{
    m_dirtyOutsideHistory = true;
    updateModified();
}

void EditorStore::markSaved()
{
    m_savedState = historyState();
    m_dirtyOutsideHistory = false;
    updateModified();
}

RecordedCommand* EditorStore::record(QUuid id, const QString& name, bool isAIGenerated, const Timeline& before,
                                     const Timeline& after, const QString& beforeKey, const QString& afterKey,
                                     const QList<qint64>& beatsBefore, bool journal)
{
#ifndef NDEBUG
    // Edits through execute() are held to the source ranges' rules before they
    // land; a step put together another way (a transaction's direct writes) is
    // checked here, in debug builds, as it is recorded.
    if (const auto broken = sourceRangeRefusal(before, after))
        qCCritical(lcEditorStore) << "step" << name << "leaves a clip's source range broken:" << *broken;
#endif
    // The newest recorded state usually is this step's "before": share it whole.
    CompactTimeline compactBefore = (m_head && m_head->first == before)
        ? m_head->second
        : CompactTimeline(before, m_head ? &m_head->second : nullptr);
    CompactTimeline compactAfter(after, &compactBefore);
    m_head.emplace(after, compactAfter);
    // Ids name history states; a step that reuses one (a re-executed command)
    // gets its own so the saved state stays unambiguous.
    for (const auto& step : std::as_const(m_undoStack))
        if (step->id() == id)
            id = QUuid::createUuid();
    if (id == m_historyBase || id == m_savedState || id.isNull())
        id = QUuid::createUuid();
    auto step = std::make_shared<RecordedCommand>(id, name, isAIGenerated, std::move(compactBefore),
                                                  std::move(compactAfter), beforeKey, afterKey);
    // Beat frames are analysis state beside the timeline; a step that moved them
    // puts them back when it is undone.
    if (beatsBefore != m_beatMarkerFrames)
        step->setBeatFrames(RecordedCommand::BeatFrames{beatsBefore, m_beatMarkerFrames});
    RecordedCommand* const pushed = step.get();
    m_undoStack.append(std::move(step));
    QList<std::shared_ptr<const RecordedCommand>> dropped = std::exchange(m_redoStack, {});
    if (m_undoStack.size() > kUndoDepthCap) {
        const qsizetype over = m_undoStack.size() - kUndoDepthCap;
        m_historyBase = m_undoStack.at(over - 1)->id();
        dropped.append(m_undoStack.first(over));
        m_undoStack.remove(0, over);
    }
    if (journal)
        journalStep(*this, m_project, afterKey, after);
    dropSteps(std::move(dropped));
    publishUndoFlags();
    bumpMutationCount();
    return pushed;
}

/// Lets go of the history steps an edit dropped. A step holds the clips its edit
/// copied (a ripple's every later clip): letting go of it walks thousands of cold
/// nodes and gives back a share of each one's strings. The step or two an edit
/// drops in the ordinary way (the oldest past the cap, the redo step it replaces)
/// wait for a later turn of this store's thread, so the edit returns without that
/// walk. They are freed on this thread, not on a worker: the counts they give back
/// are the very counts the next edit takes shares of as it copies those clips
/// again, and from two threads each such count's cache line goes back and forth
/// between the cores. Many steps at once (an edit after a long way back through
/// the history) go to a worker, behind the ones already waiting. When no turn
/// comes between edits (a script of edits in one call), at most kBacklog steps
/// wait: the oldest beyond them go at once, so no more are held past the cap.
void EditorStore::dropSteps(QList<std::shared_ptr<const RecordedCommand>> steps)
{
    constexpr qsizetype kFreedHere = 2;
    constexpr qsizetype kBacklog = 4;
    if (steps.isEmpty())
        return;
    if (steps.size() > kFreedHere) {
        QList<std::shared_ptr<const RecordedCommand>> all = std::exchange(m_droppedSteps, {});
        all.append(std::move(steps));
        JobRegistry::serial(QStringLiteral("oryn.history.release"))
            .start([steps = std::move(all)](JobContext&) mutable {
                for (auto& step : steps)
                    step.reset();
            });
        return;
    }
    m_droppedSteps.append(std::move(steps));
    if (m_droppedSteps.size() > kBacklog) {
        QList<std::shared_ptr<const RecordedCommand>> over = m_droppedSteps.first(m_droppedSteps.size() - kBacklog);
        m_droppedSteps.remove(0, over.size());
        for (auto& step : over)
            step.reset();
    }
    if (m_dropTask == 0)
        m_dropTask = scheduleFor(*m_scheduler, 0, this, [this] {
            m_dropTask = 0;
            letGoOfDroppedSteps();
        });
}

void EditorStore::letGoOfDroppedSteps()
{
    QList<std::shared_ptr<const RecordedCommand>> steps = std::exchange(m_droppedSteps, {});
    for (auto& step : steps)
        step.reset();
}

bool EditorStore::applyCommand(const CommandPtr& command, Applied& out)
{
    if (!command)
        return false;
    const auto current = currentTimeline();
    if (!current)
        return false;
    if (const auto reason = command->refusal()) {
        Q_EMIT editRefused(command->name(), *reason);
        return false;
    }
    Timeline changed = *current;
    command->execute(changed);
    // An edit may only bring onto a clip an effect something draws or plays; a
    // type another timeline of the document holds is the document's own.
    const auto projectHolds = [this](EffectType type) {
        if (!m_project)
            return false;
        for (const Timeline& timeline : m_project->timelines)
            if (HandledEffectTypes::holds(timeline, type))
                return true;
        return false;
    };
    if (const auto unhandled = HandledEffectTypes::broughtIn(*current, changed);
        unhandled && !projectHolds(unhandled->type)) {
        Q_EMIT editRefused(command->name(), HandledEffectTypes::refusal(command->name(), *unhandled));
        return false;
    }
    const std::optional<SurveyedLists> known = ResolveSurveys::of(this);
    SurveyedLists learnt;
    Timeline resolved =
        ConstraintSolver::resolve(changed, m_viewState->editMode(), *current, command->childrenFollowFrom(*current),
                                  known ? &*known : nullptr, &learnt);
    ResolveSurveys::keep(this, std::move(learnt));
    // Resolving keeps the old length as a floor; an edit that closed the content
    // up shortens the timeline with it, so every figure shown about it follows.
    resolved.durationFrames = TimelineEngine::lengthAfterEdit(*current, resolved);
    // The saved range of every clip the edit changed says what it plays; an edit
    // that would play frames its media does not have changes nothing.
    resolved = SourceRangeInvariant::agreedChanged(*current, std::move(resolved));
    if (const auto broken = sourceRangeRefusal(*current, resolved)) {
        Q_EMIT editRefused(command->name(), *broken);
        return false;
    }
    // Without an explicit selection the result goes under its own id.
    const QString key = m_selectedTimelineID.value_or(resolved.id);
    // A result that lands nowhere is not an edit: nothing to undo, count or log.
    const bool wasSelected = m_selectedTimelineID.has_value();
    const auto written = writeTimeline(key, resolved);
    if (!written)
        return false;
    if (!wasSelected)
        setSelectedTimelineID(*written);
    out.beatsBefore = m_beatMarkerFrames;
    if (const auto change = command->beatFramesChange())
        setBeatMarkerFrames(change->appliedTo(out.beatsBefore));
    out.before = *current;
    out.after = std::move(resolved);
    out.beforeKey = key;
    out.afterKey = *written;
    return true;
}

void EditorStore::execute(const CommandPtr& command)
{
    if (!command)
        return;
    // A plain step ends any merge before it; recording it first would journal out of order.
    if (m_transactionDepth == 0)
        closeMerge();
    Applied applied;
    if (!applyCommand(command, applied))
        return;
    if (m_transactionDepth != 0) {
        noteLevelStep(command->name(), command->isAIGenerated());
        return;
    }
    record(command->id(), command->name(), command->isAIGenerated(), applied.before, applied.after, applied.beforeKey,
           applied.afterKey, applied.beatsBefore, false);
    // The command's note of how it built its clip lists goes along: the journal
    // writes the step's change line from it when its last state is `before`.
    if (m_project && !ProjectWriteGate::refusal(*this, ProjectWritePath::replayJournal))
        CrashSafeUndoLog::appendStep(RecoveryKey::of(*this), applied.afterKey, applied.after, command->derivation());
    logCommand(*this, undoEntry(m_project, command->name(), command->isAIGenerated(), applied.before, applied.after));
}

void EditorStore::executeSnapshot(const QString& name, const Timeline& before, const Timeline& after,
                                  bool isAIGenerated, const QString& mergeKey)
{
    execute(std::make_shared<const TimelineSnapshotCommand>(name, before, after, isAIGenerated), mergeKey);
}

void EditorStore::beginTransaction()
{
    if (m_transactionDepth == 0) {
        closeMerge();
        m_transactionOpeningSnapshot = currentTimeline();
        m_transactionTimelineKey = m_transactionOpeningSnapshot ? currentTimelineKey() : QString();
        m_transactionOpeningBeats = m_beatMarkerFrames;
    }
    ++m_transactionDepth;
}

void EditorStore::commitTransaction(const QString& name, bool isAIGenerated)
{
    if (m_transactionDepth <= 0)
        return;
    if (!m_levels.isEmpty()) {
        // Inside a nested level: a commit without its begin stops at the level.
        if (m_transactionDepth <= m_levels.last().baseDepth + 1)
            return;
        --m_transactionDepth;
        noteLevelStep(name, isAIGenerated);
        return;
    }
    if (--m_transactionDepth > 0)
        return;
    if (!m_transactionOpeningSnapshot)
        return;
    // The step belongs to the timeline the transaction opened on, even when
    // another one is selected by now. A project timeline's key follows its id.
    QString key = m_transactionTimelineKey;
    auto current = timelineAt(key);
    if (!current) {
        // The opening timeline changed its id inside the transaction: it is the current one.
        current = currentTimeline();
        key = currentTimelineKey();
    }
    if (!current)
        return;
    const Timeline before = std::move(*m_transactionOpeningSnapshot);
    m_transactionOpeningSnapshot.reset();
    record(QUuid::createUuid(), name, isAIGenerated, before, *current, m_transactionTimelineKey, key,
           std::exchange(m_transactionOpeningBeats, {}));
}

void EditorStore::rollbackTransaction()
{
    if (m_transactionDepth <= 0)
        return;
    if (!m_levels.isEmpty()) {
        // The innermost nested level owns everything since it opened; the levels
        // and transactions below it are not this rollback's to undo.
        TransactionLevel& level = m_levels.last();
        restoreLevel(level);
        m_transactionDepth = level.baseDepth + 1;
        level.stepName.reset();
        level.stepIsAIGenerated = false;
        return;
    }
    m_transactionDepth = 0;
    if (m_transactionOpeningSnapshot) {
        const Timeline snapshot = std::move(*m_transactionOpeningSnapshot);
        m_transactionOpeningSnapshot.reset();
        if (!writeTimeline(m_transactionTimelineKey, snapshot))
            replaceCurrentTimeline(snapshot);
    }
    setBeatMarkerFrames(std::exchange(m_transactionOpeningBeats, {}));
}

void EditorStore::undo()
{
    // An open transaction owns the timeline until it closes; moving the history
    // under it would let its commit record a step that spans the undo.
    if (m_transactionDepth > 0)
        return;
    closeMerge();
    if (m_undoStack.isEmpty())
        return;
    const auto& command = m_undoStack.last();
    // The step writes back into the timeline it was recorded on; when that
    // timeline is gone there is nothing to undo into.
    const auto target = timelineAt(command->afterKey());
    if (!target)
        return;
    const auto taken = m_undoStack.takeLast();
    Timeline restored = *target;
    taken->undo(restored);
    journalStep(*this, m_project, writeTimeline(taken->afterKey(), restored).value_or(taken->afterKey()), restored);
    if (const auto& beats = taken->beatFrames())
        setBeatMarkerFrames(beats->before);
    if (const auto& assets = taken->mediaAssets())
        restoreMediaAssets(assets->before);
    m_head.emplace(restored, taken->before());
    m_redoStack.append(taken);
    publishUndoFlags();
    bumpMutationCount();
    setSelectedClipIDs(selectionStillThere(m_selectedClipIDs, *target, restored));
}

void EditorStore::redo()
{
    if (m_transactionDepth > 0)
        return;
    closeMerge();
    if (m_redoStack.isEmpty())
        return;
    const auto& command = m_redoStack.last();
    const auto target = timelineAt(command->beforeKey());
    if (!target)
        return;
    const auto taken = m_redoStack.takeLast();
    // The recorded result is already resolved: put it back exactly as the edit left it.
    Timeline redone = *target;
    taken->execute(redone);
    journalStep(*this, m_project, writeTimeline(taken->beforeKey(), redone).value_or(taken->beforeKey()), redone);
    if (const auto& beats = taken->beatFrames())
        setBeatMarkerFrames(beats->after);
    if (const auto& assets = taken->mediaAssets())
        restoreMediaAssets(assets->after);
    m_head.emplace(redone, taken->after());
    m_undoStack.append(taken);
    publishUndoFlags();
    bumpMutationCount();
    setSelectedClipIDs(selectionStillThere(m_selectedClipIDs, *target, redone));
}

bool EditorStore::commitMediaAssetEdit(const QString& name, const std::function<void(QList<MediaAsset>&)>& change)
{
    if (!m_project || m_transactionDepth > 0)
        return false;
    const auto current = currentTimeline();
    if (!current)
        return false;
    QList<MediaAsset> assets = m_project->mediaAssets;
    change(assets);
    if (assets == m_project->mediaAssets)
        return false;
    closeMerge();
    RecordedCommand::MediaAssets swap{m_project->mediaAssets, assets};
    m_project->mediaAssets = std::move(assets);
    publishProject();
    // The timeline is the step's anchor: it stays as it is, so before and after are one.
    const QString key = m_selectedTimelineID.value_or(current->id);
    RecordedCommand* step =
        record(QUuid::createUuid(), name, false, *current, *current, key, key, m_beatMarkerFrames, false);
    step->setMediaAssets(std::move(swap));
    return true;
}

void EditorStore::restoreMediaAssets(const QList<MediaAsset>& assets)
{
    if (!m_project || m_project->mediaAssets == assets)
        return;
    m_project->mediaAssets = assets;
    publishProject();
}

void EditorStore::commitProjectChange(const std::function<void(Project&)>& change)
{
    if (!m_project)
        return;
    Project changed = *m_project;
    change(changed);
    if (changed == *m_project)
        return;
    closeMerge();
    // A timeline changed outside the undo history is a state the saved project
    // lacks as much as an edit's.
    if (changed.id == m_project->id) {
        for (const Timeline& timeline : changed.timelines) {
            const auto before = timelineAt(timeline.id);
            if (!before || *before != timeline)
                journalStep(*this, m_project, timeline.id, timeline);
        }
        if (changed.compoundTimelines)
            for (auto it = changed.compoundTimelines->cbegin(); it != changed.compoundTimelines->cend(); ++it) {
                const auto before = timelineAt(it.key());
                if (!before || *before != it.value())
                    journalStep(*this, m_project, it.key(), it.value());
            }
    }
    m_project = std::move(changed);
    publishProject();
    m_dirtyOutsideHistory = true;
    bumpMutationCount();
}

void EditorStore::replaceTimeline(const Timeline& timeline)
{
    const auto current = currentTimeline();
    if (!current)
        return;
    executeSnapshot(QStringLiteral("Restore Snapshot"), *current, timeline, false);
}

// ---- coalesced steps

struct EditorStore::OpenMerge {
    QString mergeKey;
    /// The newest step, which the merge rewrites.
    QUuid stepID;
    /// The slot the step writes (its after key).
    QString timelineKey;
    /// The outermost gesture it was opened in; 0 outside a gesture.
    quint64 gesture = 0;
    /// Scheduler time of the last folded change, for the window outside gestures.
    qint64 lastChangeMs = 0;
    Scheduler::TaskId closeTask = 0;
    /// The step's first "before", to tell a drag that came back to where it began.
    Timeline before;
    QList<qint64> beatsBefore;
    CrashSafeUndoEntry entry;
};

void EditorStore::OpenMergeDeleter::operator()(OpenMerge* merge) const
{
    delete merge;
}

EditorStore::~EditorStore()
{
    // The merged step still owes its journal line; nobody listens any more, so
    // write it without the close's bookkeeping.
    if (m_merge) {
        m_scheduler->cancel(m_merge->closeTask);
        if (const auto after = timelineAt(m_merge->timelineKey))
            journalStep(*this, m_project, m_merge->timelineKey, *after);
        logCommand(*this, m_merge->entry);
    }
    // What the crash-safe log keeps of this session's journal goes with the
    // session, once its last steps are written (see CrashSafeUndoLog::closeJournal).
    if (m_project)
        CrashSafeUndoLog::closeJournal(RecoveryKey::of(*this));
    // A large project's clips and history take a frame or more to free: they go to
    // a worker (their nodes pass between threads in batches), and the thread that
    // closes the editor goes on.
    // The steps dropped since the last turn go along, first in line.
    if (m_dropTask != 0)
        m_scheduler->cancel(m_dropTask);
    OffThreadRelease::release(std::exchange(m_droppedSteps, {}), std::exchange(m_project, std::nullopt),
                              std::exchange(m_undoStack, {}), std::exchange(m_redoStack, {}),
                              std::exchange(m_head, std::nullopt),
                              std::exchange(m_transactionOpeningSnapshot, std::nullopt));
}

void EditorStore::setScheduler(Scheduler& scheduler)
{
    closeMerge();
    // A drop waiting on the old scheduler's turn is let go of now.
    if (m_dropTask != 0) {
        m_scheduler->cancel(std::exchange(m_dropTask, 0));
        letGoOfDroppedSteps();
    }
    m_scheduler = &scheduler;
}

void EditorStore::beginGesture()
{
    if (m_gestureDepth++ > 0)
        return;
    // A new press starts a new step, however soon after the last keyed one.
    closeMerge();
    ++m_gestureSerial;
}

void EditorStore::endGesture()
{
    if (m_gestureDepth == 0)
        return;
    if (--m_gestureDepth == 0)
        closeMerge();
}

bool EditorStore::canMerge(const QString& mergeKey) const
{
    if (!m_merge || m_merge->mergeKey != mergeKey || m_transactionDepth != 0 || m_undoStack.isEmpty()
        || m_undoStack.last()->id() != m_merge->stepID || !m_redoStack.isEmpty()
        || m_merge->timelineKey != currentTimelineKey())
        return false;
    if (m_gestureDepth > 0)
        return m_merge->gesture == m_gestureSerial;
    return m_merge->gesture == 0 && m_scheduler->now() - m_merge->lastChangeMs < kMergeWindowMs;
}

void EditorStore::execute(const CommandPtr& command, const QString& mergeKey)
{
    if (mergeKey.isEmpty() || m_transactionDepth != 0) {
        execute(command);
        return;
    }
    if (!command)
        return;
    const bool merging = canMerge(mergeKey);
    if (!merging)
        closeMerge();
    Applied applied;
    if (!applyCommand(command, applied))
        return;
    if (merging) {
        amendMerge(applied);
        return;
    }
    // A keyed change is a control's value: one that changes nothing is no step.
    if (applied.after == applied.before && applied.beatsBefore == m_beatMarkerFrames)
        return;
    const QString name = command->name();
    record(command->id(), name, command->isAIGenerated(), applied.before, applied.after, applied.beforeKey,
           applied.afterKey, applied.beatsBefore, false);
    std::unique_ptr<OpenMerge, OpenMergeDeleter> merge(new OpenMerge);
    merge->mergeKey = mergeKey;
    merge->stepID = m_undoStack.last()->id();
    merge->timelineKey = applied.afterKey;
    merge->gesture = m_gestureDepth > 0 ? m_gestureSerial : 0;
    merge->lastChangeMs = m_scheduler->now();
    merge->before = applied.before;
    merge->beatsBefore = applied.beatsBefore;
    merge->entry = undoEntry(m_project, name, command->isAIGenerated(), applied.before, applied.after);
    m_merge = std::move(merge);
    if (m_gestureDepth == 0) {
        const QUuid stepID = m_merge->stepID;
        m_merge->closeTask = scheduleFor(*m_scheduler, kMergeWindowMs, this, [this, stepID] {
            if (m_merge && m_merge->stepID == stepID) {
                m_merge->closeTask = 0;
                closeMerge();
            }
        });
    }
}

void EditorStore::amendMerge(const Applied& applied)
{
    const auto last = m_undoStack.last();
    // A step the saved state points at must change its identity, or the document
    // would count as saved while it differs from the file.
    QUuid id = last->id();
    if (id == m_savedState)
        id = QUuid::createUuid();
    CompactTimeline after(applied.after, &last->after());
    auto step = std::make_shared<RecordedCommand>(id, last->name(), last->isAIGenerated(), last->before(), after,
                                                  last->beforeKey(), applied.afterKey);
    if (m_merge->beatsBefore != m_beatMarkerFrames)
        step->setBeatFrames(RecordedCommand::BeatFrames{m_merge->beatsBefore, m_beatMarkerFrames});
    m_undoStack.last() = std::move(step);
    m_head.emplace(applied.after, std::move(after));
    m_merge->stepID = id;
    m_merge->timelineKey = applied.afterKey;
    m_merge->lastChangeMs = m_scheduler->now();
    m_merge->entry.afterTimelineID = applied.after.id;
    m_merge->entry.affectedClipCount =
        std::max(m_merge->before.primaryStoryline.size(), applied.after.primaryStoryline.size());
    if (m_merge->closeTask) {
        m_scheduler->cancel(m_merge->closeTask);
        const QUuid stepID = id;
        m_merge->closeTask = scheduleFor(*m_scheduler, kMergeWindowMs, this, [this, stepID] {
            if (m_merge && m_merge->stepID == stepID) {
                m_merge->closeTask = 0;
                closeMerge();
            }
        });
    }
    bumpMutationCount();
}

void EditorStore::closeMerge()
{
    if (!m_merge)
        return;
    const std::unique_ptr<OpenMerge, OpenMergeDeleter> merge = std::move(m_merge);
    if (merge->closeTask)
        m_scheduler->cancel(merge->closeTask);
    const auto after = timelineAt(merge->timelineKey);
    const bool onTop = !m_undoStack.isEmpty() && m_undoStack.last()->id() == merge->stepID;
    if (onTop && after && *after == merge->before && merge->beatsBefore == m_beatMarkerFrames
        && m_undoStack.last()->beforeKey() == merge->timelineKey) {
        // The drag came back to where it began: nothing to undo.
        const auto dropped = m_undoStack.takeLast();
        m_head.emplace(merge->before, dropped->before());
        publishUndoFlags();
        updateModified();
        return;
    }
    if (after)
        journalStep(*this, m_project, merge->timelineKey, *after);
    logCommand(*this, merge->entry);
}

} // namespace oryn
