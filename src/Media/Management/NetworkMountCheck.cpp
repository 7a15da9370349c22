/*
 * Sorts out unresponsive network shares in three stages: a table job maps the paths to network
 * mount points, one probe job per distinct mount asks whether it answers, and `finish` turns the
 * silent mounts back into paths. The callbacks of a run share one `Run` object, and comparing it
 * with `d->current` shows whether a newer run has replaced it. The last answer and a timer compete
 * to end the run. The set of mounts being probed is shared by the whole process and guarded by its
 * mutex, because job threads and the main thread both use it.
 */
#include "Media/Management/NetworkMountCheck.h"

#include "Media/Management/MountTable.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/Scheduler.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <sys/statvfs.h>

namespace oryn {
namespace {

/// Mount points whose probe is still running, across every check of the process.
struct InFlight {
    QMutex mutex;
    QSet<QString> mounts;
};

InFlight& inFlight()
{
    static InFlight flight;
    return flight;
}

// An error counts as no answer just as silence does: the mount answers only when statvfs returns
// 0.
bool statisticsAnswer(const QString& mountPoint)
{
    struct statvfs st { };
    return ::statvfs(QFile::encodeName(mountPoint).constData(), &st) == 0;
}

/// Path to the network mount point holding it, for the paths on network mounts.
using NetworkPaths = QHash<QString, QString>;
using Answer = std::pair<QString, bool>;

} // namespace

// The state of one `run` call. A probed mount sits in `pending` until it answers or the time is
// up; `finished` makes sure `done` is called at most once. A `timer` of 0 means none is scheduled.
struct NetworkMountCheck::Run {
    NetworkPaths paths;
    QSet<QString> pending;
    QSet<QString> unanswered;
    Done done;
    Scheduler::TaskId timer = 0;
    bool finished = false;
};

struct NetworkMountCheck::Impl {
    explicit Impl(JobRegistry& jobs)
        : table(jobs)
        , probes(jobs)
    {
    }
    NetworkProbeSetup setup;
    JobSlot<NetworkPaths> table;
    JobSlot<Answer> probes;
    std::shared_ptr<Run> current;

    Scheduler& scheduler() const { return setup.scheduler ? *setup.scheduler : Scheduler::shared(); }
};

NetworkMountCheck::NetworkMountCheck(JobRegistry& jobs)
    : d(std::make_unique<Impl>(jobs))
{
}

NetworkMountCheck::~NetworkMountCheck()
{
    // The timer's callback captures `this`, so it must not fire after destruction. The scheduler
    // in the setup therefore has to outlive a pending timer.
    if (d->current && d->current->timer)
        d->scheduler().cancel(d->current->timer);
}

// Belongs before `run`: a pending timer is cancelled through whichever scheduler the setup holds
// at that moment.
void NetworkMountCheck::setSetup(NetworkProbeSetup setup)
{
    d->setup = std::move(setup);
}

void NetworkMountCheck::run(const QStringList& paths, Done done)
{
    if (d->current && d->current->timer)
        d->scheduler().cancel(d->current->timer);
    auto run = std::make_shared<Run>();
    run->done = std::move(done);
    // From here on, late results of the previous run no longer match `current`, so its `done` is
    // never called.
    d->current = run;
    d->probes.cancel();
    // Copied here so that the job does not read the setup from its own thread.
    const QString source = d->setup.mountTableSource.isEmpty() ? QString::fromLatin1(MountTable::kDefaultSource)
                                                               : d->setup.mountTableSource;
    d->table.start(
        [paths, source](JobContext&) {
            NetworkPaths found;
            const QList<MountEntry> mounts = MountTable::read(source);
            for (const QString& path : paths) {
                const auto mount = MountTable::mountFor(mounts, QDir::cleanPath(path));
                if (mount && MountTable::isNetworkType(mount->fsType))
                    found.insert(path, mount->mountPoint);
            }
            return found;
        },
        [this, run](const NetworkPaths& found) {
            if (run != d->current)
                return;
            run->paths = found;
            // The set merges equal mount points: three files on one share need one probe.
            const QList<QString> mounts = QSet<QString>(found.cbegin(), found.cend()).values();
            auto answers = d->setup.answers ? d->setup.answers : std::function<bool(const QString&)>(statisticsAnswer);
            for (const QString& mount : mounts) {
                {
                    // Looking up and inserting under one lock keeps two checks from both starting
                    // a probe of the same mount.
                    QMutexLocker lock(&inFlight().mutex);
                    if (inFlight().mounts.contains(mount)) {
                        // Still hanging from an earlier check.
                        run->unanswered.insert(mount);
                        continue;
                    }
                    inFlight().mounts.insert(mount);
                }
                run->pending.insert(mount);
                d->probes.add(
                    [mount, answers](JobContext&) {
                        // Asked without the lock held. A hanging share would otherwise block the
                        // main thread as soon as another check wanted the lock.
                        const bool answered = answers(mount);
                        QMutexLocker lock(&inFlight().mutex);
                        inFlight().mounts.remove(mount);
                        return Answer{mount, answered};
                    },
                    [this, run](const Answer& answer) {
                        // An answer that arrives after the timeout finds the run finished and
                        // changes nothing.
                        if (run->finished || !run->pending.remove(answer.first))
                            return;
                        if (!answer.second)
                            run->unanswered.insert(answer.first);
                        if (run->pending.isEmpty())
                            finish(run);
                    });
            }
            // Nothing to wait for: either no path is on a network mount, or each such mount is
            // still being probed for an earlier check.
            if (run->pending.isEmpty()) {
                finish(run);
                return;
            }
            // One timer bounds the whole run, not each mount: three hanging shares still cost 5000
            // ms by default.
            run->timer = d->scheduler().schedule(d->setup.timeoutMs, [this, run] {
                // The task has already fired, so `finish` must not try to cancel it.
                run->timer = 0;
                if (run->finished)
                    return;
                run->unanswered += run->pending;
                run->pending.clear();
                finish(run);
            });
        });
}

void NetworkMountCheck::finish(const std::shared_ptr<Run>& run)
{
    if (run->finished || run != d->current)
        return;
    run->finished = true;
    if (run->timer) {
        d->scheduler().cancel(run->timer);
        run->timer = 0;
    }
    QSet<QString> unanswered;
    for (auto it = run->paths.cbegin(); it != run->paths.cend(); ++it) {
        if (run->unanswered.contains(it.value()))
            unanswered.insert(it.key());
    }
    // The copy keeps the callable alive during the call, even if the call releases the run.
    // Nothing of this object is used afterwards.
    const Done done = run->done;
    if (done)
        done(unanswered);
}

} // namespace oryn
