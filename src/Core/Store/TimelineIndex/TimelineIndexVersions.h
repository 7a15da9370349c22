#pragma once

#include "Core/Store/TimelineIndex/IndexedVersion.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace oryn {

template <class T>
class JobSlot;
class JobRegistry;

/// The saved versions the index's Versions tab lists. Reading and decoding the
/// version files runs on the worker pool; while it runs `isLoading()` is true and
/// the previous list stays. A newer load or cancel() drops a running one's result,
/// so a panel that was hidden never receives it.
class TimelineIndexVersions : public QObject {
    Q_OBJECT
public:
    /// Reads a project's versions, newest first; called on a worker thread.
    using Loader = std::function<QList<IndexedVersion>(const QString& projectID)>;

    explicit TimelineIndexVersions(Loader loader, JobRegistry* registry = nullptr, QObject* parent = nullptr);
    ~TimelineIndexVersions() override;

    const QList<IndexedVersion>& versions() const { return m_versions; }
    bool isLoading() const { return m_loading; }
    /// Starts a load for `projectID`; none leaves the list as it is.
    void load(const std::optional<QString>& projectID);
    /// Drops a running load.
    void cancel();
    /// Drops a running load and forgets the list (the panel was hidden).
    void clear();

Q_SIGNALS:
    void changed();

private:
    Loader m_loader;
    std::unique_ptr<JobSlot<QList<IndexedVersion>>> m_job;
    QList<IndexedVersion> m_versions;
    bool m_loading = false;
};

} // namespace oryn
