/*
 * Keeps the list of export destinations, finds out which can be written to and acts on that for
 * the render queue. Edits go to a persisted list, while refreshChecks inspects a copy of it on a
 * pool thread and brings the results back by id. The list and these results together decide the
 * queue's default folder and, when an export ends, which folders get a verified copy. Without a
 * queue the list and the checks still work, but no folder is set and no copies are made.
 */
#include "Export/OutputDestinationsStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Services/RenderQueue.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedList.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcOutputDestinations, "oryn.export.outputDestinations")

constexpr double kBytesPerGB = 1'073'741'824.0;

} // namespace

OutputDestinationsStore::OutputDestinationsStore(UserDefaults& defaults, RenderQueue* queue, QObject* parent)
    : QObject(parent)
    , m_list(std::make_unique<PersistedList<OutputDestination>>(defaults, PersistedKeys::outputDestinations(),
                                                                lcOutputDestinations()))
    , m_queue(queue)
{
    connect(m_list.get(), &PersistedStore::changed, this, &OutputDestinationsStore::changed);
    // Until this first round returns, no destination has a check, so none can become the queue's
    // default folder.
    refreshChecks();
}

OutputDestinationsStore::~OutputDestinationsStore() = default;

const QList<OutputDestination>& OutputDestinationsStore::destinations() const
{
    return m_list->items();
}

qsizetype OutputDestinationsStore::unreadableCount() const
{
    return m_list->unreadableCount();
}

int OutputDestinationsStore::enabledCount() const
{
    return int(std::ranges::count_if(destinations(), &OutputDestination::isEnabled));
}

// None means that the destination has not been inspected yet, which differs from a check that
// failed.
std::optional<OutputDestinationCheck> OutputDestinationsStore::check(const QString& id) const
{
    const auto it = m_checks.constFind(id);
    if (it == m_checks.constEnd())
        return std::nullopt;
    return *it;
}

void OutputDestinationsStore::setShowAddSheet(bool show)
{
    if (show == showAddSheet)
        return;
    showAddSheet = show;
    Q_EMIT changed();
}

void OutputDestinationsStore::addDestination()
{
    OutputDestination d;
    d.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    d.name = newDestName;
    d.type = newDestType;
    d.path = newDestPath;
    // Name and path are emptied for the next entry; the chosen type stays.
    newDestName.clear();
    newDestPath.clear();
    m_list->append(std::move(d));
    refreshChecks();
}

void OutputDestinationsStore::toggleEnabled(const QString& id)
{
    QList<OutputDestination> items = destinations();
    const auto it = std::ranges::find(items, id, &OutputDestination::id);
    if (it == items.end())
        return;
    it->isEnabled = !it->isEnabled;
    m_list->set(std::move(items));
    // A disabled default no longer counts, so the queue's folder is worked out again. No new
    // inspection is needed, since inspect does not look at isEnabled.
    applyDefaultFolder();
}

void OutputDestinationsStore::setDefault(const QString& id)
{
    // Every flag is rewritten, so the former default loses its mark in the same save. An id that
    // matches nothing leaves the list without a default.
    QList<OutputDestination> items = destinations();
    for (OutputDestination& d : items)
        d.isDefault = d.id == id;
    m_list->set(std::move(items));
    applyDefaultFolder();
}

void OutputDestinationsStore::remove(const QString& id)
{
    m_list->removeIf([&](const OutputDestination& d) { return d.id == id; });
    m_checks.remove(id);
    // If the default was removed, the queue must stop using its folder.
    applyDefaultFolder();
}

void OutputDestinationsStore::refreshChecks()
{
    // A mounted share can take long to answer: the looks run on a pool thread and
    // only the latest round is kept.
    m_checkJob.start(
        [items = destinations()](JobContext&) {
            // Works on the copy taken at the start, so the pool thread never touches the store's
            // own list.
            QHash<QString, OutputDestinationCheck> checks;
            for (const OutputDestination& d : items)
                checks.insert(d.id, inspect(d));
            return checks;
        },
        [this](const QHash<QString, OutputDestinationCheck>& checks) {
            m_checks = checks;
            // Applied before the signals, so whoever listens to them finds the queue's folder
            // already up to date.
            applyDefaultFolder();
            Q_EMIT changed();
            Q_EMIT checked();
        });
}

OutputDestinationsStore* OutputDestinationsStore::followSavedDefault(UserDefaults& defaults, RenderQueue& queue)
{
    // The queue is the parent and deletes the store with itself; the caller must not delete it or
    // keep it longer.
    auto* store = new OutputDestinationsStore(defaults, &queue, &queue);
    store->copyFinishedExports();
    return store;
}

void OutputDestinationsStore::copyFinishedExports()
{
    // The unique connection makes a second call harmless; otherwise each finished export would be
    // copied twice.
    if (m_queue)
        connect(m_queue, &RenderQueue::jobEnded, this, &OutputDestinationsStore::copyFinished, Qt::UniqueConnection);
}

void OutputDestinationsStore::copyFinished(const QString& jobId)
{
    const RenderQueueJob* job = m_queue ? m_queue->job(jobId) : nullptr;
    // Only a completed export with a known file goes on; failed jobs and jobs of other kinds end
    // here.
    if (!job || job->kind != RenderJobKind::export_ || job->state != RenderJobState::complete
        || job->outputPath.isEmpty())
        return;
    const QString source = job->outputPath;
    const QString written = QDir::cleanPath(QFileInfo(source).absolutePath());
    for (const OutputDestination& d : destinations()) {
        if (!d.isEnabled || !d.autoCopyOnExport || !isFolderDestType(d.type))
            continue;
        // Both folders are cleaned before they are compared, so "/exports/" and "/exports" count
        // as one and a file is not copied into the folder it was written to.
        const QString folder = QDir::cleanPath(expandedPath(d.path.trimmed()));
        if (folder == written)
            continue;
        DestinationCopyResult result;
        result.jobName = job->name;
        result.destinationName = d.name;
        const auto it = m_checks.constFind(d.id);
        // Only a failed check stops the copy here. A destination not inspected yet is tried, and
        // the copy reports its own error.
        if (it != m_checks.constEnd() && !it->usable) {
            result.error = d.name + u": "_s + it->text;
            m_copies.append(result);
            Q_EMIT copied(result);
            continue;
        }
        // A copy under way finishes even when the store goes: only its report is dropped.
        m_copyJobs.add(
            [source, folder, result](JobContext&) mutable {
                // The job holds its own copies of source, folder and result, so it needs nothing
                // from the store while it runs. Either path and checksum are filled in, or the
                // error.
                const auto made = DestinationCopy::copyVerified(source, folder);
                if (made) {
                    result.copiedPath = made->first;
                    result.checksum = QString::fromLatin1(made->second.toHex());
                } else {
                    result.error = made.error();
                }
                return result;
            },
            [this](const DestinationCopyResult& done) {
                if (!done.error.isEmpty())
                    qCWarning(lcOutputDestinations) << "Copy refused:" << done.error;
                m_copies.append(done);
                // Keeps the latest 100 reports, dropping the oldest first.
                while (m_copies.size() > 100)
                    m_copies.removeFirst();
                Q_EMIT copied(done);
                Q_EMIT changed();
            });
    }
}

QString OutputDestinationsStore::expandedPath(const QString& path)
{
    if (path == u'~')
        return QDir::homePath();
    // Dropping only the tilde keeps the slash, so "~/Exports" becomes the home path followed by
    // "/Exports". A form such as "~name" is left as it is, and inspect then turns it down as a
    // relative path.
    if (path.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

OutputDestinationCheck OutputDestinationsStore::inspect(const OutputDestination& d)
{
    // The tests run from the cheapest to those that touch the disk, and the first that fails gives
    // the text shown.
    if (!isFolderDestType(d.type))
        return {false, QStringLiteral("Not connected")};
    const QString path = expandedPath(d.path.trimmed());
    if (path.isEmpty())
        return {false, QStringLiteral("No folder given")};
    // A relative path would depend on the folder the application was started in.
    if (QDir::isRelativePath(path))
        return {false, QStringLiteral("Not a full folder path")};
    const QFileInfo info(path);
    if (!info.exists())
        return {false, QStringLiteral("Folder not found")};
    if (!info.isDir())
        return {false, QStringLiteral("Not a folder")};
    // Permission bits do not tell for read-only mounts, shares or root: a file is
    // made and removed again.
    QTemporaryFile probe(path + QStringLiteral("/.oryn-write-check-XXXXXX"));
    if (!info.isWritable() || !probe.open())
        return {false, QStringLiteral("Cannot be written to")};
    probe.close();
    const QStorageInfo volume(path);
    if (!volume.isValid() || !volume.isReady())
        return {false, QStringLiteral("The volume is not ready")};
    if (volume.isReadOnly())
        return {false, QStringLiteral("The volume is read-only")};
    // One GB is 1024³ bytes here: 5,368,709,120 free bytes read as "5.0 GB free".
    return {true, QStringLiteral("Ready · %1 GB free").arg(double(volume.bytesAvailable()) / kBytesPerGB, 0, 'f', 1)};
}

void OutputDestinationsStore::applyDefaultFolder()
{
    if (!m_queue)
        return;
    // Stays empty when no enabled default has passed its check, and is handed over even then, so a
    // folder set earlier does not linger.
    QString folder;
    for (const OutputDestination& d : destinations()) {
        if (!d.isDefault || !d.isEnabled)
            continue;
        const auto it = m_checks.constFind(d.id);
        // A missing check counts as not usable here, unlike in copyFinished, where the copy is
        // tried.
        if (it != m_checks.constEnd() && it->usable)
            folder = QDir::cleanPath(expandedPath(d.path.trimmed()));
    }
    m_queue->setDefaultOutputFolder(folder);
}

} // namespace oryn
