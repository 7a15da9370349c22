#pragma once

#include "Media/Management/OfflineMedia.h"
#include "Media/Management/RelinkStrategy.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace oryn {

class JobRegistry;
struct LocatorResult;
struct MediaAsset;
class NetworkMountCheck;
struct NetworkProbeSetup;
template <class T>
class JobSlot;

/// The reconnect panel's store: the project's missing files with why each is
/// offline, the folders to search, and the relinks found.
///
/// The list comes from the project's assets ("Network Share Unavailable" on a
/// network share that does not answer within its bound, "Drive Offline" under a
/// volume that is not mounted, "Permission Denied" when the file is there but
/// unreadable, "File Renamed" when its folder holds a file of its recorded size
/// and content under another name, which is offered as its relink, else "File
/// Moved"), checked on a worker. The search runs the media locator as
/// a job with the chosen strategy ("Manual Browse" searches nothing). A relink by
/// hand is taken only for a regular file that the probe opens. Every result
/// belongs to one entry and so to one asset: `assetRelinks()` is what the editor
/// applies. Main thread only.
class MediaReconnectStore : public QObject {
    Q_OBJECT
public:
    explicit MediaReconnectStore(JobRegistry& jobs, QString homePath = {}, QObject* parent = nullptr);
    ~MediaReconnectStore() override;

    const QList<OfflineMedia>& offlineFiles() const { return m_files; }
    RelinkStrategy strategy() const { return m_strategy; }
    const QStringList& searchRoots() const { return m_roots; }
    bool isSearching() const { return m_isSearching; }
    bool isLoading() const { return m_isLoading; }
    double searchProgress() const { return m_searchProgress; }
    /// Entry id to relinked path.
    const QHash<QString, QString>& relinkResults() const { return m_results; }
    /// Asset id to relinked path, for the entries relinked so far.
    QHash<QString, QString> assetRelinks() const;
    int relinkedCount() const;
    int unlinkedCount() const;
    /// What the last search or root change had to say (unreadable folders…); empty when nothing.
    const QString& message() const { return m_message; }

    /// Lists the assets whose files are missing.
    void loadMissing(const QList<MediaAsset>& assets);
    /// How network shares are asked whether they answer (tests hand their own).
    void setNetworkProbe(NetworkProbeSetup setup);
    /// Adds a folder to search; one that is not a folder is refused with a message.
    void addSearchRoot(const QString& path);
    void setStrategy(RelinkStrategy strategy);
    void searchForMedia();
    void cancelSearch();
    /// Relinks the entry to a file the user chose, once it passes the checks.
    void relinkFile(const QString& entryID, const QString& path);

Q_SIGNALS:
    void changed();
    void loaded();
    void searchFinished();
    void relinkChecked(const QString& entryID);

private:
    void resolve(const QString& entryID, const QString& path, double confidence);
    void applySearch(const LocatorResult& result);

    QString m_home;
    QList<OfflineMedia> m_files;
    RelinkStrategy m_strategy = RelinkStrategy::filename;
    QStringList m_roots;
    bool m_isSearching = false;
    bool m_isLoading = false;
    double m_searchProgress = 0;
    QHash<QString, QString> m_results;
    QString m_message;
    std::unique_ptr<JobSlot<QList<OfflineMedia>>> m_loadJob;
    std::unique_ptr<JobSlot<LocatorResult>> m_searchJob;
    std::unique_ptr<JobSlot<QString>> m_checkJob;
    std::unique_ptr<NetworkMountCheck> m_network;
};

} // namespace oryn
