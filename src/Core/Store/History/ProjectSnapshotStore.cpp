#include "Core/Store/History/ProjectSnapshotStore.h"

#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/History/TimelineArchiveJobs.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcProjectSnapshots, "oryn.projectSnapshots")

namespace oryn {

QString ProjectSnapshotStore::encodeFailureText()
{
    return QStringLiteral("Could not save snapshot — timeline data failed to encode. Try again or restart the app.");
}

ProjectSnapshotStore::ProjectSnapshotStore(QString packagePath, JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_packagePath(std::move(packagePath))
    , m_captures(std::make_unique<JobSlot<TimelineArchiveWrite>>(
          jobs ? *jobs : JobRegistry::serial(QStringLiteral("project-history"))))
    , m_reads(std::make_unique<JobSlot<TimelineArchiveRead>>(jobs ? *jobs : JobRegistry::shared()))
{
    if (m_packagePath.isEmpty())
        return;
    m_sidecar = std::make_unique<ProjectSidecarStore>(m_packagePath);
    TimelineArchiveJobs::loadDocument(*m_sidecar, QString::fromLatin1(kDocumentName), m_snapshots, m_problems);
    for (const QString& problem : std::as_const(m_problems))
        qCWarning(lcProjectSnapshots).noquote() << problem;
}

ProjectSnapshotStore::~ProjectSnapshotStore() = default;

void ProjectSnapshotStore::setError(std::optional<QString> error)
{
    m_lastError = std::move(error);
}

void ProjectSnapshotStore::createSnapshot(const Timeline& timeline, const QString& name, const QString& notes,
                                          bool isAutoSave)
{
    if (m_packagePath.isEmpty()) {
        setError(QStringLiteral("Save the project first: snapshots are kept in its package."));
        Q_EMIT changed();
        return;
    }
    ProjectSnapshot snapshot;
    snapshot.id = newUuidString();
    snapshot.name = name.isEmpty() ? QStringLiteral("Snapshot %1").arg(m_snapshots.size() + 1) : name;
    snapshot.createdAt = QDateTime::currentDateTimeUtc();
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type))
            ++snapshot.clipCount;
    snapshot.durationFrames = timeline.durationFrames;
    snapshot.notes = notes;
    snapshot.isAutoSave = isAutoSave;
    ++m_capturing;
    Q_EMIT changed();
    m_captures->add([package = m_packagePath, id = snapshot.id,
                     timeline](JobContext&) { return TimelineArchiveJobs::store(package, id, timeline); },
                    [this, snapshot](const TimelineArchiveWrite& outcome) { finishCapture(snapshot, outcome); });
}

void ProjectSnapshotStore::finishCapture(const ProjectSnapshot& captured, const TimelineArchiveWrite& outcome)
{
    --m_capturing;
    if (outcome.error) {
        setError(outcome.encodeFailed ? encodeFailureText() : *outcome.error);
        Q_EMIT changed();
        return;
    }
    setError(std::nullopt);
    ProjectSnapshot snapshot = captured;
    snapshot.sizeBytes = outcome.sizeBytes;
    m_snapshots.prepend(snapshot);
    if (m_snapshots.size() > kMaxSnapshots) {
        qsizetype drop = m_snapshots.size() - 1;
        for (qsizetype i = m_snapshots.size() - 1; i >= 0; --i) {
            if (m_snapshots[i].isAutoSave) {
                drop = i;
                break;
            }
        }
        TimelineHistoryArchive::remove(m_packagePath, m_snapshots[drop].id);
        m_snapshots.removeAt(drop);
    }
    persist();
    Q_EMIT changed();
}

void ProjectSnapshotStore::rename(const QString& id, const QString& name)
{
    for (ProjectSnapshot& snapshot : m_snapshots) {
        if (snapshot.id == id) {
            if (snapshot.name == name)
                return;
            snapshot.name = name;
            persist();
            Q_EMIT changed();
            return;
        }
    }
}

void ProjectSnapshotStore::remove(const QString& id)
{
    if (m_snapshots.removeIf([&](const ProjectSnapshot& s) { return s.id == id; }) == 0)
        return;
    TimelineHistoryArchive::remove(m_packagePath, id);
    persist();
    Q_EMIT changed();
}

void ProjectSnapshotStore::restore(const QString& id, std::function<void(const Timeline&)> apply)
{
    const bool known =
        std::any_of(m_snapshots.begin(), m_snapshots.end(), [&](const ProjectSnapshot& s) { return s.id == id; });
    if (!known || m_packagePath.isEmpty())
        return;
    m_restoring = true;
    Q_EMIT changed();
    m_reads->start([package = m_packagePath, id](JobContext&) { return TimelineArchiveJobs::load(package, id); },
                   [this, apply = std::move(apply)](const TimelineArchiveRead& outcome) {
                       m_restoring = false;
                       if (!outcome.timeline) {
                           setError(outcome.error);
                           Q_EMIT changed();
                           return;
                       }
                       Q_EMIT changed();
                       apply(*outcome.timeline);
                   });
}

void ProjectSnapshotStore::persist()
{
    if (!m_sidecar)
        return;
    m_sidecar->setDocument(QString::fromLatin1(kDocumentName), toJson(m_snapshots));
    if (auto saved = m_sidecar->save(); !saved) {
        setError(saved.error());
        qCWarning(lcProjectSnapshots).noquote() << saved.error();
    }
}

} // namespace oryn
