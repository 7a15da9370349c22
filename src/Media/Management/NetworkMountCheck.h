#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace oryn {

class JobRegistry;
class Scheduler;

/// How missing files on network shares are told apart: where the mount table is
/// read from, how a mount point is asked whether it answers (off the GUI thread),
/// and how long it may take. Tests hand their own table, probe and clock.
struct NetworkProbeSetup {
    /// A mountinfo text; the process's own mount table by default.
    QString mountTableSource;
    /// Whether the file system mounted at the given point answers; runs on a job
    /// thread and may hang. The default asks the file system for its statistics.
    std::function<bool(const QString& mountPoint)> answers;
    /// The clock of the bound; the shared scheduler when null (not owned).
    Scheduler* scheduler = nullptr;
    qint64 timeoutMs = 5000;
};

/// Finds which paths lie on a network share that does not answer.
///
/// The mount table is read on a job; each network mount that holds one of the
/// paths is then probed once, on its own job, and counted as not answering when
/// no answer came within the bound. A probe that hangs in the kernel keeps its
/// job thread until the server answers or the mount goes; while it does, the
/// same mount is not probed again and counts as not answering. Nothing here
/// opens the files themselves. Main thread only; a new run drops the last one.
class NetworkMountCheck {
public:
    /// `unanswered`: the given paths whose network share did not answer.
    using Done = std::function<void(const QSet<QString>& unanswered)>;

    explicit NetworkMountCheck(JobRegistry& jobs);
    ~NetworkMountCheck();
    NetworkMountCheck(const NetworkMountCheck&) = delete;
    NetworkMountCheck& operator=(const NetworkMountCheck&) = delete;

    void setSetup(NetworkProbeSetup setup);
    /// Checks `paths` (absolute, expanded); `done` runs on a later turn of the main thread.
    void run(const QStringList& paths, Done done);

private:
    struct Run;
    void finish(const std::shared_ptr<Run>& run);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace oryn
