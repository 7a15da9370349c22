#pragma once

#include "Media/Management/OfflineMediaEntry.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace oryn {

class JobRegistry;
struct MediaAsset;
class NetworkMountCheck;
struct NetworkProbeSetup;
template <class T>
class JobSlot;

/// The offline media panel's store: the project's files that are not on disk,
/// each with a suggested replacement found in the reconnect folder.
///
/// The scan first asks the network shares that hold the files whether they
/// answer (within a bound, off the GUI thread): a file on one that does not is
/// "Network Share Unavailable", unlooked at. The rest runs as a job: a missing
/// file whose folder holds a file of its recorded size and content under another
/// name is "Renamed", with that file suggested; the others are looked for by the
/// media locator below the reconnect folder, by name, and by stem when fuzzy
/// matching is on. Nothing is marked reconnected
/// until a path has passed the checks (a regular file that the probe opens) and
/// has been handed to the editor through `reconnectRequested`; "Use Proxy" only
/// applies to an entry whose proxy exists and hands over `useProxyRequested`.
/// Main thread only.
class MediaOfflineStore : public QObject {
    Q_OBJECT
public:
    explicit MediaOfflineStore(JobRegistry& jobs, QString homePath = {}, QObject* parent = nullptr);
    ~MediaOfflineStore() override;

    const QList<OfflineMediaEntry>& offlineEntries() const { return m_entries; }
    bool isScanning() const { return m_isScanning; }
    const QString& reconnectFolderPath() const { return m_reconnectFolderPath; }
    bool fuzzyMatchEnabled() const { return m_fuzzyMatchEnabled; }
    /// Entries not dealt with yet.
    int missingCount() const;
    /// Whether some entry not dealt with has a suggestion.
    bool hasOpenSuggestions() const;

    void scan(const QList<MediaAsset>& assets);
    /// How network shares are asked whether they answer (tests hand their own).
    void setNetworkProbe(NetworkProbeSetup setup);
    void setReconnectFolderPath(const QString& path);
    void setFuzzyMatchEnabled(bool enabled);

    /// Hands the entry's suggestion over once it passes the checks; an entry
    /// without a suggestion is left as it is.
    void acceptSuggestion(const QString& entryID);
    /// Hands over the file the user picked for the entry, once it passes the checks.
    void locate(const QString& entryID, const QString& path);
    /// Accepts every open suggestion.
    void reconnectAll();
    /// Switches the entry's asset to its proxy, when the proxy exists.
    void useProxy(const QString& entryID);
    void skip(const QString& entryID);

Q_SIGNALS:
    void changed();
    void scanFinished();
    /// A checked replacement for the asset's missing file.
    void reconnectRequested(const QString& assetID, const QString& path);
    void useProxyRequested(const QString& assetID);

private:
    /// Entry id and path pairs.
    using Checks = QList<std::pair<QString, QString>>;
    void handOver(const Checks& items);
    OfflineMediaEntry* find(const QString& entryID);

    QString m_home;
    QList<OfflineMediaEntry> m_entries;
    bool m_isScanning = false;
    QString m_reconnectFolderPath;
    bool m_fuzzyMatchEnabled = true;
    std::unique_ptr<JobSlot<QList<OfflineMediaEntry>>> m_scanJob;
    /// Checks of handed-over paths, one batch per press.
    std::unique_ptr<JobSlot<QList<std::pair<QString, QString>>>> m_checkJob;
    std::unique_ptr<NetworkMountCheck> m_network;
};

} // namespace oryn
