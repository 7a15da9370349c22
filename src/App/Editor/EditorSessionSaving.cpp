// Saving the package, recovery snapshots and their offer, named versions.

#include "App/Editor/EditorSession.h"

#include "App/Editor/EditorSessionLogging.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Engine/ProjectPackageStore.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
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

void EditorSession::runAutoSave()
{
    m_autoSaveTask = 0;
    // A failed save lights no "saved" badge: the banner says why it failed.
    if (!saveProject())
        return;
    m_lastSavedAt = QDateTime::currentDateTime();
    setSavedBadge(true);
    m_badgeTask = scheduleFor(m_scheduler, kSavedBadgeMs, this, [this] {
        m_badgeTask = 0;
        setSavedBadge(false);
    });
}

void EditorSession::setSavedBadge(bool shown)
{
    if (m_showSavedBadge == shown)
        return;
    m_showSavedBadge = shown;
    Q_EMIT savedBadgeChanged(shown);
}

bool EditorSession::saveProject()
{
    const auto& project = m_store->project();
    if (!project || m_options.projectFilePath.isEmpty()) {
        showStatus(QStringLiteral("No project to save."), WorkspaceActionTone::blocked);
        return false;
    }
    const QString path =
        QDir(m_options.projectFilePath).filePath(QLatin1String(ProjectPackageStore::kFrameProjectFileName));
    if (const auto written = ProjectPackageStore::write(*project, path); !written) {
        // The previous file stays whole and the document stays in memory, still
        // marked modified; the next change tries again.
        qCWarning(lcEditorSession).noquote() << "Save failed:" << written.error().message();
        showStatus(QStringLiteral("Save failed: %1").arg(written.error().message()), WorkspaceActionTone::blocked);
        return false;
    }
    m_store->markSaved();
    showStatus(QStringLiteral("Project saved."), WorkspaceActionTone::success);
    Q_EMIT projectSaved();
    return true;
}

// ---- recovery snapshots

void EditorSession::writeRecoverySnapshot(qint64 count)
{
    const auto& project = m_store->project();
    auto timeline = m_store->currentTimeline();
    if (!project || !timeline)
        return;
    UserDefaults* defaults = &m_defaults;
    auto job = m_serialJobs->start([projectID = project->id, timeline = std::move(*timeline), defaults](JobContext&) {
        // Written even when the session is closing: it is the copy that recovery offers.
        return AutoSaveStore::snapshot(projectID, timeline, defaults).has_value();
    });
    // One entry per change: drop the ones already delivered so the list stays short.
    m_background.removeIf([](const QFuture<void>& done) { return done.isFinished(); });
    m_background.append(job.future().then(mainThreadContext(), [self = QPointer(this), count](bool written) {
        if (self && written)
            Q_EMIT self->recoverySnapshotWritten(count);
    }));
}

void EditorSession::checkForRecovery()
{
    if (m_lastRunEndedCleanly || !m_store->project())
        return;
    const quint64 generation = m_openGeneration;
    auto job = m_jobs.start(
        [projectID = m_store->project()->id](JobContext&) { return AutoSaveStore::latestSnapshot(projectID); });
    m_background.append(job.future().then(
        mainThreadContext(), [self = QPointer(this), generation](std::optional<RecoverySnapshot> snapshot) {
            if (self && self->m_isOpen && self->m_openGeneration == generation)
                self->applyRecoverySnapshot(std::move(snapshot));
        }));
}

void EditorSession::applyRecoverySnapshot(std::optional<RecoverySnapshot> snapshot)
{
    if (!snapshot)
        return;
    // Offered whenever the snapshot holds something the saved document does not:
    // the timeline it copies differs from the loaded one (by any field, not only
    // by length), or it is a timeline the loaded project lacks.
    const Timeline& recovered = snapshot->timeline;
    std::optional<Timeline> loaded;
    if (const auto& project = m_store->project()) {
        for (const Timeline& t : project->timelines)
            if (t.id == recovered.id) {
                loaded = t;
                break;
            }
    }
    const bool worthOffering = loaded ? *loaded != recovered
                                      : (recovered.durationFrames > 0 || !recovered.primaryStoryline.isEmpty()
                                         || !recovered.connectedClips.isEmpty());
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
