/*
 * Turns a list of assets into entries for the files that cannot be found, then passes the
 * replacement the user agrees to on to the editor by signal. A scan goes in two steps: the network
 * probe reports which paths did not answer, and its callback starts the job that builds the
 * entries from a copied input. Accepting, locating and reconnecting all meet in one checking job,
 * and an entry is marked reconnected only when its path comes back without a problem. The results
 * of both jobs change the same entry list, so later steps find an entry by its id and do not keep
 * a pointer to it.
 */
#include "Media/Management/MediaOfflineStore.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Media/Management/MediaFileChecks.h"
#include "Media/Management/MediaLocator.h"
#include "Media/Management/NetworkMountCheck.h"
#include "Media/Management/RenamedFileSearch.h"
#include "Platform/Foundation/JobSlot.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

namespace oryn {
namespace {

using Status = OfflineMediaEntry::OfflineStatus;

// Holds copies of all the scan needs, so the job never reads the store's members while the user
// changes the folder or the fuzzy setting.
struct ScanInput {
    QList<MediaAsset> assets;
    QString home;
    QString folder;
    bool fuzzy = true;
    /// Expanded paths on network shares that did not answer: not looked at.
    QSet<QString> unanswered;
};

// Works in two passes: the first finds the absent files and tries a rename search for each, the
// second runs the locator once for all entries still without a suggestion. A cancel in the first
// pass returns the entries gathered so far.
QList<OfflineMediaEntry> runScan(const ScanInput& in, JobContext& context)
{
    QList<OfflineMediaEntry> entries;
    LocatorRequest request;
    request.fuzzy = in.fuzzy;
    RenamedFileSearch renamed;
    for (qsizetype i = 0; i < in.assets.size(); ++i) {
        if (context.isCancelled())
            return entries;
        const MediaAsset& asset = in.assets[i];
        if (asset.filePath.isEmpty())
            continue;
        const QString expanded = MediaFileChecks::expandTilde(asset.filePath, in.home);
        // A share that does not answer would hang the existence test: its files are
        // reported as such, unlooked at.
        const bool unanswered = in.unanswered.contains(expanded);
        // For an unanswered path `missing` is only a filler that gets it past the `present` test;
        // the status below is chosen from `unanswered` first.
        const MediaFileState state = unanswered ? MediaFileState::missing : MediaFileChecks::state(expanded);
        if (state == MediaFileState::present)
            continue;
        OfflineMediaEntry entry;
        entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        entry.clipName = asset.name;
        entry.lastKnownPath = asset.filePath;
        entry.status = unanswered                   ? Status::networkUnavailable
            : state == MediaFileState::driveOffline ? Status::externalDrive
                                                    : Status::missing;
        entry.assetID = asset.id;
        entry.proxyAvailable = asset.proxyFilePath && QFileInfo(*asset.proxyFilePath).isFile();
        // Only a plainly missing file gets the rename search. An entry on an offline drive or a
        // silent share skips it, but still gets a query for the locator pass below.
        if (entry.status == Status::missing) {
            if (auto found = renamed.find(asset, expanded, &context)) {
                entry.status = Status::renamed;
                entry.suggestedMatch = *found;
                entry.matchConfidence = 1.0;
            }
        }
        entries.append(entry);
        if (!entry.suggestedMatch)
            request.queries.append(
                LocatorQuery{entry.id, QString(), QFileInfo(expanded).fileName(), MediaFingerprint::of(asset)});
        // This pass fills the first half of the bar: after the third of four assets it stands at
        // 0.5 * 3 / 4 = 0.375. Assets that are skipped or present report nothing.
        context.setProgress(0.5f * float(i + 1) / float(in.assets.size()));
    }
    const QString folder = MediaFileChecks::expandTilde(in.folder, in.home);
    if (request.queries.isEmpty() || folder.isEmpty() || !QFileInfo(folder).isDir())
        return entries;
    request.roots = {folder};
    const LocatorResult found = MediaLocator::run(request, &context);
    // The entry id is the query's key, so each result finds its way back here. A fuzzy match turns
    // any status into `renamed`, while another match turns only `missing` into `moved`; an entry
    // on an offline drive or silent share keeps its status and just gains a suggestion.
    for (OfflineMediaEntry& entry : entries) {
        if (entry.suggestedMatch)
            continue;
        if (const LocatorCandidate* best = found.best(entry.id)) {
            entry.suggestedMatch = best->path;
            entry.matchConfidence = best->confidence;
            if (best->strategy == LocatorStrategy::fuzzyName)
                entry.status = Status::renamed;
            else if (entry.status == Status::missing)
                entry.status = Status::moved;
        }
    }
    return entries;
}

/// The user's videos folder, written from "~" when it lies in the home folder.
QString defaultReconnectFolder()
{
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (videos.isEmpty())
        return QStringLiteral("~/Videos/");
    // The slash in the prefix keeps a sibling folder from matching: with the home "/home/ab",
    // "/home/abc/Videos" stays as it is, while "/home/ab/Videos" becomes "~/Videos/". The scan
    // expands the "~" again.
    if (videos.startsWith(QDir::homePath() + u'/'))
        return u'~' + videos.mid(QDir::homePath().size()) + u'/';
    return videos + u'/';
}

} // namespace

MediaOfflineStore::MediaOfflineStore(JobRegistry& jobs, QString homePath, QObject* parent)
    : QObject(parent)
    , m_home(homePath.isEmpty() ? QDir::homePath() : std::move(homePath))
    , m_reconnectFolderPath(defaultReconnectFolder())
    , m_scanJob(std::make_unique<JobSlot<QList<OfflineMediaEntry>>>(jobs))
    , m_checkJob(std::make_unique<JobSlot<Checks>>(jobs))
    , m_network(std::make_unique<NetworkMountCheck>(jobs))
{
}

// Defined here because the header only forward-declares the types its unique pointers own, and
// deleting them needs the full types.
MediaOfflineStore::~MediaOfflineStore() = default;

int MediaOfflineStore::missingCount() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const auto& e) { return !e.reconnected; }));
}

bool MediaOfflineStore::hasOpenSuggestions() const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [](const auto& e) {
        return !e.reconnected && e.suggestedMatch && !e.suggestedMatch->isEmpty();
    });
}

// Drops a scan still running before asking the shares anew. The old entries stay in the list until
// the new job delivers, so the panel can go on showing them.
void MediaOfflineStore::scan(const QList<MediaAsset>& assets)
{
    m_isScanning = true;
    Q_EMIT changed();
    m_scanJob->cancel();
    QStringList paths;
    for (const MediaAsset& asset : assets) {
        if (!asset.filePath.isEmpty())
            paths << MediaFileChecks::expandTilde(asset.filePath, m_home);
    }
    // The network shares are asked first, within their bound, so the scan never
    // waits on one that does not answer.
    m_network->run(paths,
                   [this, input = ScanInput{assets, m_home, m_reconnectFolderPath, m_fuzzyMatchEnabled, {}}](
                       const QSet<QString>& unanswered) mutable {
                       input.unanswered = unanswered;
                       // The job gets its own copy of the input. Its result replaces the whole
                       // list, and since each scan makes new ids, an id from an earlier scan no
                       // longer finds an entry.
                       m_scanJob->start([input](JobContext& context) { return runScan(input, context); },
                                        [this](const QList<OfflineMediaEntry>& entries) {
                                            m_entries = entries;
                                            m_isScanning = false;
                                            Q_EMIT changed();
                                            Q_EMIT scanFinished();
                                        });
                   });
}

void MediaOfflineStore::setNetworkProbe(NetworkProbeSetup setup)
{
    m_network->setSetup(std::move(setup));
}

void MediaOfflineStore::setReconnectFolderPath(const QString& path)
{
    if (path.isEmpty() || path == m_reconnectFolderPath)
        return;
    m_reconnectFolderPath = path;
    Q_EMIT changed();
}

void MediaOfflineStore::setFuzzyMatchEnabled(bool enabled)
{
    if (enabled == m_fuzzyMatchEnabled)
        return;
    m_fuzzyMatchEnabled = enabled;
    Q_EMIT changed();
}

// The pointer leads into `m_entries` and holds only until the list is replaced or an entry
// removed, so use it at once and do not keep it across a signal or a job.
OfflineMediaEntry* MediaOfflineStore::find(const QString& entryID)
{
    for (OfflineMediaEntry& entry : m_entries) {
        if (entry.id == entryID)
            return &entry;
    }
    return nullptr;
}

void MediaOfflineStore::acceptSuggestion(const QString& entryID)
{
    const OfflineMediaEntry* entry = find(entryID);
    if (!entry || entry->reconnected || !entry->suggestedMatch || entry->suggestedMatch->isEmpty())
        return;
    handOver({{entryID, *entry->suggestedMatch}});
}

void MediaOfflineStore::locate(const QString& entryID, const QString& path)
{
    const OfflineMediaEntry* entry = find(entryID);
    if (!entry || entry->reconnected || path.isEmpty())
        return;
    handOver({{entryID, path}});
}

void MediaOfflineStore::reconnectAll()
{
    // Collects the pairs first and hands them over as one batch, which keeps them in the order of
    // the list.
    Checks items;
    for (const OfflineMediaEntry& entry : std::as_const(m_entries)) {
        if (!entry.reconnected && entry.suggestedMatch && !entry.suggestedMatch->isEmpty())
            items.append({entry.id, *entry.suggestedMatch});
    }
    if (!items.isEmpty())
        handOver(items);
}

void MediaOfflineStore::handOver(const Checks& items)
{
    // One job per press checks its paths in list order, so they reach the editor in that order.
    m_checkJob->add(
        [items](JobContext&) {
            // Gives back one pair for each item, in the same order, with an empty text when the
            // path may be used. The callback relies on this when it reads the path from
            // `items[i]`.
            Checks problems;
            for (const auto& [id, path] : items)
                problems.append({id, MediaFileChecks::relinkTargetProblem(path).value_or(QString())});
            return problems;
        },
        [this, items](const Checks& problems) {
            for (qsizetype i = 0; i < problems.size(); ++i) {
                const auto& [id, problem] = problems[i];
                const QString path = items[i].second;
                // The entry is looked up afresh for each result: while the job ran, or in a slot
                // called for an earlier item, it may have been skipped, replaced by a scan or
                // reconnected another way.
                OfflineMediaEntry* entry = find(id);
                if (!entry || entry->reconnected)
                    continue;
                entry->problem = problem;
                if (problem.isEmpty()) {
                    entry->reconnected = true;
                    entry->suggestedMatch = path;
                    // Copied before the signals, because a slot may change the list and leave
                    // `entry` dangling. The entry is also fully updated by then, so listeners see
                    // its new state.
                    const QString assetID = entry->assetID;
                    Q_EMIT changed();
                    Q_EMIT reconnectRequested(assetID, path);
                } else {
                    Q_EMIT changed();
                }
            }
        });
}

void MediaOfflineStore::useProxy(const QString& entryID)
{
    OfflineMediaEntry* entry = find(entryID);
    if (!entry || entry->reconnected || !entry->proxyAvailable)
        return;
    // Counts as dealt with, so the entry leaves `missingCount` and later calls to accept, locate
    // or use the proxy pass it by.
    entry->status = Status::proxyOnly;
    entry->reconnected = true;
    const QString assetID = entry->assetID;
    Q_EMIT changed();
    Q_EMIT useProxyRequested(assetID);
}

void MediaOfflineStore::skip(const QString& entryID)
{
    // An unknown id removes nothing and so sends no signal.
    const auto removed = m_entries.removeIf([&](const OfflineMediaEntry& e) { return e.id == entryID; });
    if (removed > 0)
        Q_EMIT changed();
}

} // namespace oryn
