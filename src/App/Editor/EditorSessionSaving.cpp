// Saving the package, recovery snapshots and their offer, named versions.

#include "App/Editor/EditorSession.h"

#include "App/Editor/EditorSessionLogging.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Engine/ProjectPackageStore.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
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
    QString projectID;
    qint64 mutationCount = 0;
};

// Saving: the main thread only takes a snapshot of the document (a copy of shared
// data, cheap at any size); encoding and writing run on the serial queue
// "oryn.session.writes", so writes land in the order they were asked for and a
// later state is never overwritten by an earlier one. The file is replaced
// atomically: a crash or a full disk during a write leaves the previous document
// whole. The job holds values only: it still writes after the session is gone (the
// application's shutdown waits for the queue), so closing a window loses nothing.
QFuture<void> queueDocumentWrite(JobRegistry& queue, const Project& snapshot,
                                 const QHash<QString, AudioPostModel>& mixers, const QString& packagePath, qint64 count,
                                 std::function<void(const DocumentWriteOutcome&)> deliver)
{
    auto job = queue.start([snapshot, mixers, packagePath, count](JobContext&) {
        DocumentWriteOutcome outcome{std::nullopt, snapshot.id, count};
        const QString path = QDir(packagePath).filePath(QLatin1String(ProjectPackageStore::kFrameProjectFileName));
        if (const auto written = ProjectPackageStore::write(snapshot, path); !written)
            outcome.failure = written.error().message();
        // The mixers go beside the document; if they cannot, the project stays modified.
        else if (const auto saved = AudioMixStore::save(packagePath, mixers); !saved)
            outcome.failure = saved.error().message();
        return outcome;
    });
    return job.future().then(mainThreadContext(), std::move(deliver));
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
    if (store.project() && store.project()->id == outcome.projectID && store.mutationCount() == outcome.mutationCount) {
        store.markSaved();
        // Queued behind the steps this save holds: the log's replay keeps only later ones.
        CrashSafeUndoLog::markSaved(outcome.projectID);
    }
    session.showStatus(QStringLiteral("Project saved."), WorkspaceActionTone::success);
    Q_EMIT session.projectSaved();
    return true;
}

} // namespace

void EditorSession::runAutoSave()
{
    m_autoSaveTask = 0;
    const auto& project = m_store->project();
    if (!project || m_options.projectFilePath.isEmpty())
        return;
    m_background.removeIf([](const QFuture<void>& done) { return done.isFinished(); });
    m_background.append(queueDocumentWrite(
        m_serialJobs, *project, AudioMixStore::of(*m_store).mixers(), m_options.projectFilePath,
        m_store->mutationCount(), [self = QPointer(this)](const DocumentWriteOutcome& outcome) {
            // A failed save lights no "saved" badge: the banner says why it failed.
            if (!self || !finishDocumentWrite(*self, outcome) || !self->m_isOpen)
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
    // True once the write is queued; the banner reports how it went.
    m_background.removeIf([](const QFuture<void>& done) { return done.isFinished(); });
    m_background.append(queueDocumentWrite(m_serialJobs, *project, AudioMixStore::of(*m_store).mixers(),
                                           m_options.projectFilePath, m_store->mutationCount(),
                                           [self = QPointer(this)](const DocumentWriteOutcome& outcome) {
                                               if (self)
                                                   finishDocumentWrite(*self, outcome);
                                           }));
    return true;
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
    auto job = m_serialJobs.start([projectID = project->id, timeline = std::move(*timeline)](JobContext&) {
        return AutoSaveStore::writeSnapshot(projectID, timeline);
    });
    // One entry per change: drop the ones already delivered so the list stays short.
    m_background.removeIf([](const QFuture<void>& done) { return done.isFinished(); });
    m_background.append(
        job.future().then(mainThreadContext(), [self = QPointer(this), count](const std::optional<QString>& path) {
            if (!self || !path)
                return;
            self->m_defaults.setString(QLatin1String(AutoSaveStore::kLastSnapshotKey), *path);
            Q_EMIT self->recoverySnapshotWritten(count);
        }));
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
};

} // namespace

void EditorSession::checkForRecovery()
{
    if (!m_store->project())
        return;
    const quint64 generation = m_openGeneration;
    // Steps the saved project lacks are offered whenever the log holds them: it
    // only holds steps no save has written. Snapshots are looked at after an
    // unclean end only, as they are written whether saved or not.
    const bool lookAtSnapshots = !m_lastRunEndedCleanly;
    auto job = m_jobs.start([projectID = m_store->project()->id, lookAtSnapshots](JobContext&) {
        RecoveryLookup found;
        AutoSaveStore::removeStalePartials(projectID);
        found.replay = CrashSafeUndoLog::unsavedSteps(projectID);
        if (lookAtSnapshots)
            found.snapshot = AutoSaveStore::latestSnapshot(projectID);
        return found;
    });
    m_background.append(
        job.future().then(mainThreadContext(), [self = QPointer(this), generation](RecoveryLookup found) {
            if (!self || !self->m_isOpen || self->m_openGeneration != generation || !self->m_store->project())
                return;
            // The log's steps decide when it holds any: they are written in
            // order as they happen, while snapshots land later, one after the
            // other, and the last to land need not be the last state (steps
            // undone back to the saved document leave nothing to offer).
            if (found.replay)
                self->applyRecoverySnapshot(replayOffer(*found.replay, *self->m_store->project()));
            else
                self->applyRecoverySnapshot(std::move(found.snapshot));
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
    const bool worthOffering = !snapshot->replayed.isEmpty()
        || (loaded ? *loaded != recovered
                   : (recovered.durationFrames > 0 || !recovered.primaryStoryline.isEmpty()
                      || !recovered.connectedClips.isEmpty()));
    if (!worthOffering)
        return;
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
    if (!m_store->project())
        return;
    const Timeline recovered = snapshot.timeline;
    if (!snapshot.replayed.isEmpty()) {
        // The replayed steps go back where the store kept each timeline; one the
        // saved project lacks altogether is added.
        m_store->commitProjectChange([&](Project& project) {
            for (const auto& [key, timeline] : snapshot.replayed) {
                auto match = std::find_if(project.timelines.begin(), project.timelines.end(),
                                          [&](const Timeline& t) { return t.id == key; });
                if (match != project.timelines.end())
                    *match = timeline;
                else if (project.compoundTimelines && project.compoundTimelines->contains(key))
                    (*project.compoundTimelines)[key] = timeline;
                else
                    project.timelines.append(timeline);
            }
        });
        // The timeline changed last is shown, unless it lives inside a compound clip.
        if (const auto& project = m_store->project(); project
            && std::any_of(project->timelines.cbegin(), project->timelines.cend(),
                           [&](const Timeline& t) { return t.id == recovered.id; }))
            m_store->setSelectedTimelineID(recovered.id);
    } else {
        m_store->setSelectedTimelineID(recovered.id);
        m_store->commitProjectChange([&](Project& project) {
            auto match = std::find_if(project.timelines.begin(), project.timelines.end(),
                                      [&](const Timeline& t) { return t.id == recovered.id; });
            if (match != project.timelines.end())
                *match = recovered;
            else if (!project.timelines.isEmpty())
                project.timelines.first() = recovered;
            else
                project.timelines.append(recovered);
        });
    }
    ActivityCenter::shared().log(ActivityEntry::Kind::timelineEdit, QStringLiteral("Recovered timeline from auto-save"),
                                 QStringLiteral("%1 clip(s) restored.").arg(recovered.primaryStoryline.size()));
    discardRecovery();
}

void EditorSession::discardRecovery()
{
    if (!m_pendingRecovery)
        return;
    m_scheduler.cancel(m_recoveryTimeout);
    m_recoveryTimeout = 0;
    m_pendingRecovery.reset();
    Q_EMIT pendingRecoveryChanged();
}

// ---- named versions

void EditorSession::beginSaveVersion()
{
    updateWindowState([](EditorWindowState& w) {
        w.saveVersionNameDraft.clear();
        w.showSaveVersionSheet = true;
    });
}

void EditorSession::cancelSaveVersion()
{
    updateWindowState([](EditorWindowState& w) { w.showSaveVersionSheet = false; });
}

void EditorSession::commitSaveVersion()
{
    cancelSaveVersion();
    const auto timeline = m_store->currentTimeline();
    const auto& project = m_store->project();
    if (!timeline || !project) {
        showStatus(QStringLiteral("No timeline to version."), WorkspaceActionTone::blocked);
        return;
    }
    const QString name = AutoSaveStore::trimmedName(m_window.saveVersionNameDraft);
    if (const auto used = AutoSaveStore::saveNamedVersion(project->id, *timeline, name))
        showStatus(QStringLiteral("Version saved: \"%1\".").arg(*used), WorkspaceActionTone::success);
    else
        showStatus(QStringLiteral("Could not save version."), WorkspaceActionTone::blocked);
}

QList<NamedVersion> EditorSession::namedVersions() const
{
    const auto& project = m_store->project();
    return project ? AutoSaveStore::namedVersions(project->id) : QList<NamedVersion>{};
}

void EditorSession::restoreNamedVersion(const Timeline& timeline)
{
    const auto current = m_store->currentTimeline();
    if (!current)
        return;
    m_store->execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Restore Version"), *current, timeline, false));
    showStatus(QStringLiteral("Version restored."), WorkspaceActionTone::success);
}

} // namespace oryn
