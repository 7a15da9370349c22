#pragma once

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/History/ProjectCheckpoint.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>

namespace oryn {

class EditorStore;
class ProjectSidecarStore;
struct TimelineArchiveRead;
struct TimelineArchiveWrite;

/// The project's checkpoints, newest first: the list lives in the package's
/// metadata ("checkpoints.json") and each timeline in the TimelineHistoryArchive,
/// so checkpoints outlast the panel and the launch.
///
/// Recording encodes and writes on a worker; the entry appears when its timeline
/// is stored, with the stored size. Restore and fork read the timeline on a
/// worker and hand it to the caller on the main thread. `status()` is the message
/// of the last record, restore, fork or delete, success or failure. A project
/// without a package keeps no checkpoints and says so. Main thread only.
class CheckpointStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDocumentName = "checkpoints.json";
    /// The undo step a restore becomes.
    static constexpr const char* kRestoreStepName = "Restore Checkpoint";

    /// Over the package at `packagePath` (empty: nothing is kept); reads its list at once.
    explicit CheckpointStore(QString packagePath, JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~CheckpointStore() override;

    /// The one store over a package, shared by the panel and the export trigger
    /// while any of them holds it, so the status line outlives a closed panel.
    static std::shared_ptr<CheckpointStore> forPackage(const QString& packagePath);

    /// "%.0f MB" of decimal megabytes below 1000 MB, else "%.1f GB".
    static QString sizeLabel(qint64 bytes);
    /// Puts `timeline` in place of the current one as the undo step "Restore Checkpoint".
    static void restoreInto(EditorStore& store, const Timeline& timeline);

    const QString& packagePath() const { return m_packagePath; }
    const QList<ProjectCheckpoint>& checkpoints() const { return m_checkpoints; }
    const QString& status() const { return m_status; }
    bool isBusy() const { return m_busy > 0; }
    /// Why stored checkpoints could not be read at open ("Could not read …").
    const QStringList& problems() const { return m_problems; }

    /// Records the timeline; an empty name becomes "Manual checkpoint" (manual) or
    /// "Before Export" (automatic). `clipCount` is the editor's clip count.
    void record(const Timeline& timeline, qint64 clipCount, const QString& name, const QString& note, bool isManual);
    /// Reads the checkpoint's timeline and hands it to `apply` (restoreInto in the editor).
    void restore(const QString& id, std::function<void(const Timeline&)> apply);
    /// What a fork made: the new project's name, or why it failed.
    using ForkResult = std::expected<QString, QString>;
    /// Reads the checkpoint's timeline and hands it to `fork`, which makes the new project.
    void forkFrom(const QString& id, std::function<ForkResult(const Timeline&, const ProjectCheckpoint&)> fork);
    /// Removes the checkpoint and its stored timeline.
    void remove(const QString& id);

Q_SIGNALS:
    void changed();

private:
    const ProjectCheckpoint* find(const QString& id) const;
    void read(const QString& id, std::function<void(const TimelineArchiveRead&)> done);
    void finishRecord(const ProjectCheckpoint& checkpoint, const TimelineArchiveWrite& outcome);
    void setStatus(QString status);
    bool persist();

    QString m_packagePath;
    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    QList<ProjectCheckpoint> m_checkpoints;
    QString m_status;
    QStringList m_problems;
    int m_busy = 0;
    std::unique_ptr<JobSlot<TimelineArchiveWrite>> m_writes;
    std::unique_ptr<JobSlot<TimelineArchiveRead>> m_reads;
};

} // namespace oryn
