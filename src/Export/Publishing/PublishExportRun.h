#pragma once

#include "Core/Models/Publish/QueuePublishTarget.h"
#include "Export/TimelineExporter.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <expected>
#include <functional>

class QTimer;

namespace oryn {

class CloudRenderQueue;
class EditorStore;
class JobRegistry;
class PublishClient;
class PublishManager;
class PublishUpload;
class PublishingPackStore;
class PublishingQueueStore;

/// What one "Export & Publish" works with.
struct PublishExportServices {
    EditorStore* store = nullptr;
    JobRegistry* jobs = nullptr;
    CloudRenderQueue* cloud = nullptr;
    PublishingQueueStore* queue = nullptr;
    PublishManager* manager = nullptr;
    PublishClient* client = nullptr;
    /// Where the exported file is written before it is uploaded (removed after).
    QString workFolder;
    std::function<QDateTime()> now;
    /// The publishing packs a target may name; its upload waits for its pack's approval.
    PublishingPackStore* packs = nullptr;
};

/// "Export & Publish" of one target: the current timeline is exported with the
/// target's preset, uploaded by the PublishClient and followed until it is live.
/// It is one job of the cloud queue (kind exportRender): progress is the export's
/// first half and the upload's second; cancelling it there stops the export or
/// the upload. The target moves through Exporting, Uploading and Live or Failed
/// (with the reason); the publish result and its analytics go to the manager.
/// A target linked to a publishing pack uploads only once that pack is approved:
/// a draft pack is sent for approval when the run starts, the exported file then
/// waits (the target Queued, saying so), and a pack that is rejected or removed
/// meanwhile fails the target without uploading anything.
class PublishExportRun : public QObject {
    Q_OBJECT
public:
    /// Starts the run (owned by `owner`, which must outlive nothing: the run ends
    /// with it). Gives the message to show, saying what really started, or why
    /// nothing did.
    static std::expected<QString, QString> start(const PublishExportServices& services,
                                                 const QueuePublishTarget& target, QObject* owner);

    /// Frames a second of the "Animated GIF" preset.
    static constexpr int kGifFramesPerSecond = 15;

    /// The export settings of a preset; a message when this editor cannot write it.
    static std::expected<void, QString> configure(TimelineExportRequest& request, QueueExportPreset preset);

    ~PublishExportRun() override;

Q_SIGNALS:
    /// The run is over: live, failed or cancelled.
    void ended();

private:
    PublishExportRun(const PublishExportServices& services, QueuePublishTarget target, QObject* owner);
    void exportThenUpload(TimelineExportRequest request);
    void upload();
    /// Uploads now when nothing holds the upload; else waits for the pack's decision.
    void uploadWhenCleared();
    void fail(const QString& message);
    void cancelled();
    void setJob(const std::function<void(struct CloudJob&)>& change);
    QString nowText() const;

    PublishExportServices m_services;
    QueuePublishTarget m_target;
    QString m_jobID;
    QString m_file;
    Job<TimelineExporter::Result> m_export;
    QPointer<PublishUpload> m_upload;
    QTimer* m_progress = nullptr;
    QMetaObject::Connection m_waitingForPack;
    bool m_over = false;
};

} // namespace oryn
