/*
 * Keeps each timeline's mixer in step with the editor store's undo history. An edit changes
 * m_mixers, commits a transaction to get a history step, and files the hashes from before and
 * after it in m_steps under that step's id. When the history moves, historyMoved compares the tops
 * of both stacks with the ones it last saw and puts the matching hash back. Folded edits rewrite
 * the "after" of the last step instead, so the history itself does not move.
 */
#include "Core/Store/Audio/AudioMixStore.h"

#include "Core/Engine/Audio/AudioMixFile.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Scheduler.h"

#include <QDir>
#include <QFileInfo>

namespace oryn {

namespace {
constexpr const char* kObjectName = "oryn.audiomixstore";
} // namespace

AudioMixStore& AudioMixStore::of(EditorStore& store)
{
    if (auto* existing = store.findChild<AudioMixStore*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    // The new object is not leaked: the constructor makes the store its parent and sets the object
    // name, so the next call finds it as a direct child.
    return *new AudioMixStore(store);
}

AudioPostModel AudioMixStore::mixerOf(const EditorStore& store, const QString& timelineID)
{
    const auto* mixers =
        store.findChild<const AudioMixStore*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    // A const store cannot be given a child, so this lookup creates nothing and answers with the
    // defaults.
    return mixers ? mixers->mixer(timelineID) : AudioPostModel::defaults();
}

AudioMixStore::AudioMixStore(EditorStore& store)
    : QObject(&store)
    , m_store(store)
    , m_scheduler(&Scheduler::shared())
{
    setObjectName(QString::fromLatin1(kObjectName));
    connect(&store, &EditorStore::mutationCountChanged, this, &AudioMixStore::historyMoved);
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, &AudioMixStore::changed);
    // An empty stack counts as a null id. Both tops are read here because the store may already
    // hold history, and historyMoved needs a starting point to compare with.
    const auto top = [](const auto& stack) { return stack.isEmpty() ? QUuid() : stack.last()->id(); };
    m_undoTop = top(store.undoStack());
    m_redoTop = top(store.redoStack());
}

void AudioMixStore::setScheduler(Scheduler& scheduler)
{
    m_scheduler = &scheduler;
}

QString AudioMixStore::currentKey() const
{
    const auto timeline = m_store.currentTimeline();
    return timeline ? timeline->id : QString();
}

AudioPostModel AudioMixStore::mixer() const
{
    return mixer(currentKey());
}

AudioPostModel AudioMixStore::mixer(const QString& timelineID) const
{
    const auto it = m_mixers.constFind(timelineID);
    return it != m_mixers.constEnd() ? *it : AudioPostModel::defaults();
}

void AudioMixStore::put(const QString& key, const AudioPostModel& model)
{
    // setAll comes through here too, so one call may add several: loading two mixers adds three.
    // Only compare revisions for equality, don't count edits with them.
    ++m_revision;
    // The default mixer is kept as none, so the file holds only what someone changed.
    if (model == AudioPostModel::defaults())
        m_mixers.remove(key);
    else
        m_mixers.insert(key, model);
}

void AudioMixStore::setAll(const QHash<QString, AudioPostModel>& mixers)
{
    ++m_revision;
    m_mixers.clear();
    // Going through put drops entries equal to the defaults, which replaceAll relies on when it
    // compares m_mixers with the hash from before.
    for (auto it = mixers.cbegin(); it != mixers.cend(); ++it)
        put(it.key(), it.value());
}

void AudioMixStore::load(QHash<QString, AudioPostModel> mixers)
{
    setAll(mixers);
    // With the steps forgotten, a history move across an older step finds no entry and leaves the
    // loaded mixers alone.
    m_steps.clear();
    m_mergeStep = QUuid();
    Q_EMIT changed();
}

std::expected<void, FileError> AudioMixStore::save(const QString& packagePath) const
{
    return save(packagePath, m_mixers);
}

std::expected<void, FileError> AudioMixStore::save(const QString& packagePath,
                                                   const QHash<QString, AudioPostModel>& mixers)
{
    const QString path = QDir(packagePath).filePath(QString::fromLatin1(AudioMixFile::kFileName));
    // exists() follows links and is false for a dangling one, hence the separate link test. When a
    // file is already there, an empty hash still goes on to the write.
    if (mixers.isEmpty() && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    return AudioMixFile::write(packagePath, mixers);
}

bool AudioMixStore::edit(const QString& name, const std::function<bool(AudioPostModel&)>& change,
                         const QString& mergeKey)
{
    const QString key = currentKey();
    // recordStep opens and commits a transaction of its own, so an edit is refused while another
    // one is open.
    if (key.isEmpty() || !change || m_store.transactionDepth() != 0)
        return false;
    const AudioPostModel was = mixer(key);
    // The callback works on a copy, so a refusal or an edit without effect leaves m_mixers and the
    // revision untouched.
    AudioPostModel model = was;
    if (!change(model) || model == was)
        return false;
    const auto& undo = m_store.undoStack();
    // Folding needs the merge step to be still the newest one, with nothing to redo, so no other
    // step lies in between. After a save isModified is false, and a fold, which adds no step,
    // would not mark the document as changed again. The timeline key must match too, or a drag
    // continued after switching timelines would join the other timeline's step.
    const bool folds = !mergeKey.isEmpty() && mergeKey == m_mergeKey && !m_mergeStep.isNull() && !undo.isEmpty()
        && undo.last()->id() == m_mergeStep && m_store.redoStack().isEmpty() && m_store.isModified()
        && m_steps.value(m_mergeStep).key == key
        && (m_store.inGesture() || m_scheduler->now() - m_mergeAtMs < EditorStore::kMergeWindowMs);
    if (folds) {
        put(key, model);
        // Only "after" moves on. A fader dragged from 0 to -3 and then -6 dB stays one step: undo
        // returns to 0, redo goes to -6.
        m_steps[m_mergeStep].after = m_mixers;
        m_mergeAtMs = m_scheduler->now();
        Q_EMIT changed();
        Q_EMIT edited();
        return true;
    }
    QHash<QString, AudioPostModel> before = m_mixers;
    put(key, model);
    return recordStep(name, key, std::move(before), mergeKey);
}

bool AudioMixStore::replaceAll(const QString& name, const QHash<QString, AudioPostModel>& mixers)
{
    if (m_store.transactionDepth() != 0)
        return false;
    QHash<QString, AudioPostModel> before = m_mixers;
    setAll(mixers);
    if (m_mixers == before)
        return false;
    return recordStep(name, currentKey(), std::move(before), {});
}

bool AudioMixStore::recordStep(const QString& name, const QString& key, QHash<QString, AudioPostModel> before,
                               const QString& mergeKey)
{
    // The step itself: a transaction that leaves the timeline as it is records one
    // named step, which this store gives its meaning.
    m_store.beginTransaction();
    m_store.commitTransaction(name, false);
    if (m_store.undoStack().isEmpty()) {
        // Nothing recorded: the mixers go back as they were.
        setAll(before);
        return false;
    }
    const QUuid id = m_store.undoStack().last()->id();
    // "before" was copied ahead of the change and m_mixers already holds the new state, so the
    // caller must have changed the mixers before calling this.
    m_steps.insert(id, Step{key, std::move(before), m_mixers});
    // Recording the new tops here makes a later historyMoved see an unchanged undo top and return
    // early.
    m_undoTop = id;
    m_redoTop = QUuid();
    m_mergeKey = mergeKey;
    // A null merge step keeps the next edit from folding into one made without a key.
    m_mergeStep = mergeKey.isEmpty() ? QUuid() : id;
    m_mergeAtMs = m_scheduler->now();
    Q_EMIT changed();
    Q_EMIT edited();
    return true;
}

void AudioMixStore::reportUnreadable(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths) {
        if (m_reportedUnreadable.contains(path))
            continue;
        m_reportedUnreadable.insert(path);
        names.append(QFileInfo(path).fileName());
    }
    if (names.isEmpty())
        return;
    Q_EMIT soundNotice(names.size() == 1
                           ? QStringLiteral("%1 is missing or unreadable; its clips play silent.").arg(names.first())
                           : QStringLiteral("%1 are missing or unreadable; their clips play silent (%2).")
                                 .arg(CountText::of(names.size(), u"media file"))
                                 .arg(names.join(QStringLiteral(", "))));
}

void AudioMixStore::historyMoved()
{
    const auto top = [](const auto& stack) { return stack.isEmpty() ? QUuid() : stack.last()->id(); };
    const QUuid undoTop = top(m_store.undoStack());
    const QUuid redoTop = top(m_store.redoStack());
    // Both tops are stored before the early return, so the next call compares with the current
    // state even when nothing was put back.
    const QUuid wasUndoTop = std::exchange(m_undoTop, undoTop);
    const QUuid wasRedoTop = std::exchange(m_redoTop, redoTop);
    if (undoTop == wasUndoTop)
        return;
    // Undo moved the old top onto the redo stack; redo brought the old redo top back.
    if (!wasUndoTop.isNull() && redoTop == wasUndoTop) {
        // With steps A and B, undoing B turns the tops (undo, redo) from (B, none) into (A, B), so
        // B's "before" returns. A step missing from m_steps was not a mixer edit and leaves the
        // mixers alone.
        if (const auto it = m_steps.constFind(wasUndoTop); it != m_steps.constEnd()) {
            setAll(it->before);
            Q_EMIT changed();
        }
    } else if (!wasRedoTop.isNull() && undoTop == wasRedoTop) {
        // The reverse case: redoing B turns (A, B) into (B, none), and B's "after" returns.
        if (const auto it = m_steps.constFind(undoTop); it != m_steps.constEnd()) {
            setAll(it->after);
            Q_EMIT changed();
        }
    }
    // Steps gone from both stacks (the redo stack cleared, the oldest dropped) are forgotten.
    if (m_steps.size() > 2 * EditorStore::kUndoDepthCap) {
        // The scan runs only once the map has outgrown twice the undo cap, not on each history
        // move.
        QSet<QUuid> alive;
        for (const auto& step : m_store.undoStack())
            alive.insert(step->id());
        for (const auto& step : m_store.redoStack())
            alive.insert(step->id());
        m_steps.removeIf([&](const auto& entry) { return !alive.contains(entry.key()); });
    }
}

} // namespace oryn
