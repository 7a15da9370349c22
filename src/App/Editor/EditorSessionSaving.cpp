// Saving the package, recovery snapshots and their offer, named versions.

#include "App/Editor/EditorSession.h"

#include "App/Editor/DocumentOnDisk.h"
#include "App/Editor/EditorSessionLogging.h"
#include "App/Editor/RecoveryAdoption.h"
#include "App/Editor/RecoveryRestore.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Engine/Audio/AudioMixFile.h"
#include "Core/Engine/Project/ProjectLock.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/ProjectWriteGate.h"
#include "Core/Store/RecoveryKey.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace oryn {

// ---- the package

void EditorSession::autoSaveIfNeeded()
{
    if (!m_store->project() || m_options.projectFilePath.isEmpty())
        return;
    m_scheduler.cancel(m_autoSaveTask);
    // A change while the badge shows hides it at once; the next save lights it again.
    m_scheduler.cancel(m_badgeTask);
    m_badgeTask = 0;
    setSavedBadge(false);
    m_autoSaveTask = scheduleFor(m_scheduler, kAutoSaveDelayMs, this, [this] { runAutoSave(); });
}

namespace {

/// What one queued write of the document did, handed back to the main thread.
struct DocumentWriteOutcome {
    std::optional<QString> failure;
    /// Why the session's lock no longer keeps others out, found just before the write.
    std::optional<QString> lockLost;
    QString projectID;
    /// The name the package's recovery data lives under.
    QString recoveryKey;
    qint64 mutationCount = 0;
    qint64 mixerRevision = 0;
};

/// The folder of the copy of the mixers kept for crash recovery while they differ
/// from the saved ones. A job that writes there is given the path when it is
/// queued: it writes where its session's data lives even when it runs after the
/// application folder changed (tests switch it between sessions).
std::optional<QString> mixerRecoveryFolder(const QString& recoveryKey)
{
    return AutoSaveStore::recoveryDirPath(recoveryKey);
}

// Saving: the main thread only takes a snapshot of the document (a copy of shared
// data, cheap at any size); encoding and writing run on the serial queue
// "oryn.session.writes", so writes land in the order they were asked for and a
// later state is never overwritten by an earlier one. The file is replaced
// atomically: a crash or a full disk during a write leaves the previous document
// whole. The job holds values only: it still writes after the session is gone (the
// application's shutdown waits for the queue), so closing a window loses nothing.
/// The project as its file holds it: the nested timelines its clips nest, not
/// those of undone compound clips (kept in memory for redo).
Project savedForm(const Project& project)
{
    Project saved = project;
    if (saved.compoundTimelines) {
        QMap<QString, Timeline> kept = NestedTimelines::inUse(saved.timelines, *saved.compoundTimelines);
        if (kept.size() != saved.compoundTimelines->size())
            saved.compoundTimelines = kept.isEmpty() ? std::nullopt : std::optional(std::move(kept));
    }
    return saved;
}

QFuture<void> queueDocumentWrite(JobRegistry& queue, const Project& project, const AudioMixStore& mixerStore,
                                 const QString& packagePath, const QString& recoveryKey, qint64 count,
                                 std::shared_ptr<DocumentOnDisk> onDisk, const std::shared_ptr<ProjectLock>& lock,
                                 std::function<void(const DocumentWriteOutcome&)> deliver)
{
    // Not kept alive by the job: the session lets go of it behind its last write.
    const auto held = lock ? std::optional(std::weak_ptr<const ProjectLock>(lock)) : std::nullopt;
    const Project snapshot = savedForm(project);
    auto job =
        queue.start([snapshot, mixers = mixerStore.mixers(), revision = mixerStore.revision(), packagePath, recoveryKey,
                     count, recoveryFolder = mixerRecoveryFolder(recoveryKey), onDisk, held](JobContext&) {
            DocumentWriteOutcome outcome{std::nullopt, std::nullopt, snapshot.id, recoveryKey, count, revision};
            // Asked again right before the write: the lock may have gone since the save was asked for.
            if (held) {
                const auto still = held->lock();
                if ((outcome.lockLost = still ? still->lost() : QStringLiteral("this window let go of it")))
                    return outcome;
            }
            const QString path = QDir(packagePath).filePath(QLatin1String(ProjectPackageStore::kFrameProjectFileName));
            const std::lock_guard noted(onDisk->mutex);
            // A file saved by someone else since this session read (or last wrote) it
            // is not replaced unasked: that would throw their work away. (A file that
            // is gone holds nobody's work: the write goes ahead, or fails as it fails.)
            if (!onDisk->mayReplace(path)) {
                outcome.failure = QStringLiteral("the project file was changed on disk by another window or program "
                                                 "since it was opened here; it was not replaced, and your changes are "
                                                 "still in this window");
                return outcome;
            }
            QByteArray writtenHash;
            if (const auto written = ProjectPackageStore::write(snapshot, path, &writtenHash); !written) {
                outcome.failure = written.error().message();
                return outcome;
            }
            // The file as this write left it is the one the next write may replace.
            onDisk->noteWritten(path, writtenHash);
            // The mixers go beside the document; if they cannot, the project stays modified.
            if (const auto saved = AudioMixStore::save(packagePath, mixers); !saved)
                outcome.failure = saved.error().message();
            // The saved mixers need no recovery copy. One written for a later edit is
            // queued after this job and lands again.
            else if (recoveryFolder)
                QFile::remove(QDir(*recoveryFolder).filePath(QLatin1String(AudioMixFile::kFileName)));
            return outcome;
        });
    return FutureThen::onLater(job.future(), mainThreadContext(), std::move(deliver));
}

/// Reports a delivered write; true when it succeeded. The document is marked saved
/// and the crash-safe replay journal emptied only when nothing changed since the
/// snapshot: an edit made while the write ran is not in the file, so the document
/// stays modified and the journal keeps that edit's steps for a later save.
bool finishDocumentWrite(EditorSession& session, const DocumentWriteOutcome& outcome)
{
    if (outcome.failure) {
        // The previous file stays whole and the document stays in memory, still
        // marked modified, its steps still in the replay journal; the next change
        // tries again.
        qCWarning(lcEditorSession).noquote() << "Save failed:" << *outcome.failure;
        session.showStatus(QStringLiteral("Save failed: %1").arg(*outcome.failure), WorkspaceActionTone::blocked);
        return false;
    }
    EditorStore& store = session.store();
    // A fader drag folds into its step without a new mutation: the mixers' own
    // revision says whether the file holds them.
    if (store.project() && store.project()->id == outcome.projectID && store.mutationCount() == outcome.mutationCount
        && AudioMixStore::of(store).revision() == outcome.mixerRevision) {
        store.markSaved();
        // Queued behind the steps this save holds: the log's replay keeps only later ones.
        CrashSafeUndoLog::markSaved(outcome.recoveryKey);
    }
    session.showStatus(QStringLiteral("Project saved."), WorkspaceActionTone::success);
    Q_EMIT session.projectSaved();
    return true;
}

} // namespace

bool EditorSession::stillHoldsItsLock()
{
    if (!m_lock)
        return true;
    const auto lost = m_lock->lost();
    if (lost)
        turnReadOnlyAfterLosingTheLock(*lost);
    return !lost;
}

void EditorSession::turnReadOnlyAfterLosingTheLock(const QString& why)
{
    if (!m_lock)
        return;
    qCWarning(lcEditorSession).noquote() << "Lost the lock of" << m_options.projectFilePath << "—" << why;
    std::shared_ptr<ProjectLock> held = std::exchange(m_lock, nullptr);
    m_lostItsLock = true;
    ProjectWriteGate::of(*m_store).setLockCheck({});
    // What the window holds now is the last this session writes, and it goes to
    // recovery, where the next open offers it: the package is someone else's now.
    if (m_store->project()) {
        writeRecoverySnapshot(m_store->mutationCount());
        writeMixerRecovery();
    }
    m_readOnlyReason = QStringLiteral("This window no longer holds the project's lock: %1. It is open here "
                                      "read-only from now on: changes are not saved, and those made so far are "
                                      "kept for recovery.")
                           .arg(why);
    ProjectWriteGate::of(*m_store).setReadOnly(m_readOnlyReason);
    m_lastSaveFailed = true;
    m_banner->setStandingStatus(m_readOnlyReason, WorkspaceActionTone::blocked);
    showStatus(*m_readOnlyReason, WorkspaceActionTone::blocked);
    // Let go behind the writes queued above. Its files are no longer at their
    // names, so letting go removes nobody else's.
    auto box = std::make_shared<std::shared_ptr<ProjectLock>>(std::move(held));
    auto release = m_serialJobs.start([box](JobContext&) {
        box->reset();
        return true;
    });
    m_background.append(FutureThen::after(release.future(), [](bool) {}));
}

void EditorSession::runAutoSave()
{
    m_autoSaveTask = 0;
    const auto& project = m_store->project();
    if (!project || m_options.projectFilePath.isEmpty())
        return;
    if (!stillHoldsItsLock())
        return;
    if (const auto refused = ProjectWriteGate::refusal(*m_store, ProjectWritePath::packageDocument)) {
        m_lastSaveFailed = true;
        showStatus(*refused, WorkspaceActionTone::blocked);
        return;
    }
    m_background.removeIf([](const QFuture<void>& done) { return done.isFinished(); });
    m_background.append(queueDocumentWrite(
        m_serialJobs, *project, AudioMixStore::of(*m_store), m_options.projectFilePath, RecoveryKey::of(*m_store),
        m_store->mutationCount(), m_onDisk, m_lock, [self = QPointer(this)](const DocumentWriteOutcome& outcome) {
            if (!self)
                return;
            if (outcome.lockLost) {
                self->turnReadOnlyAfterLosingTheLock(*outcome.lockLost);
                return;
            }
            self->m_lastSaveFailed = !finishDocumentWrite(*self, outcome);
            // A failed save lights no "saved" badge: the banner says why it failed.
            if (self->m_lastSaveFailed || !self->m_isOpen)
                return;
            self->m_lastSavedAt = QDateTime::currentDateTime();
            self->setSavedBadge(true);
            self->m_scheduler.cancel(self->m_badgeTask);
            self->m_badgeTask = scheduleFor(self->m_scheduler, kSavedBadgeMs, self.data(), [session = self.data()] {
                session->m_badgeTask = 0;
                session->setSavedBadge(false);
            });
        }));
}

bool EditorSession::saveProject()
{
    const auto& project = m_store->project();
    if (!project || m_options.projectFilePath.isEmpty()) {
        showStatus(QStringLiteral("No project to save."), WorkspaceActionTone::blocked);
        return false;
    }
    if (!stillHoldsItsLock())
        return false;
    if (const auto refused = ProjectWriteGate::refusal(*m_store, ProjectWritePath::packageDocument)) {
        m_lastSaveFailed = true;
        showStatus(*refused, WorkspaceActionTone::blocked);
        return false;
    }
    // True once the write is queued; the banner reports how it went.
    m_background.removeIf([](const QFuture<void>& done) { return done.isFinished(); });
    m_background.append(queueDocumentWrite(
        m_serialJobs, *project, AudioMixStore::of(*m_store), m_options.projectFilePath, RecoveryKey::of(*m_store),
        m_store->mutationCount(), m_onDisk, m_lock, [self = QPointer(this)](const DocumentWriteOutcome& outcome) {
            if (!self)
                return;
            if (outcome.lockLost)
                self->turnReadOnlyAfterLosingTheLock(*outcome.lockLost);
            else
                self->m_lastSaveFailed = !finishDocumentWrite(*self, outcome);
        }));
    return true;
}

std::optional<QString> EditorSession::changesLostByClosing() const
{
    if (!m_store->project() || !m_store->isModified())
        return std::nullopt;
    if (m_lostItsLock)
        return QStringLiteral("This window lost the project's lock, so its changes have not been saved here; those "
                              "made before it was lost are kept for recovery.");
    if (ProjectWriteGate::of(*m_store).isReadOnly())
        return QStringLiteral("This window is open read-only, so its changes have not been saved and will be lost.");
    if (m_options.projectFilePath.isEmpty())
        return QStringLiteral("This project has no package folder, so its changes have not been saved and will be "
                              "lost.");
    if (m_lastSaveFailed)
        return QStringLiteral("The last save did not succeed, so the latest changes are only in this window and will "
                              "be lost.");
    return std::nullopt;
}

void EditorSession::setSavedBadge(bool shown)
{
    if (m_showSavedBadge == shown)
        return;
    m_showSavedBadge = shown;
    Q_EMIT savedBadgeChanged(shown);
}

// ---- recovery snapshots

void EditorSession::writeRecoverySnapshot(qint64 count)
{
    const auto& project = m_store->project();
    auto timeline = m_store->currentTimeline();
    if (!project || !timeline)
        return;
    // The job holds values only: it may still run after the session (and the
    // defaults it was given) are gone. Written even when the session is closing:
    // it is the copy that recovery offers.
    // A read-only session's edits are not the project's: they leave no copy to offer.
    if (!stillHoldsItsLock() || ProjectWriteGate::refusal(*m_store, ProjectWritePath::recoverySnapshot))
        return;
    const auto folder = AutoSaveStore::recoveryDirPath(RecoveryKey::of(*m_store));
    if (!folder)
        return;
    auto job = m_serialJobs.start(
        [folder = *folder, timeline = std::move(*timeline), package = m_options.projectFilePath](JobContext&) {
            auto written = AutoSaveStore::writeSnapshotInto(folder, timeline);
            if (written)
                AutoSaveStore::noteOwner(folder, package);
            return written;
        });
    // One entry per change: drop the ones already delivered so the list stays short.
    m_background.removeIf([](const QFuture<void>& done) { return done.isFinished(); });
    m_background.append(FutureThen::onLater(
        job.future(), mainThreadContext(), [self = QPointer(this), count](const std::optional<QString>& path) {
            if (!self || !path)
                return;
            self->m_defaults.setString(QLatin1String(AutoSaveStore::kLastSnapshotKey), *path);
            Q_EMIT self->recoverySnapshotWritten(count);
        }));
}

void EditorSession::onMixerEdited()
{
    // A folded edit makes no new mutation, so autosave is asked here as well.
    autoSaveIfNeeded();
    if (m_mixerRecoveryTask == 0)
        m_mixerRecoveryTask = scheduleFor(m_scheduler, kMixerRecoveryDelayMs, this, [this] {
            m_mixerRecoveryTask = 0;
            writeMixerRecovery();
        });
}

void EditorSession::writeMixerRecovery()
{
    const auto& project = m_store->project();
    if (!project)
        return;
    if (ProjectWriteGate::refusal(*m_store, ProjectWritePath::mixerRecoveryCopy))
        return;
    // Behind any save queued before it: the copy is never older than the package's.
    const auto folder = mixerRecoveryFolder(RecoveryKey::of(*m_store));
    if (!folder)
        return;
    auto job = m_serialJobs.start([folder = *folder, mixers = AudioMixStore::of(*m_store).mixers(),
                                   package = m_options.projectFilePath](JobContext&) {
        QDir().mkpath(folder);
        if (const auto written = AudioMixFile::write(folder, mixers); !written) {
            qCWarning(lcEditorSession).noquote() << "Mixer recovery copy not written:" << written.error().message();
            return false;
        }
        AutoSaveStore::noteOwner(folder, package);
        return true;
    });
    m_background.removeIf([](const QFuture<void>& done) { return done.isFinished(); });
    m_background.append(FutureThen::after(job.future(), [](bool) {}));
}

namespace {

/// The timeline the loaded project keeps under the store key, if any.
std::optional<Timeline> loadedTimeline(const Project& project, const QString& key)
{
    for (const Timeline& t : project.timelines)
        if (t.id == key)
            return t;
    if (project.compoundTimelines)
        if (const auto found = project.compoundTimelines->constFind(key); found != project.compoundTimelines->cend())
            return *found;
    return std::nullopt;
}

/// The log's unsaved steps as an offer: the timelines whose replayed state the
/// loaded project lacks; none when it holds them all already.
std::optional<RecoverySnapshot> replayOffer(const CrashSafeReplay& replay, const Project& project)
{
    RecoverySnapshot offer;
    for (const auto& [key, timeline] : replay.timelines) {
        const auto loaded = loadedTimeline(project, key);
        if (!loaded || *loaded != timeline)
            offer.replayed.append({key, timeline});
    }
    if (offer.replayed.isEmpty())
        return std::nullopt;
    offer.url = replay.path;
    offer.savedAt = replay.modified.isValid() ? replay.modified.toLocalTime() : QDateTime::currentDateTime();
    offer.timeline = offer.replayed.last().second;
    return offer;
}

struct RecoveryLookup {
    std::optional<CrashSafeReplay> replay;
    std::optional<RecoverySnapshot> snapshot;
    std::optional<QHash<QString, AudioPostModel>> mixers;
    QString mixersPath;
    QDateTime mixersSavedAt;
    /// What the folder held when it was looked at: what an answer settles.
    RecoveryAnswer answers;
};

} // namespace

void EditorSession::checkForRecovery()
{
    // What the recovery folder and journal hold belongs to the window that writes
    // the project: a read-only one neither offers nor tidies it.
    if (!m_store->project() || ProjectWriteGate::of(*m_store).isReadOnly())
        return;
    const quint64 generation = m_openGeneration;
    // Steps the saved project lacks are offered whenever the log holds them: it
    // only holds steps no save has written. Snapshots are looked at after an
    // unclean end only, as they are written whether saved or not.
    const bool lookAtSnapshots = !m_lastRunEndedCleanly;
    // The package was read behind every write queued before the open, so the
    // recovery files those writes touch are settled too. The replay journal has
    // its own queue: steps recorded before the open (by a window closed just
    // before) are written first, else their older states would look unsaved.
    auto job = m_jobs.start([projectID = m_store->project()->id, key = RecoveryKey::of(*m_store), lookAtSnapshots,
                             package = m_options.projectFilePath](JobContext&) {
        RecoveryLookup found;
        CrashSafeUndoLog::flush();
        // Kept per package (a copy keeps the project's id but is a folder of its
        // own, with data of its own); what earlier builds kept by id alone, or
        // this place kept as another folder, is taken over first.
        if (key == projectID) {
            if (const auto folder = AutoSaveStore::recoveryDirPath(projectID);
                folder && AutoSaveStore::belongsToAnotherPackage(*folder, package))
                return found;
        } else {
            RecoveryAdoption::adoptEarlierData(projectID, key, package);
        }
        AutoSaveStore::removeStalePartials(key);
        found.replay = CrashSafeUndoLog::unsavedSteps(key);
        if (lookAtSnapshots)
            found.snapshot = AutoSaveStore::latestSnapshot(key);
        // The recovery copy of the mixers exists only while they were not saved,
        // and is offered until the user answers it.
        if (const auto folder = mixerRecoveryFolder(key)) {
            found.answers = AutoSaveStore::coveringEverythingIn(*folder);
            found.mixersPath = QDir(*folder).filePath(QLatin1String(AudioMixFile::kFileName));
            found.mixersSavedAt = QFileInfo(found.mixersPath).lastModified();
            const bool answered = found.mixersSavedAt.isValid()
                && found.mixersSavedAt.toMSecsSinceEpoch() <= AutoSaveStore::answerIn(*folder).mixersUpTo;
            if (!answered)
                found.mixers = AudioMixFile::readWhole(*folder);
        }
        return found;
    });
    m_background.append(FutureThen::onLater(
        job.future(), mainThreadContext(), [self = QPointer(this), generation](RecoveryLookup found) {
            if (!self || !self->m_isOpen || self->m_openGeneration != generation || !self->m_store->project())
                return;
            // The log's steps decide when it holds any: they are written in
            // order as they happen, while snapshots land later, one after the
            // other, and the last to land need not be the last state (steps
            // undone back to the saved document leave nothing to offer).
            std::optional<RecoverySnapshot> offer =
                found.replay ? replayOffer(*found.replay, *self->m_store->project()) : std::move(found.snapshot);
            if (found.mixers && *found.mixers != AudioMixStore::of(*self->m_store).mixers()) {
                if (!offer) {
                    const auto timeline = self->m_store->currentTimeline();
                    if (!timeline)
                        return;
                    offer = RecoverySnapshot{};
                    offer->url = found.mixersPath;
                    offer->savedAt = found.mixersSavedAt.toLocalTime();
                    offer->timeline = *timeline;
                }
                offer->mixers = std::move(found.mixers);
            }
            if (offer)
                offer->answers = found.answers;
            self->applyRecoverySnapshot(std::move(offer));
        }));
}

void EditorSession::applyRecoverySnapshot(std::optional<RecoverySnapshot> snapshot)
{
    if (!snapshot)
        return;
    // Offered whenever the snapshot holds something the saved document does not:
    // the timeline it copies differs from the loaded one (by any field, not only
    // by length), or it is a timeline the loaded project lacks. A replay of the
    // log holds only such timelines.
    const Timeline& recovered = snapshot->timeline;
    std::optional<Timeline> loaded;
    if (const auto& project = m_store->project()) {
        for (const Timeline& t : project->timelines)
            if (t.id == recovered.id) {
                loaded = t;
                break;
            }
    }
    const bool worthOffering = !snapshot->replayed.isEmpty() || snapshot->mixers
        || (loaded ? *loaded != recovered
                   : (recovered.durationFrames > 0 || !recovered.primaryStoryline.isEmpty()
                      || !recovered.connectedClips.isEmpty()));
    if (!worthOffering)
        return;
    // The banner describes the timeline Restore shows, exactly as Restore leaves it.
    if (const auto& project = m_store->project())
        if (auto restored = RecoveryRestore::of(*project, m_store->selectedTimelineID(), *snapshot).shown)
            snapshot->timeline = std::move(*restored);
    const QString url = snapshot->url;
    m_pendingRecovery = std::move(snapshot);
    Q_EMIT pendingRecoveryChanged();
    m_scheduler.cancel(m_recoveryTimeout);
    m_recoveryTimeout = scheduleFor(m_scheduler, kRecoveryOfferMs, this, [this, url] {
        m_recoveryTimeout = 0;
        if (m_pendingRecovery && m_pendingRecovery->url == url) {
            m_pendingRecovery.reset();
            Q_EMIT pendingRecoveryChanged();
        }
    });
}

void EditorSession::restoreRecoverySnapshot(const RecoverySnapshot& snapshot)
{
    const auto& project = m_store->project();
    if (!project)
        return;
    RecoveryRestore restored = RecoveryRestore::of(*project, m_store->selectedTimelineID(), snapshot);
    m_store->commitProjectChange([&](Project& p) { p = std::move(restored.project); });
    if (restored.shownTimelineID)
        m_store->setSelectedTimelineID(restored.shownTimelineID);
    if (snapshot.mixers)
        AudioMixStore::of(*m_store).replaceAll(QStringLiteral("Recover Mixer"), *snapshot.mixers);
    // Every lane, as the banner counted them.
    const qsizetype clips =
        restored.shown ? restored.shown->primaryStoryline.size() + restored.shown->connectedClips.size() : 0;
    ActivityCenter::shared().log(ActivityEntry::Kind::timelineEdit, QStringLiteral("Recovered timeline from auto-save"),
                                 QStringLiteral("%1 restored.").arg(CountText::of(clips, u"clip")));
    discardRecovery();
}

void EditorSession::discardRecovery()
{
    if (!m_pendingRecovery)
        return;
    // The answer is the user's for good: kept with the copies it answers, so no
    // later open (after a clean quit or another crash) offers them again.
    keepRecoveryAnswer(m_pendingRecovery->answers, !m_pendingRecovery->replayed.isEmpty());
    m_scheduler.cancel(m_recoveryTimeout);
    m_recoveryTimeout = 0;
    m_pendingRecovery.reset();
    Q_EMIT pendingRecoveryChanged();
}

void EditorSession::discardChangesAtClose()
{
    m_discardingAtClose = true;
}

void EditorSession::keepRecoveryAnswer(std::optional<RecoveryAnswer> answer, bool journalToo)
{
    const auto& project = m_store->project();
    if (!project || ProjectWriteGate::refusal(*m_store, ProjectWritePath::recoverySnapshot))
        return;
    // The journal's steps are the saved project's missing ones: answered, they go.
    const QString key = RecoveryKey::of(*m_store);
    if (journalToo && !ProjectWriteGate::refusal(*m_store, ProjectWritePath::replayJournal))
        CrashSafeUndoLog::markSaved(key);
    const auto folder = AutoSaveStore::recoveryDirPath(key);
    if (!folder)
        return;
    // Behind the copies queued before it; with no answer given, it covers every
    // copy the folder holds when it runs (this session's last ones included).
    auto job = m_serialJobs.start([folder = *folder, answer](JobContext&) {
        if (!QFileInfo(folder).isDir())
            return true;
        return AutoSaveStore::keepAnswer(folder, answer.value_or(AutoSaveStore::coveringEverythingIn(folder)));
    });
    m_background.removeIf([](const QFuture<void>& done) { return done.isFinished(); });
    m_background.append(FutureThen::after(job.future(), [](bool) {}));
}

} // namespace oryn
