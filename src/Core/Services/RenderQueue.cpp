/*
 * Runs queued render jobs through the worker registered for their kind and mirrors the list to a
 * JSON journal, so that it survives a restart. Adding, resuming or retrying a job only changes its
 * state and posts a pass; `runDue` then picks due jobs in list order and `launch` hands a copy to
 * a pool thread. Progress comes back as posted calls to `onProgress`, the result through the run's
 * future to `onEnded`. The journal text is built by `changed` and written on a serial pool.
 * Nothing runs before `start`, and a queue that did not get the folder's lock stays read-only.
 */
#include "Core/Services/RenderQueue.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FileNameBytes.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PartialFile.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Power/BatteryMonitor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace oryn {

Q_LOGGING_CATEGORY(lcRenderQueue, "oryn.renderqueue")

namespace {

constexpr auto kJournalName = "RenderQueue.json";
constexpr auto kLockName = "RenderQueue.lock";
constexpr int kJournalVersion = 1;
// `changed` and `flushJournal` must name the same serial pool, or the flush would not wait for the
// journal's writes.
const QString kJournalSerial = QStringLiteral("render-queue-journal");

qint64 clockNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Removes what an unfinished run of the job writing `outputPath` left beside it:
// only partial names of that output, whether the worker kept the output's
// extension at the end of the name (sound-only deliveries do) or not, and the
// names earlier versions gave a sound-only delivery's partial file
// (".<base>.<32 hex digits>.partial.<extension>"). Never the output itself.
void removeRunLeftovers(const QString& outputPath)
{
    if (outputPath.isEmpty())
        return;
    PartialFile::removeLeftovers(outputPath, RenderQueue::kPartialSuffix);
    // Without an extension both suffixes are equal, and a second sweep would only repeat the
    // first.
    const QString withExtension = PartialFile::suffixWithExtension(outputPath, RenderQueue::kPartialSuffix);
    if (withExtension != RenderQueue::kPartialSuffix)
        PartialFile::removeLeftovers(outputPath, withExtension);
    const QFileInfo output(outputPath);
    if (output.suffix().isEmpty())
        return;
    // For "Clip.final.mp4" the head is ".Clip.final." and the tail ".partial.mp4", so a match has
    // 12 + 32 + 12 = 56 characters.
    const QString head = u'.' + output.completeBaseName() + u'.';
    const QString tail = QStringLiteral(".partial.") + output.suffix();
    const QDir dir = output.absoluteDir();
    // The names looked for start with a dot, so they are listed only when hidden files are asked
    // for.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = entry.fileName();
        // The exact length keeps head and tail from overlapping and leaves just the 32 characters
        // between them for the hex test.
        if (name.size() != head.size() + 32 + tail.size() || !name.startsWith(head) || !name.endsWith(tail))
            continue;
        bool hex = true;
        for (QChar c : QStringView(name).mid(head.size(), 32))
            hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
        // `isFile` follows symbolic links, so links need their own test to be left alone.
        if (hex && !entry.isSymLink() && entry.isFile())
            QFile::remove(entry.absoluteFilePath());
    }
}

// Holds a paused job's run where it is: its worker waits at its next progress
// report until the job is resumed or cancelled.
struct RunHold {
    std::mutex mutex;
    std::condition_variable wake;
    bool held = false;

    // Called by the queue to hold a run or let it go. Waiters are woken after the lock is
    // released, so they can take it at once.
    void set(bool on)
    {
        {
            const std::lock_guard lock(mutex);
            held = on;
        }
        wake.notify_all();
    }
    bool isHeld()
    {
        const std::lock_guard lock(mutex);
        return held;
    }
    // Blocks the calling pool thread, and returns at once when nothing is held. A resume wakes it
    // through `set`; a cancel is noticed within about 50 ms.
    void waitWhileHeld(const JobContext& context)
    {
        std::unique_lock lock(mutex);
        // A cancel does not signal this: look at it now and then.
        while (held && !context.isCancelled())
            wake.wait_for(lock, std::chrono::milliseconds(50));
    }
};

} // namespace

// The latest encoded journal waiting to be written, and the generation last written,
// shared with the writes queued on the serial pool.
struct RenderQueue::Journal {
    // Guards the pending text and both counters. The path is set in the constructor before a write
    // can be queued.
    std::mutex mutex;
    QString path;
    QByteArray pending;
    // Counts the texts handed over for writing; `written` follows it, and when the two are equal
    // there is nothing left to save.
    quint64 generation = 0;
    quint64 written = 0;
};

// One running job: its context and what the user asked of it meanwhile.
struct RenderQueue::Active {
    std::shared_ptr<JobContext> context;
    std::shared_ptr<RunHold> hold = std::make_shared<RunHold>();
    // When the run was last put on hold; `runDue` uses it to take the held time out of the job's
    // running time.
    qint64 heldAtMs = 0;
    // Set by `stopActive` and preferred by `onEnded` over the worker's own result, so a run that
    // finishes just as it is cancelled still ends as cancelled.
    std::optional<RenderJobState> stopAs;
};

// Progress from pool threads reaches the queue through this, which forgets the
// queue when it goes; a posted call to a deleted queue is dropped by Qt.
struct RenderQueue::Relay {
    // Held while a call is posted and while the destructor clears `queue`, so a pool thread cannot
    // post to a queue that is being destroyed.
    std::mutex mutex;
    RenderQueue* queue = nullptr;
};

RenderQueue::RenderQueue(QString folder, JobRegistry& registry, std::function<qint64()> nowMs, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_registry(registry)
    , m_now(nowMs ? std::move(nowMs) : std::function<qint64()>(clockNow))
    , m_journal(std::make_shared<Journal>())
    , m_relay(std::make_shared<Relay>())
{
    m_relay->queue = this;
    m_journal->path = journalPath();
    QDir().mkpath(m_folder);
    const QByteArray lockPath = QFile::encodeName(QDir(m_folder).filePath(QString::fromLatin1(kLockName)));
    // Closing on exec matters for the lock: a child program that inherited the descriptor would
    // keep the folder locked after this process had ended.
    m_lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock belongs to the open file: a process that dies lets go of it, and a
    // second queue on the same folder (in this process or another) is refused.
    if (m_lockFd < 0 || ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        m_lockFd = -1;
        m_readOnly = true;
    }
    // Must come after the locking, because loading repairs and rewrites the journal only when this
    // queue owns it.
    load();
}

RenderQueue::~RenderQueue()
{
    {
        std::lock_guard lock(m_relay->mutex);
        // Cut off first, so that pool threads stop posting progress before the rest is taken down.
        m_relay->queue = nullptr;
    }
    if (!m_readOnly) {
        // Jobs stopped by the application closing run again next time, from the
        // start; a held one stays paused.
        for (auto it = m_active.begin(); it != m_active.end(); ++it) {
            // Cancelled before the hold is released; the other way round a held worker could wake
            // and go on rendering.
            it.value()->context->cancel();
            it.value()->hold->set(false);
            if (RenderQueueJob* job = find(it.key())) {
                if (job->state == RenderJobState::running)
                    job->state = RenderJobState::queued;
                job->progress = 0;
            }
        }
        // No signal is sent from here, as the queue is already being destroyed.
        changed(false);
        flushJournal();
    }
    // The lock goes last, after the final write, so the next owner of the folder does not load an
    // older journal.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

RenderQueue& RenderQueue::shared()
{
    static QPointer<RenderQueue> queue;
    if (!queue) {
        auto folder = StandardLocations::applicationSupport(u"RenderQueue");
        if (!folder)
            qCWarning(lcRenderQueue) << "No folder for the render queue:" << folder.error().message();
        // Not a child of the application: by the time its children are deleted the
        // thread pools are gone, so the queue's last journal write could not finish.
        // It closes while the application quits; a process ended otherwise finds its
        // running jobs again at the next launch, as after a crash.
        queue = new RenderQueue(folder.value_or(QDir::tempPath() + QStringLiteral("/ORYN-RenderQueue")),
                                JobRegistry::shared(), {}, nullptr);
        queue->followBattery(*new BatteryMonitor({}, queue));
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { delete queue.data(); });
    }
    return *queue;
}

// Takes the folder set by the user of the queue first, then the override root, then the system's
// video folder, then the home folder. It only names the folder and does not create it.
QString RenderQueue::defaultOutputFolder() const
{
    if (!m_defaultOutputFolder.isEmpty())
        return m_defaultOutputFolder;
    const QString root = StandardLocations::overrideRoot();
    if (!root.isEmpty())
        return root + QStringLiteral("/Videos/ORYN Exports");
    QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (videos.isEmpty())
        videos = QDir::homePath();
    return videos + QStringLiteral("/ORYN Exports");
}

QString RenderQueue::journalPath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(kJournalName));
}

// For lookups that change nothing: unlike `find` it leaves the cached journal entry alone. The
// pointer is good only until the list gains, loses or reorders jobs.
const RenderQueueJob* RenderQueue::job(const QString& id) const
{
    for (const RenderQueueJob& j : m_jobs)
        if (j.id == id)
            return &j;
    return nullptr;
}

// The pointer goes stale when the list changes. Code that alters a job without coming through here
// must drop its entry from `m_encoded` itself, as `runDue` and `launch` do; otherwise the journal
// keeps the old text.
RenderQueueJob* RenderQueue::find(const QString& id)
{
    // Whoever asks for a job to change it: its journal entry is encoded again.
    m_encoded.remove(id);
    for (RenderQueueJob& j : m_jobs)
        if (j.id == id)
            return &j;
    return nullptr;
}

void RenderQueue::load()
{
    const QString path = journalPath();
    if (!QFileInfo::exists(path))
        return;
    QStringList problems;
    // Copies the journal beside itself and returns the copy's file name, or an empty string when
    // no copy was made, which selects the shorter message below. A second copy within the same
    // second gets "-2" at the end.
    const auto keepAside = [&] {
        const QString stamp = QDateTime::fromMSecsSinceEpoch(m_now(), Qt::UTC).toString(u"yyyyMMdd-HHmmss");
        QString aside = path + QStringLiteral(".damaged-") + stamp;
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = path + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(n);
        // The read-only view leaves the owner's journal where it is.
        if (m_readOnly || !QFile::copy(path, aside))
            return QString();
        return QFileInfo(aside).fileName();
    };

    auto bytes = RegularFile::read(path, RegularFile::kJournalCap);
    // A failed read is turned into a failed parse, so unreadable, malformed and wrongly shaped
    // journals all end in the one branch for a missing list.
    JsonResult<Json> tree = bytes ? parseJson(*bytes) : std::unexpected(jsonError(bytes.error().message()));
    const Json* list = nullptr;
    if (tree && tree->is_object()) {
        auto it = tree->find("jobs");
        if (it != tree->end() && it->is_array())
            list = &*it;
    }
    if (!list) {
        const QString aside = keepAside();
        qCWarning(lcRenderQueue) << "The journal could not be read:"
                                 << (tree ? QStringLiteral("no list of jobs") : tree.error().message());
        m_loadMessage = aside.isEmpty()
            ? QStringLiteral("The render queue's journal could not be read. The queue starts empty.")
            : QStringLiteral("The render queue's journal could not be read and was kept as “%1”. "
                             "The queue starts empty.")
                  .arg(aside);
        if (!m_readOnly)
            QFile::remove(path);
        return;
    }

    int skipped = 0;
    QSet<QString> ids;
    for (const Json& element : *list) {
        RenderQueueJob job;
        // Encoded again only to measure the entry against the size limit.
        const auto encoded = encodeJson(element);
        // Of two entries with one id the first is kept, since every lookup here goes by id and has
        // to find a single job.
        if (!encoded || encoded->size() > kMaxEntryBytes || !fromJson(element, job) || ids.contains(job.id)) {
            ++skipped;
            continue;
        }
        ids.insert(job.id);
        // A normal quit has already put running jobs back to queued, so this state means an
        // interrupted run. It counts as an attempt: a job on its first goes from 1 to 2.
        if (!m_readOnly && job.state == RenderJobState::running) {
            // The process died while this ran: its partial file is of no use.
            job.state = RenderJobState::queued;
            job.progress = 0;
            job.attempts += 1;
            removeRunLeftovers(job.outputPath);
            qCInfo(lcRenderQueue) << "Queued again after an interrupted run:" << job.name;
        } else if (!m_readOnly && job.state == RenderJobState::paused && job.progress > 0) {
            // Held mid-run when the process ended: that run is gone.
            job.progress = 0;
            removeRunLeftovers(job.outputPath);
        }
        m_jobs.append(std::move(job));
    }
    if (skipped > 0) {
        // The copy has to be made before the call to `changed` below, which rewrites the journal
        // without the entries left out.
        const QString aside = keepAside();
        qCWarning(lcRenderQueue) << skipped << "journal entries could not be read";
        const QString count = CountText::of(skipped, u"job")
            + QStringLiteral(" of the render queue could not be read and ") + CountText::verb(skipped, u"was", u"were");
        problems << (aside.isEmpty() ? QStringLiteral("%1 left out.").arg(count)
                                     : QStringLiteral("%1 left out; the journal was kept as “%2”.").arg(count, aside));
    }
    if (m_readOnly)
        problems << QStringLiteral("Another ORYN window owns the render queue; it is shown here read-only.");
    m_loadMessage = problems.join(u' ');
    trimHistory();
    if (!m_readOnly)
        changed(false);
}

// Drops finished jobs from the front of the list until `kMaxHistory` remain; unfinished ones are
// neither counted nor removed. Two over the limit means that the first two finished jobs go.
// Pointers into `m_jobs` are stale afterwards.
void RenderQueue::trimHistory()
{
    qsizetype finished = 0;
    for (const RenderQueueJob& j : m_jobs)
        finished += isFinishedRenderJobState(j.state) ? 1 : 0;
    for (qsizetype i = 0; i < m_jobs.size() && finished > kMaxHistory;) {
        if (isFinishedRenderJobState(m_jobs[i].state)) {
            // The next job slides into this index, so `i` stays where it is.
            m_jobs.removeAt(i);
            --finished;
        } else {
            ++i;
        }
    }
}

// To be called after each change of the list. Listeners run inside the signal and may change the
// queue, so callers should not use a job pointer or reference after an announcing call. Without
// `announce` the journal is still written.
void RenderQueue::changed(bool announce)
{
    if (!m_readOnly) {
        // Each entry is encoded once per change of its job, so a change of one job
        // among a thousand costs one encoding and the copy of the others' text.
        QHash<QString, QByteArray> encoded;
        // Rebuilt from the present jobs, so the text of removed ones drops out of the cache by
        // itself.
        encoded.reserve(m_jobs.size());
        std::optional<QByteArray> bytes =
            QByteArray("{\"version\":") + QByteArray::number(kJournalVersion) + QByteArray(",\"jobs\":[");
        for (qsizetype i = 0; i < m_jobs.size() && bytes; ++i) {
            const RenderQueueJob& job = m_jobs[i];
            QByteArray entry = m_encoded.value(job.id);
            if (entry.isEmpty()) {
                auto made = encodeJson(toJson(job));
                if (!made) {
                    qCWarning(lcRenderQueue) << "The journal could not be encoded:" << made.error().message();
                    // With no text nothing is queued, and the last good journal stays on disk.
                    // Entries encoded so far remain cached for the next try.
                    bytes.reset();
                    break;
                }
                entry = std::move(*made);
            }
            if (i > 0)
                bytes->append(',');
            bytes->append(entry);
            encoded.insert(job.id, std::move(entry));
        }
        m_encoded = std::move(encoded);
        if (bytes) {
            bytes->append("]}");
            {
                std::lock_guard lock(m_journal->mutex);
                m_journal->pending = std::move(*bytes);
                ++m_journal->generation;
            }
            // Only the newest state matters: a write finds what is pending when it runs.
            JobRegistry::serial(kJournalSerial).start([journal = m_journal](JobContext&) {
                std::unique_lock lock(journal->mutex);
                // Three changes before the first write runs make the generation 3; that write
                // saves the newest text and sets `written` to 3, and the other two return here.
                if (journal->written == journal->generation)
                    return;
                // Copied so that the lock is free during the disk write and `changed` does not
                // wait for the disk.
                const QByteArray text = journal->pending;
                const quint64 generation = journal->generation;
                const QString target = journal->path;
                lock.unlock();
                if (auto saved = AtomicFile::write(target, text, AtomicFile::ParentFolder::create); !saved) {
                    qCWarning(lcRenderQueue) << "The journal could not be written:" << saved.error().message();
                    // `written` stays behind, so the next queued write tries again.
                    return;
                }
                lock.lock();
                journal->written = std::max(journal->written, generation);
            });
        }
    }
    if (announce)
        Q_EMIT jobsChanged();
}

// Blocks the caller until the journal's writes are done.
void RenderQueue::flushJournal()
{
    JobRegistry::serial(kJournalSerial).waitForIdle();
}

// Jobs of a kind without a worker stay queued, so a new worker calls for another pass. A run
// already launched keeps the copy of the worker it started with.
void RenderQueue::setWorker(RenderJobKind kind, RenderJobWorker worker)
{
    m_workers.insert(int(kind), std::move(worker));
    scheduleRuns();
}

// Turns a free-form name into a file name that is neither on disk nor promised to another
// unfinished job. With extension "mp4", " ..a/b" becomes "a_b.mp4", and "a_b 2.mp4" if that is
// taken. The file is not created.
QString RenderQueue::uniqueOutputPath(const QString& folder, const QString& name, const QString& extension) const
{
    QString safe;
    safe.reserve(name.size());
    for (QChar c : name) {
        const bool control = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        safe += (control || c == u'/' || c == u'\\') ? u'_' : c;
    }
    safe = safe.trimmed();
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    if (safe.isEmpty())
        safe = QStringLiteral("Untitled");
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    // Room for the number and the partial file's tail (".name.tag.partial").
    const qsizetype room = FileNameBytes::maxIn(folder) - QFile::encodeName(suffix).size() - 32;
    safe = FileNameBytes::fitted(safe, std::max<qsizetype>(room, 16));

    // Outputs of waiting jobs may not be on disk yet, so the existence test alone would give two
    // jobs the same path.
    QSet<QString> claimed;
    for (const RenderQueueJob& j : m_jobs)
        if (!isFinishedRenderJobState(j.state) && !j.outputPath.isEmpty())
            claimed.insert(QFileInfo(j.outputPath).absoluteFilePath());
    const QDir dir(folder);
    QString candidate = dir.absoluteFilePath(safe + suffix);
    for (int n = 2; claimed.contains(candidate) || QFileInfo::exists(candidate); ++n)
        candidate = dir.absoluteFilePath(safe + u' ' + QString::number(n) + suffix);
    return candidate;
}

// Takes over the job's description but resets its run state, whatever the caller had set. The
// output path may come back numbered, and an empty or already used id is replaced, so callers
// should go by the returned id. A read-only queue returns an empty one.
QString RenderQueue::add(RenderQueueJob job, bool held)
{
    if (m_readOnly)
        return {};
    if (job.id.isEmpty() || find(job.id))
        job.id = newUuidString();
    if (!job.outputPath.isEmpty()) {
        const QFileInfo info(job.outputPath);
        job.outputPath = uniqueOutputPath(info.absolutePath(), info.completeBaseName(), info.suffix());
    }
    job.state = held ? RenderJobState::paused : RenderJobState::queued;
    job.progress = 0;
    job.attempts = 1;
    job.error.clear();
    job.queuedAtMs = m_now();
    job.startedAtMs.reset();
    job.finishedAtMs.reset();
    job.outputBytes.reset();
    // Copied before the job is moved into the list.
    const QString id = job.id;
    m_jobs.append(std::move(job));
    changed();
    scheduleRuns();
    return id;
}

void RenderQueue::start()
{
    if (m_started || m_readOnly)
        return;
    m_started = true;
    // The journal holds only the jobs, not whether the queue is started, so the signal goes out
    // without a write.
    Q_EMIT jobsChanged();
    scheduleRuns();
}

// Only keeps further jobs from starting or going on; runs under way continue to their end.
void RenderQueue::pause()
{
    if (!m_started)
        return;
    m_started = false;
    Q_EMIT jobsChanged();
}

// Lowering the limit stops nothing: with three jobs running and a limit of 1, new ones wait until
// all three have ended.
void RenderQueue::setConcurrency(int jobs)
{
    const int clamped = std::clamp(jobs, 1, kMaxConcurrency);
    if (clamped == m_concurrency)
        return;
    m_concurrency = clamped;
    Q_EMIT jobsChanged();
    scheduleRuns();
}

void RenderQueue::setPauseOnBattery(bool pause)
{
    if (pause == m_pauseOnBattery)
        return;
    m_pauseOnBattery = pause;
    Q_EMIT jobsChanged();
    scheduleRuns();
}

// Going onto battery does not interrupt a run; the battery is looked at in `runDue`, before jobs
// are started.
void RenderQueue::setOnBattery(bool onBattery)
{
    if (onBattery == m_onBattery)
        return;
    m_onBattery = onBattery;
    Q_EMIT jobsChanged();
    scheduleRuns();
}

void RenderQueue::followBattery(BatteryMonitor& monitor)
{
    // The signal only tells of later changes, so a state that is already known is taken over here.
    if (monitor.onBattery())
        setOnBattery(*monitor.onBattery());
    connect(&monitor, &BatteryMonitor::onBatteryChanged, this, &RenderQueue::setOnBattery);
}

// Held runs do not count, so pausing the only running job frees its place. A cancelled run counts
// until `onEnded` removes it.
int RenderQueue::runningCount() const
{
    return int(std::ranges::count_if(m_active, [](const std::shared_ptr<Active>& a) { return !a->hold->isHeld(); }));
}

// Several requests in a row share one pass. It is posted, not run directly, so the caller is done
// with its job pointers before the list is worked on.
void RenderQueue::scheduleRuns()
{
    if (m_runScheduled || !m_started || m_readOnly)
        return;
    m_runScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_runScheduled = false;
            runDue();
        },
        Qt::QueuedConnection);
}

void RenderQueue::runDue()
{
    if (!m_started || m_readOnly || isHeldByBattery())
        return;
    for (RenderQueueJob& job : m_jobs) {
        // Asked again for each job, because every launch or resumed run takes a place.
        if (runningCount() >= m_concurrency)
            break;
        if (job.state != RenderJobState::queued)
            continue;
        // A queued job that still has an active run was paused midway and then resumed; launching
        // it again would start a second run.
        if (const auto held = m_active.value(job.id)) {
            // Resumed: its run goes on from where it was held.
            m_encoded.remove(job.id);
            // Set before the worker is released, since `onProgress` ignores jobs that are not
            // running.
            job.state = RenderJobState::running;
            // The pace counts the time it ran, not the time it was held.
            if (job.startedAtMs)
                job.startedAtMs = *job.startedAtMs + std::max<qint64>(0, m_now() - held->heldAtMs);
            held->hold->set(false);
            changed();
        } else if (m_workers.contains(int(job.kind))) {
            launch(job);
        }
    }
}

void RenderQueue::launch(RenderQueueJob& job)
{
    const QString id = job.id;
    m_encoded.remove(id);
    // A failed check ends the job through the same signal as a finished run. It uses the copied
    // `id`, because listeners of `changed` may have altered the list by then.
    const auto fail = [&](const QString& reason) {
        job.state = RenderJobState::failed;
        job.error = reason;
        job.finishedAtMs = m_now();
        qCWarning(lcRenderQueue) << "Job failed before it started:" << job.name << reason;
        changed();
        Q_EMIT jobEnded(id);
    };
    // Checked at launch, as files and folders can disappear while the job waits.
    if (!job.projectPath.isEmpty() && !QFileInfo::exists(job.projectPath))
        return fail(
            QStringLiteral("The project “%1” was moved or deleted.").arg(QFileInfo(job.projectPath).fileName()));
    if (!job.outputPath.isEmpty()) {
        const QFileInfo folder(QFileInfo(job.outputPath).absolutePath());
        if (!folder.isDir())
            return fail(QStringLiteral("The destination folder “%1” no longer exists.").arg(folder.filePath()));
        if (!folder.isWritable())
            return fail(QStringLiteral("The destination folder “%1” cannot be written to.").arg(folder.filePath()));
    }

    job.state = RenderJobState::running;
    job.progress = 0;
    job.error.clear();
    job.startedAtMs = m_now();
    job.finishedAtMs.reset();
    job.outputBytes.reset();

    auto active = std::make_shared<Active>();
    active->context = std::make_shared<JobContext>();
    // The queue renders in the background, below the viewer and other programs.
    active->context->setKind(WorkerPriority::WorkKind::queuedExport);
    // Weak, so a listener that outlives the queue does not keep the relay alive.
    std::weak_ptr<Relay> relay = m_relay;
    // The listener runs on the work's thread inside its progress report, which is
    // where a paused job's run is held.
    active->context->setProgressListener([relay, id, hold = active->hold, context = active->context.get()] {
        if (const auto alive = relay.lock()) {
            std::lock_guard lock(alive->mutex);
            if (alive->queue)
                QMetaObject::invokeMethod(
                    alive->queue, [queue = alive->queue, id] { queue->onProgress(id); }, Qt::QueuedConnection);
        }
        // Waits only after the relay's lock is released; the destructor needs that lock before it
        // can wake a held worker.
        hold->waitWhileHeld(*context);
    });
    // Entered before the run starts, so that progress and the result find it.
    m_active.insert(id, active);
    // The worker gets its own copy of the job and does not read the list from a pool thread.
    auto run = m_registry.start(
        [worker = m_workers.value(int(job.kind)), copy = job](JobContext& context) { return worker(copy, context); },
        active->context);
    FutureThen::onLater(run.future(), this, [this, id](const RenderJobOutcome& outcome) { onEnded(id, outcome); });
    changed();
}

// A posted call can arrive after the job was paused or has ended; it is then dropped.
void RenderQueue::onProgress(const QString& id)
{
    const auto active = m_active.value(id);
    RenderQueueJob* job = find(id);
    if (!active || !job || job->state != RenderJobState::running)
        return;
    const double progress = active->context->progress();
    if (progress == job->progress)
        return;
    // The journal is rewritten only when progress crosses a twentieth: 0.12 and 0.14 both give 2,
    // while 0.16 gives 3 and is saved. Listeners hear of every change.
    const bool step = std::floor(progress * 20) != std::floor(job->progress * 20);
    job->progress = progress;
    if (step)
        changed(false);
    Q_EMIT progressChanged(id);
}

// Decides the final state: a requested stop comes first, then the worker's error, then a missing
// output file, and only then success. A paused job can arrive here too, when its worker ends
// without another progress report.
void RenderQueue::onEnded(const QString& id, const RenderJobOutcome& outcome)
{
    // Taking the entry out frees the job's place in the concurrency.
    const auto active = m_active.take(id);
    RenderQueueJob* job = find(id);
    if (!active || !job) {
        scheduleRuns();
        return;
    }
    job->finishedAtMs = m_now();
    if (active->stopAs) {
        job->state = *active->stopAs;
        job->progress = 0;
    } else if (!outcome) {
        job->state = RenderJobState::failed;
        job->error = outcome.error();
        job->progress = 0;
        qCWarning(lcRenderQueue) << "Job failed:" << job->name << outcome.error();
    } else if (!job->outputPath.isEmpty() && !QFileInfo(job->outputPath).isFile()) {
        job->state = RenderJobState::failed;
        job->error = QStringLiteral("The output file was not written.");
        job->progress = 0;
    } else {
        job->state = RenderJobState::complete;
        job->progress = 1;
        if (!job->outputPath.isEmpty())
            job->outputBytes = QFileInfo(job->outputPath).size();
    }
    if (job->state != RenderJobState::complete)
        removeRunLeftovers(job->outputPath);
    // May remove jobs, so `job` must not be used from here on.
    trimHistory();
    // `removeAll` both tests and clears the mark left by `discard`. The job is gone before
    // `jobEnded` is sent, so listeners may find nothing under this id.
    if (m_discardWhenStopped.removeAll(id) > 0)
        m_jobs.removeIf([&](const RenderQueueJob& j) { return j.id == id; });
    changed();
    Q_EMIT jobEnded(id);
    scheduleRuns();
}

// Only asks the run to stop; the job keeps its state until `onEnded` applies `then`. The context
// is cancelled before the hold is released, so a held worker sees the cancel when it wakes.
bool RenderQueue::stopActive(const QString& id, RenderJobState then)
{
    const auto active = m_active.value(id);
    if (!active)
        return false;
    active->stopAs = then;
    active->context->cancel();
    active->hold->set(false);
    return true;
}

bool RenderQueue::cancel(const QString& id)
{
    RenderQueueJob* job = find(id);
    if (m_readOnly || !job)
        return false;
    // Comes before the state test because a running or held job has a worker to stop. True then
    // means that the stop was requested, not that the run has ended.
    if (m_active.contains(id))
        return stopActive(id, RenderJobState::cancelled);
    if (job->state != RenderJobState::queued && job->state != RenderJobState::paused)
        return false;
    job->state = RenderJobState::cancelled;
    job->progress = 0;
    job->finishedAtMs = m_now();
    changed();
    return true;
}

bool RenderQueue::pauseJob(const QString& id)
{
    RenderQueueJob* job = find(id);
    if (m_readOnly || !job)
        return false;
    if (job->state == RenderJobState::running) {
        // Held where it is, its progress and partial file kept; it no longer takes
        // a place of the concurrency.
        const auto active = m_active.value(id);
        active->heldAtMs = m_now();
        active->hold->set(true);
        job->state = RenderJobState::paused;
        // The id by value: a listener of the change may drop the string `id` names.
        const QString ended = id;
        changed();
        Q_EMIT jobEnded(ended);
        scheduleRuns();
        return true;
    }
    // A resumed job that is still waiting for its turn is queued with its run held; pausing it
    // again leaves the hold and its start time as they were.
    if (job->state != RenderJobState::queued)
        return false;
    job->state = RenderJobState::paused;
    changed();
    return true;
}

// Only queues the job again. A held run goes on when `runDue` reaches it and finds a free place,
// so it can wait behind jobs ahead of it in the list.
bool RenderQueue::resumeJob(const QString& id)
{
    RenderQueueJob* job = find(id);
    if (m_readOnly || !job || job->state != RenderJobState::paused)
        return false;
    job->state = RenderJobState::queued;
    changed();
    scheduleRuns();
    return true;
}

// Leaves running jobs alone. A paused one with a held run is stopped first and becomes skipped in
// `onEnded`.
bool RenderQueue::skip(const QString& id)
{
    RenderQueueJob* job = find(id);
    if (m_readOnly || !job || (job->state != RenderJobState::queued && job->state != RenderJobState::paused))
        return false;
    if (m_active.contains(id))
        return stopActive(id, RenderJobState::skipped);
    job->state = RenderJobState::skipped;
    job->finishedAtMs = m_now();
    changed();
    return true;
}

// Starts over from zero with the same output path, counting one more attempt. Completed jobs are
// refused.
bool RenderQueue::retry(const QString& id)
{
    RenderQueueJob* job = find(id);
    if (m_readOnly || !job || m_active.contains(id))
        return false;
    if (job->state != RenderJobState::failed && job->state != RenderJobState::cancelled
        && job->state != RenderJobState::skipped)
        return false;
    job->state = RenderJobState::queued;
    job->progress = 0;
    job->attempts += 1;
    job->error.clear();
    job->startedAtMs.reset();
    job->finishedAtMs.reset();
    job->outputBytes.reset();
    changed();
    scheduleRuns();
    return true;
}

// A job without a run is removed at once. This and `discard` call each other but cannot loop: one
// hands over only jobs with a run, the other only jobs without.
bool RenderQueue::remove(const QString& id)
{
    if (m_readOnly)
        return false;
    if (const auto active = m_active.value(id)) {
        // A held run is stopped and goes with its job; a running one stays.
        const RenderQueueJob* j = job(id);
        if (!j || j->state != RenderJobState::paused)
            return false;
        return discard(id);
    }
    if (m_jobs.removeIf([&](const RenderQueueJob& j) { return j.id == id; }) == 0)
        return false;
    changed();
    return true;
}

// Removes a job in any state. With a run under way it is marked and stopped, and leaves the list
// later in `onEnded`, so it can still be listed when this returns true.
bool RenderQueue::discard(const QString& id)
{
    if (m_readOnly || !job(id))
        return false;
    if (!m_active.contains(id))
        return remove(id);
    if (!m_discardWhenStopped.contains(id))
        m_discardWhenStopped.append(id);
    return stopActive(id, RenderJobState::cancelled);
}

bool RenderQueue::move(const QString& id, int offset)
{
    if (m_readOnly)
        return false;
    qsizetype from = -1;
    for (qsizetype i = 0; i < m_jobs.size(); ++i)
        if (m_jobs[i].id == id)
            from = i;
    // The target is kept inside the list: index 1 of four jobs moved by 10 lands at 3. Moving the
    // first job up changes nothing and returns false.
    const qsizetype to = std::clamp<qsizetype>(from + offset, 0, m_jobs.size() - 1);
    if (from < 0 || to == from)
        return false;
    // The cached entries stay valid, as they are keyed by id and joined in list order at each
    // write.
    m_jobs.move(from, to);
    changed();
    return true;
}

} // namespace oryn
