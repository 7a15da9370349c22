/*
 * Keeps a project's checkpoints as two parts that must agree: a list in the package's sidecar
 * document and one archived timeline per entry. Recording stores the timeline on a worker first
 * and adds the list entry only when that succeeded, so a listed checkpoint has had its timeline
 * written. Restore and fork share read(), which loads a timeline on a worker and passes the
 * outcome to a callback. Outcomes end in a status text and the changed() signal, by which the
 * panel learns of them.
 */
#include "Core/Store/History/CheckpointStore.h"

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/History/TimelineArchiveJobs.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCheckpoints, "oryn.checkpoints")

namespace oryn {

// Without a registry passed in, writes go to a serial one named "project-history" and reads to the
// shared one. With an empty path m_sidecar stays null, which persist() checks for. Read problems
// are logged and kept, and the store opens all the same.
CheckpointStore::CheckpointStore(QString packagePath, JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_packagePath(std::move(packagePath))
    , m_writes(std::make_unique<JobSlot<TimelineArchiveWrite>>(
          jobs ? *jobs : JobRegistry::serial(QStringLiteral("project-history"))))
    , m_reads(std::make_unique<JobSlot<TimelineArchiveRead>>(jobs ? *jobs : JobRegistry::shared()))
{
    if (m_packagePath.isEmpty())
        return;
    m_sidecar = std::make_unique<ProjectSidecarStore>(m_packagePath);
    TimelineArchiveJobs::loadDocument(*m_sidecar, QString::fromLatin1(kDocumentName), m_checkpoints, m_problems);
    for (const QString& problem : std::as_const(m_problems))
        qCWarning(lcCheckpoints).noquote() << problem;
}

CheckpointStore::~CheckpointStore() = default;

std::shared_ptr<CheckpointStore> CheckpointStore::forPackage(const QString& packagePath)
{
    // Weak pointers let a store end with its last holder. An entry whose store is gone fails to
    // lock, and a new store then takes its place under the same path.
    static QHash<QString, std::weak_ptr<CheckpointStore>> made;
    if (auto existing = made.value(packagePath).lock())
        return existing;
    auto store = std::make_shared<CheckpointStore>(packagePath);
    made.insert(packagePath, store);
    return store;
}

QString CheckpointStore::sizeLabel(qint64 bytes)
{
    const double megabytes = double(bytes) / 1'000'000.0;
    if (megabytes < 1000)
        return QString::asprintf("%.0f MB", megabytes);
    return QString::asprintf("%.1f GB", megabytes / 1000);
}

// The command carries the whole timeline before and after, so a single undo brings back what the
// restore replaced. With no current timeline nothing happens.
void CheckpointStore::restoreInto(EditorStore& store, const Timeline& timeline)
{
    const auto current = store.currentTimeline();
    if (!current)
        return;
    store.execute(std::make_shared<const TimelineSnapshotCommand>(QString::fromLatin1(kRestoreStepName), *current,
                                                                  timeline, false));
}

// The pointer leads into m_checkpoints and holds only until that list changes, so callers copy
// what they need before starting a job. Null when no checkpoint has the id.
const ProjectCheckpoint* CheckpointStore::find(const QString& id) const
{
    for (const ProjectCheckpoint& checkpoint : m_checkpoints)
        if (checkpoint.id == id)
            return &checkpoint;
    return nullptr;
}

void CheckpointStore::setStatus(QString status)
{
    m_status = std::move(status);
    Q_EMIT changed();
}

void CheckpointStore::record(const Timeline& timeline, qint64 clipCount, const QString& name, const QString& note,
                             bool isManual)
{
    if (m_packagePath.isEmpty()) {
        setStatus(QStringLiteral("Save the project first: checkpoints are kept in its package."));
        return;
    }
    if (timeline.id.isEmpty()) {
        setStatus(QStringLiteral("Open a timeline first: there is nothing to record."));
        return;
    }
    ProjectCheckpoint checkpoint;
    checkpoint.id = newUuidString();
    checkpoint.name = !name.isEmpty() ? name
        : isManual                    ? QStringLiteral("Manual checkpoint")
                                      : QStringLiteral("Before Export");
    checkpoint.date = QDateTime::currentDateTimeUtc();
    checkpoint.isManual = isManual;
    checkpoint.clipCount = clipCount;
    checkpoint.note = note;
    ++m_busy;
    Q_EMIT changed();
    // The job works on copies of the path, id and timeline, so edits made while it runs do not
    // reach the checkpoint, and the worker does not touch this object. The list entry waits in the
    // second callback until the outcome is known.
    m_writes->add([package = m_packagePath, id = checkpoint.id,
                   timeline](JobContext&) { return TimelineArchiveJobs::store(package, id, timeline); },
                  [this, checkpoint](const TimelineArchiveWrite& outcome) { finishRecord(checkpoint, outcome); });
}

void CheckpointStore::finishRecord(const ProjectCheckpoint& recorded, const TimelineArchiveWrite& outcome)
{
    // Counted down before any return, since a failed record also has to end the busy state that
    // record() began.
    --m_busy;
    if (outcome.error) {
        setStatus(outcome.encodeFailed
                      ? QStringLiteral("Checkpoint not recorded: the timeline holds a value that is not a finite "
                                       "number.")
                      : QStringLiteral("Checkpoint not recorded: %1").arg(*outcome.error));
        return;
    }
    ProjectCheckpoint checkpoint = recorded;
    checkpoint.sizeBytes = outcome.sizeBytes;
    // Added before persist() because that writes m_checkpoints as it stands; at the front because
    // the list runs newest first.
    m_checkpoints.prepend(checkpoint);
    if (!persist()) {
        // The list could not be stored, so the stored timeline would be an orphan.
        m_checkpoints.removeFirst();
        TimelineHistoryArchive::remove(m_packagePath, checkpoint.id);
        // persist() has already set the error as the status, so only the shortened list is left to
        // announce.
        Q_EMIT changed();
        return;
    }
    setStatus(QStringLiteral("Checkpoint recorded: %1").arg(checkpoint.name));
}

void CheckpointStore::read(const QString& id, std::function<void(const TimelineArchiveRead&)> done)
{
    ++m_busy;
    Q_EMIT changed();
    m_reads->add([package = m_packagePath, id](JobContext&) { return TimelineArchiveJobs::load(package, id); },
                 [this, done = std::move(done)](const TimelineArchiveRead& outcome) {
                     // Lowered before `done` runs: the callbacks end in setStatus(), whose
                     // changed() must find isBusy() up to date.
                     --m_busy;
                     done(outcome);
                 });
}

void CheckpointStore::restore(const QString& id, std::function<void(const Timeline&)> apply)
{
    const ProjectCheckpoint* checkpoint = find(id);
    if (!checkpoint)
        return;
    // The name is copied, as the checkpoint may be deleted while its timeline is being read.
    read(id, [this, name = checkpoint->name, apply = std::move(apply)](const TimelineArchiveRead& outcome) {
        if (!outcome.timeline) {
            setStatus(QStringLiteral("Could not restore checkpoint '%1': %2").arg(name, outcome.error));
            return;
        }
        apply(*outcome.timeline);
        setStatus(QStringLiteral("Restored checkpoint '%1'.").arg(name));
    });
}

void CheckpointStore::forkFrom(const QString& id,
                               std::function<ForkResult(const Timeline&, const ProjectCheckpoint&)> fork)
{
    const ProjectCheckpoint* checkpoint = find(id);
    if (!checkpoint)
        return;
    // The whole checkpoint is copied for the same reason, and `fork` also receives it.
    read(id, [this, checkpoint = *checkpoint, fork = std::move(fork)](const TimelineArchiveRead& outcome) {
        if (!outcome.timeline) {
            setStatus(QStringLiteral("Could not fork checkpoint '%1': %2").arg(checkpoint.name, outcome.error));
            return;
        }
        const ForkResult made = fork(*outcome.timeline, checkpoint);
        setStatus(made ? QStringLiteral("Forked checkpoint '%1' into the new project “%2”.").arg(checkpoint.name, *made)
                       : QStringLiteral("Could not fork checkpoint '%1': %2").arg(checkpoint.name, made.error()));
    });
}

void CheckpointStore::remove(const QString& id)
{
    // The archive is touched only when an entry really left the list. If the shorter list cannot
    // be saved, the error from persist() stays as the status instead of "Checkpoint deleted".
    if (m_checkpoints.removeIf([&](const ProjectCheckpoint& c) { return c.id == id; }) > 0) {
        TimelineHistoryArchive::remove(m_packagePath, id);
        if (!persist())
            return;
    }
    setStatus(QStringLiteral("Checkpoint deleted"));
}

// Writes the full list each time. False means it was not stored: either there is no package, or
// the save failed and its error is now the status.
bool CheckpointStore::persist()
{
    if (!m_sidecar)
        return false;
    m_sidecar->setDocument(QString::fromLatin1(kDocumentName), toJson(m_checkpoints));
    if (auto saved = m_sidecar->save(); !saved) {
        qCWarning(lcCheckpoints).noquote() << saved.error();
        setStatus(saved.error());
        return false;
    }
    return true;
}

} // namespace oryn
