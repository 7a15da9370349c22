#pragma once

#include "Core/Models/Media/IngestSource.h"
#include "Media/Management/IngestOptions.h"
#include "Media/Management/IngestedFile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;
struct IngestPass;
struct DemoSourcesResult;

/// The ingest panel's store: the cards and folders to ingest, the options, and
/// the pass that copies their media into the project's media folder.
///
/// A source is added from a folder and measured on a worker (its media files and
/// their size). The pass is one job: for each source it copies every media file
/// (video, audio, stills; other files stay behind) into the media folder, in a
/// sub-folder by the bin scheme (the file's date, the camera's make and model
/// tags or the source's name, or the media type), checks each copy against the
/// source by streamed SHA-256, then makes proxies and thumbnails when asked. Each
/// source moves through "Copying", "Verifying", "Proxy" to "Complete", or ends in
/// "Error" with a message. Nothing is ever deleted from a source; a copy that
/// fails its check is removed, being a file this pass made.
///
/// Main thread only; the pass reports on the main thread as it goes.
class MediaIngestStore : public QObject {
    Q_OBJECT
public:
    /// Makes the proxy of a copied video file on the pass's thread; none on failure.
    using ProxyMaker = std::function<std::optional<QString>(const QString& path, const std::atomic<bool>* cancel)>;
    /// Runs on the pass's thread right after each copy (tests use it to damage one).
    using CopyHook = std::function<void(const QString& copyPath)>;

    explicit MediaIngestStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~MediaIngestStore() override;

    const QList<IngestSource>& sources() const { return m_sources; }
    const IngestOptions& options() const { return m_options; }
    bool isIngesting() const { return m_isIngesting; }
    bool isMeasuring() const { return m_measuring > 0; }
    double totalProgress() const { return m_totalProgress; }
    bool showAddSource() const { return m_showAddSource; }
    int totalClipCount() const;
    double totalSizeGB() const;
    const QString& mediaFolder() const { return m_mediaFolder; }
    /// The files the last pass copied and checked, in order.
    const QList<IngestedFile>& ingestedFiles() const { return m_ingested; }
    /// Why a source could not be added; empty when the last one was.
    const QString& message() const { return m_message; }

    void setMediaFolder(const QString& folder);
    void setProxyMaker(ProxyMaker maker) { m_proxyMaker = std::move(maker); }
    void setCopyHook(CopyHook hook) { m_copyHook = std::move(hook); }
    void setOptions(const IngestOptions& options);
    void setShowAddSource(bool show);

    /// Lists `folder` as a source once it has been measured.
    void addSource(const QString& folder);
    /// Lists the three sample cards, made in the user's cache folder on a worker
    /// the first time (short generated clips and stills), so a pass over them
    /// copies real files. `message()` says why when they cannot be made.
    void addDemoSources();
    /// Where the sample cards are made; the user's cache folder unless set.
    void setDemoRoot(const QString& folder) { m_demoRoot = folder; }
    void removeSource(const QString& sourceID);
    void startIngest();
    void cancel();

    /// Extensions of the files a pass copies, lower-case, by kind.
    static QString kindOf(const QString& fileName);

Q_SIGNALS:
    void changed();
    void sourceAdded();
    /// The pass ended; `ingestedFiles()` holds its copies.
    void ingestFinished();

private:
    void applyUpdate(quint64 pass, int index, IngestSource::IngestStatus status, double progress,
                     const QString& message);
    void finish(const IngestPass& pass);

    QList<IngestSource> m_sources;
    IngestOptions m_options;
    bool m_isIngesting = false;
    int m_measuring = 0;
    double m_totalProgress = 0;
    bool m_showAddSource = false;
    QString m_mediaFolder;
    QString m_message;
    QList<IngestedFile> m_ingested;
    ProxyMaker m_proxyMaker;
    CopyHook m_copyHook;
    quint64 m_pass = 0;
    std::unique_ptr<JobSlot<IngestSource>> m_measureJob;
    std::unique_ptr<JobSlot<IngestPass>> m_passJob;
    std::unique_ptr<JobSlot<DemoSourcesResult>> m_demoJob;
    QString m_demoRoot;
};

} // namespace oryn
