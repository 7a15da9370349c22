#pragma once

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/History/ProjectSnapshot.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class ProjectSidecarStore;
struct TimelineArchiveRead;
struct TimelineArchiveWrite;

/// The project's timeline snapshots, newest first, at most 50: the list lives in
/// the package's metadata ("snapshots.json") and each timeline in the
/// TimelineHistoryArchive, so snapshots outlast the panel and the launch.
///
/// Capture encodes and writes on a worker; the entry appears when the timeline is
/// stored. A full list drops the oldest auto-save snapshot (else the oldest one)
/// together with its stored timeline. Restore reads on a worker and hands the
/// timeline to the caller. A project without a package keeps no snapshots and
/// says so. Main thread only.
class ProjectSnapshotStore : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxSnapshots = 50;
    static constexpr const char* kDocumentName = "snapshots.json";
    static QString encodeFailureText();

    /// Over the package at `packagePath` (empty: nothing is kept); reads its list at once.
    explicit ProjectSnapshotStore(QString packagePath, JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~ProjectSnapshotStore() override;

    const QList<ProjectSnapshot>& snapshots() const { return m_snapshots; }
    /// The message of the last failed capture or restore; cleared by the next successful capture.
    const std::optional<QString>& lastError() const { return m_lastError; }
    bool isCapturing() const { return m_capturing > 0; }
    bool isRestoring() const { return m_restoring; }
    /// Why stored snapshots could not be read at open ("Could not read …").
    const QStringList& problems() const { return m_problems; }

    /// Captures the timeline; an empty name becomes "Snapshot <n>".
    void createSnapshot(const Timeline& timeline, const QString& name, const QString& notes, bool isAutoSave);
    void rename(const QString& id, const QString& name);
    /// Removes the snapshot and its stored timeline.
    void remove(const QString& id);
    /// Reads the snapshot's timeline on a worker and hands it to `apply`.
    void restore(const QString& id, std::function<void(const Timeline&)> apply);

Q_SIGNALS:
    void changed();

private:
    void finishCapture(const ProjectSnapshot& snapshot, const TimelineArchiveWrite& outcome);
    void setError(std::optional<QString> error);
    void persist();

    QString m_packagePath;
    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    QList<ProjectSnapshot> m_snapshots;
    std::optional<QString> m_lastError;
    QStringList m_problems;
    int m_capturing = 0;
    bool m_restoring = false;
    std::unique_ptr<JobSlot<TimelineArchiveWrite>> m_captures;
    std::unique_ptr<JobSlot<TimelineArchiveRead>> m_reads;
};

} // namespace oryn
