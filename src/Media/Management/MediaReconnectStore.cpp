/*
 * Lists the assets whose files cannot be opened where the project expects them and gathers a
 * replacement path for each, for the caller to read as a map from asset to path. Loading asks the
 * network shares first and then builds the list in a job; a search runs the locator over that
 * list, and a file picked by hand is checked in a job of its own. Search results and picked files
 * are both recorded through `resolve`, which keeps the file list and the result map in step.
 * Nothing here changes the project.
 */
#include "Media/Management/MediaReconnectStore.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Media/Management/MediaFileChecks.h"
#include "Media/Management/MediaLocator.h"
#include "Media/Management/NetworkMountCheck.h"
#include "Media/Management/RenamedFileSearch.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

namespace oryn {
namespace {

// Runs inside the load job and touches only its arguments. A cancel ends the loop and returns the
// files found up to then.
QList<OfflineMedia> findMissing(const QList<MediaAsset>& assets, const QString& home, const QSet<QString>& unanswered,
                                JobContext& context)
{
    QList<OfflineMedia> files;
    RenamedFileSearch renamed;
    for (qsizetype i = 0; i < assets.size(); ++i) {
        if (context.isCancelled())
            break;
        const MediaAsset& asset = assets[i];
        if (asset.filePath.isEmpty())
            continue;
        const QString path = MediaFileChecks::expandTilde(asset.filePath, home);
        // A file on a share that does not answer is not looked at: the test would hang.
        const bool onDeadShare = unanswered.contains(path);
        const MediaFileState state = onDeadShare ? MediaFileState::missing : MediaFileChecks::state(path);
        if (state == MediaFileState::present)
            continue;
        OfflineMedia file;
        file.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file.filename = QFileInfo(path).fileName();
        file.originalPath = path;
        file.expectedFormat = QFileInfo(path).suffix().toLower();
        // Frames over rate, so 240 frames at 24 per second give 10.0 seconds. When either is zero
        // or less the length is 0.0, which also avoids a division by zero.
        file.durationSeconds =
            asset.frameRate > 0 && asset.durationFrames > 0 ? double(asset.durationFrames) / asset.frameRate : 0.0;
        // The silent share must be tested first, since its `state` was never read from disk. What
        // is left after the drive and permission cases is taken as `moved`, the only reason that
        // leads to the rename search below.
        file.reason = onDeadShare                       ? OfflineReason::networkUnavailable
            : state == MediaFileState::driveOffline     ? OfflineReason::driveOffline
            : state == MediaFileState::permissionDenied ? OfflineReason::permissionDenied
                                                        : OfflineReason::moved;
        if (file.reason == OfflineReason::moved) {
            if (auto found = renamed.find(asset, path, &context)) {
                // Offered like a search's find: applied only when the user relinks.
                file.reason = OfflineReason::renamed;
                file.relinkedPath = *found;
                file.confidence = 1.0;
            }
        }
        file.assetID = asset.id;
        file.fingerprint = MediaFingerprint::of(asset);
        files.append(file);
        context.setProgress(float(i + 1) / float(assets.size()));
    }
    return files;
}

} // namespace

MediaReconnectStore::MediaReconnectStore(JobRegistry& jobs, QString homePath, QObject* parent)
    : QObject(parent)
    , m_home(homePath.isEmpty() ? QDir::homePath() : std::move(homePath))
    , m_loadJob(std::make_unique<JobSlot<QList<OfflineMedia>>>(jobs))
    , m_searchJob(std::make_unique<JobSlot<LocatorResult>>(jobs))
    , m_checkJob(std::make_unique<JobSlot<QString>>(jobs))
    , m_network(std::make_unique<NetworkMountCheck>(jobs))
{
    // A report that comes in when no search is running is dropped, so it cannot overwrite the
    // final progress that `applySearch` has set.
    m_searchJob->setProgressHandler([this](float fraction) {
        if (!m_isSearching)
            return;
        m_searchProgress = double(fraction);
        Q_EMIT changed();
    });
}

MediaReconnectStore::~MediaReconnectStore() = default;

// Includes paths that a load or search suggested as well as those picked by hand, as all are kept
// in `relinkedPath`. Files without a path or an asset id are left out, and if two files share an
// asset id the later one wins.
QHash<QString, QString> MediaReconnectStore::assetRelinks() const
{
    QHash<QString, QString> relinks;
    for (const OfflineMedia& file : m_files) {
        if (file.relinkedPath && !file.assetID.isEmpty())
            relinks.insert(file.assetID, *file.relinkedPath);
    }
    return relinks;
}

int MediaReconnectStore::relinkedCount() const
{
    return int(
        std::count_if(m_files.cbegin(), m_files.cend(), [](const auto& f) { return f.relinkedPath.has_value(); }));
}

int MediaReconnectStore::unlinkedCount() const
{
    return int(m_files.size()) - relinkedCount();
}

// The current list stays in place until the job delivers. Paths are expanded here just as in
// `findMissing`, because the set of unanswered paths is matched by the exact text.
void MediaReconnectStore::loadMissing(const QList<MediaAsset>& assets)
{
    m_isLoading = true;
    Q_EMIT changed();
    m_loadJob->cancel();
    QStringList paths;
    for (const MediaAsset& asset : assets) {
        if (!asset.filePath.isEmpty())
            paths << MediaFileChecks::expandTilde(asset.filePath, m_home);
    }
    m_network->run(paths, [this, assets](const QSet<QString>& unanswered) {
        m_loadJob->start([assets, home = m_home,
                          unanswered](JobContext& context) { return findMissing(assets, home, unanswered, context); },
                         [this](const QList<OfflineMedia>& files) {
                             m_files = files;
                             // The ids are new with each load, so the old results would match no
                             // file. The map is rebuilt from the renamed files, which already come
                             // with a path.
                             m_results.clear();
                             for (const OfflineMedia& file : std::as_const(m_files)) {
                                 if (file.relinkedPath)
                                     m_results.insert(file.id, *file.relinkedPath);
                             }
                             m_isLoading = false;
                             Q_EMIT changed();
                             Q_EMIT loaded();
                         });
    });
}

void MediaReconnectStore::setNetworkProbe(NetworkProbeSetup setup)
{
    m_network->setSetup(std::move(setup));
}

void MediaReconnectStore::addSearchRoot(const QString& path)
{
    // Compares the text only: "/media/a" and "/media/a/" count as two roots.
    if (path.isEmpty() || m_roots.contains(path))
        return;
    if (!QFileInfo(path).isDir()) {
        m_message = QStringLiteral("\"%1\" is not a folder that can be searched.").arg(path);
        Q_EMIT changed();
        return;
    }
    m_roots.append(path);
    m_message.clear();
    Q_EMIT changed();
}

void MediaReconnectStore::setStrategy(RelinkStrategy strategy)
{
    if (strategy == m_strategy)
        return;
    m_strategy = strategy;
    Q_EMIT changed();
}

// One search at a time: a second call while one runs does nothing. Files that already have a path
// are queried too, and a new find replaces it.
void MediaReconnectStore::searchForMedia()
{
    if (m_isSearching)
        return;
    m_isSearching = true;
    m_searchProgress = 0;
    m_message.clear();
    Q_EMIT changed();
    LocatorRequest request;
    for (const OfflineMedia& file : std::as_const(m_files)) {
        if (file.reason != OfflineReason::deleted)
            request.queries.append(LocatorQuery{file.id, file.originalPath, file.filename, file.fingerprint});
    }
    // With nothing to look for, or with the manual strategy, the search ends within this call.
    // Both signals are still sent, so a listener waiting for `searchFinished` is not left hanging.
    if (request.queries.isEmpty() || m_strategy == RelinkStrategy::manual) {
        m_isSearching = false;
        Q_EMIT changed();
        Q_EMIT searchFinished();
        return;
    }
    request.roots = m_roots;
    // `exactPath` turns all three flags off, `checksum` turns all three on, and any other strategy
    // that gets here searches by name alone.
    request.byName = m_strategy != RelinkStrategy::exactPath;
    request.fuzzy = m_strategy == RelinkStrategy::checksum;
    request.fingerprint = m_strategy == RelinkStrategy::checksum;
    m_searchJob->start([request](JobContext& context) { return MediaLocator::run(request, &context); },
                       [this](const LocatorResult& result) { applySearch(result); });
}

// Takes the first candidate of each list; a file with none keeps the path it had. Finds are
// applied even when the search was cancelled or cut short, and the message then says so.
void MediaReconnectStore::applySearch(const LocatorResult& result)
{
    for (auto it = result.candidates.cbegin(); it != result.candidates.cend(); ++it) {
        if (!it->isEmpty())
            resolve(it.key(), it->first().path, it->first().confidence);
    }
    QStringList notes;
    if (!result.unreadableRoots.isEmpty())
        notes << QStringLiteral("Could not search: %1.").arg(result.unreadableRoots.join(QStringLiteral(", ")));
    if (result.truncated)
        notes << QStringLiteral("The search stopped after %L1 %2; add a narrower folder.")
                     .arg(result.entriesVisited)
                     .arg(CountText::noun(result.entriesVisited, u"item"));
    if (result.cancelled)
        notes << QStringLiteral("Search cancelled.");
    m_message = notes.join(u' ');
    m_isSearching = false;
    // A cancelled search leaves the bar where it stopped, say at 0.4, while one that ended by
    // itself or at its limit shows 1.0.
    m_searchProgress = result.cancelled ? m_searchProgress : 1.0;
    Q_EMIT changed();
    Q_EMIT searchFinished();
}

// Only asks the job to stop. `m_isSearching` stays true until `applySearch` has run, so a new
// search cannot start before that.
void MediaReconnectStore::cancelSearch()
{
    if (m_isSearching)
        m_searchJob->requestStop();
}

// Sets the path in both the file and the result map, and clears the problem left by an earlier
// failed pick. An id that is no longer in the list changes neither.
void MediaReconnectStore::resolve(const QString& entryID, const QString& path, double confidence)
{
    for (OfflineMedia& file : m_files) {
        if (file.id != entryID)
            continue;
        file.relinkedPath = path;
        file.confidence = confidence;
        file.problem.clear();
        m_results.insert(entryID, path);
        return;
    }
}

void MediaReconnectStore::relinkFile(const QString& entryID, const QString& path)
{
    const bool known =
        std::any_of(m_files.cbegin(), m_files.cend(), [&](const OfflineMedia& f) { return f.id == entryID; });
    if (!known || path.isEmpty())
        return;
    // The check runs as a job and its callback captures the id, not a pointer, since a load may
    // replace `m_files` in the meantime.
    m_checkJob->add([path](JobContext&) { return MediaFileChecks::relinkTargetProblem(path).value_or(QString()); },
                    [this, entryID, path](const QString& problem) {
                        if (problem.isEmpty()) {
                            // The user's own choice gets full confidence, whatever the file is
                            // called.
                            resolve(entryID, path, 1.0);
                        } else {
                            // A refused path is not stored: the file keeps any earlier replacement
                            // and only gains the problem text.
                            for (OfflineMedia& file : m_files) {
                                if (file.id == entryID) {
                                    file.problem = problem;
                                    break;
                                }
                            }
                        }
                        Q_EMIT changed();
                        // Sent whether the path passed or not, so the listener has to look at the
                        // file's `problem` to tell which.
                        Q_EMIT relinkChecked(entryID);
                    });
}

} // namespace oryn
