/*
 * Takes one publish target through export, an optional wait for its publishing pack's approval,
 * and upload. start() makes the checks that can refuse it, adds a job record to the cloud queue
 * and creates a run, which moves from exportThenUpload() through uploadWhenCleared() to upload().
 * The publishing queue's status and the job record are updated along the way, with export filling
 * the first half of the progress and upload the second. A run ends once, by success, fail() or
 * cancelled(): m_over is set first so that late callbacks are ignored, and the object then deletes
 * itself.
 */
#include "Export/Publishing/PublishExportRun.h"

#include "Core/Models/Publish/SocialPlatformInfo.h"
#include "Core/Services/Publish/PublishClient.h"
#include "Core/Services/Publish/PublishUpload.h"
#include "Core/Store/CloudRenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Publishing/PublishManager.h"
#include "Core/Store/Publishing/PublishingPackStore.h"
#include "Core/Store/Publishing/PublishingQueueStore.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace oryn {

// Translates a queue preset into exporter settings on request. An error is text for the user,
// returned before request.advanced or the frame size has been changed.
std::expected<void, QString> PublishExportRun::configure(TimelineExportRequest& request, QueueExportPreset preset)
{
    AdvancedExportConfig config;
    config.includeChapters = false;
    config.embedThumbnail = false;
    config.multiPass = 1;
    switch (preset) {
    case QueueExportPreset::h264_1080p:
    case QueueExportPreset::vertical_1080p: config.videoBitrateMbps = 12; break;
    case QueueExportPreset::h264_720p: config.videoBitrateMbps = 6; break;
    case QueueExportPreset::h265_4k:
        config.videoCodec = AdvancedExportConfig::VideoCodec::h265;
        config.videoProfile = QStringLiteral("Main");
        config.videoBitrateMbps = 30;
        break;
    case QueueExportPreset::prores422:
        config.container = AdvancedExportConfig::VideoContainer::mov;
        config.videoCodec = AdvancedExportConfig::VideoCodec::prores422;
        config.audioCodec = AdvancedExportConfig::AudioCodec::pcm;
        break;
    case QueueExportPreset::proresHQ:
        config.container = AdvancedExportConfig::VideoContainer::mov;
        config.videoCodec = AdvancedExportConfig::VideoCodec::prores4444;
        config.audioCodec = AdvancedExportConfig::AudioCodec::pcm;
        break;
    // Returns early because a GIF uses none of the codec settings, so neither the bitrate ceiling
    // nor the encoder check below applies to it.
    case QueueExportPreset::gif:
        // Pictures only, at 15 frames a second, on a palette made for each stretch.
        request.advanced.reset();
        request.animatedGif = GifPalette::Dither::floydSteinberg;
        request.exactFrameDuration = MediaTime(1, kGifFramesPerSecond);
        request.renderSizeOverride = nominalFrameSize(preset);
        return {};
    }
    // Leaves peaks half as much room again above the target: 12 Mbps allows 18, and 30 allows 45.
    config.maxBitrateMbps = config.videoBitrateMbps * 1.5;
    if (!AdvancedExportConfig::isAvailable(config.videoCodec))
        return std::unexpected(QStringLiteral("This machine has no encoder for %1.").arg(rawValue(preset)));
    request.advanced = config;
    // The exporter fits the timeline's picture into the nominal frame.
    request.renderSizeOverride = nominalFrameSize(preset);
    return {};
}

PublishExportRun::PublishExportRun(const PublishExportServices& services, QueuePublishTarget target, QObject* owner)
    : QObject(owner)
    , m_services(services)
    , m_target(std::move(target))
{
    if (!m_services.now)
        m_services.now = [] { return QDateTime::currentDateTimeUtc(); };
}

// Also covers an owner destroyed in the middle of a run, where neither fail() nor cancelled() was
// called. The exported file of a failed or cancelled run is removed here too; a successful run has
// already cleared m_file.
PublishExportRun::~PublishExportRun()
{
    if (!m_over) {
        m_export.cancel();
        if (m_upload)
            m_upload->cancel();
    }
    if (!m_file.isEmpty())
        QFile::remove(m_file);
}

QString PublishExportRun::nowText() const
{
    return IsoDate::toString(m_services.now());
}

std::expected<QString, QString> PublishExportRun::start(const PublishExportServices& services,
                                                        const QueuePublishTarget& target, QObject* owner)
{
    PublishingQueueStore& queue = *services.queue;
    // Enqueued before any check, so that each refusal below has an entry on which to show its
    // reason.
    queue.enqueue(target);
    const QString platform = SocialPlatformInfo::displayName(target.platform);
    auto request = StoreExportRequest::make(*services.store);
    if (!request) {
        const QString why = QStringLiteral("Nothing to export: the timeline is empty.");
        queue.setStatus(target.id, QueuePublishStatus::failed, why);
        return std::unexpected(why);
    }
    if (auto configured = configure(*request, target.exportPreset); !configured) {
        queue.setStatus(target.id, QueuePublishStatus::failed, configured.error());
        return std::unexpected(configured.error());
    }
    std::optional<PublishingPack> pack;
    // A target without a pack skips this. One that names a pack is refused when the pack is gone,
    // and also when there is no pack store to look it up in.
    if (target.packID) {
        if (services.packs)
            pack = services.packs->pack(*target.packID);
        if (!pack) {
            const QString why = QStringLiteral("The publishing pack of “%1” no longer exists: choose another or none.")
                                    .arg(target.title.trimmed());
            queue.setStatus(target.id, QueuePublishStatus::failed, why);
            return std::unexpected(why);
        }
        // Approval is requested now, so it can be given while the export runs. The local pack
        // keeps the status read before the request, so a draft still gets the "once approved"
        // message below.
        if (pack->status == PublishingPackStatus::draft && !services.packs->requestApproval(pack->id)) {
            const QString why =
                QStringLiteral("Cannot ask for the approval of the publishing pack “%1”.").arg(pack->projectName);
            queue.setStatus(target.id, QueuePublishStatus::failed, why);
            return std::unexpected(why);
        }
    }
    // Created only after all checks have passed, so a refused target leaves no job record and no
    // run behind. The owner is its parent, but normally the run deletes itself when it ends.
    auto* run = new PublishExportRun(services, target, owner);
    run->m_jobID = newUuidString();
    CloudJob job;
    job.id = run->m_jobID;
    job.kind = CloudJobKind::exportRender;
    job.status = CloudJobStatus::running;
    job.submittedAtISO8601 = run->nowText();
    job.startedAtISO8601 = job.submittedAtISO8601;
    job.payloadHint = QStringLiteral("Export & Publish “%1” to %2").arg(target.title.trimmed(), platform);
    QList<CloudJob> jobs = services.cloud->jobs();
    jobs.prepend(job);
    services.cloud->setJobs(jobs);
    // The stopper stays with the cloud queue and may be called after the run is gone, hence the
    // guarded pointer.
    services.cloud->setStopper(run->m_jobID, [guard = QPointer<PublishExportRun>(run)] {
        if (guard)
            guard->cancelled();
    });
    run->exportThenUpload(std::move(*request));
    if (pack && pack->status != PublishingPackStatus::approved)
        return QStringLiteral("Exporting “%1” for %2; it uploads once the publishing pack “%3” is approved.")
            .arg(target.title.trimmed(), platform, pack->projectName);
    return QStringLiteral("Exporting “%1” for %2; it uploads when the export is done.")
        .arg(target.title.trimmed(), platform);
}

// Applies change to this run's record in a copy of the job list and stores the list only if the
// record differs, so a progress tick that moved nothing causes no update. If the record has been
// taken off the list, nothing happens.
void PublishExportRun::setJob(const std::function<void(CloudJob&)>& change)
{
    QList<CloudJob> jobs = m_services.cloud->jobs();
    for (CloudJob& job : jobs)
        if (job.id == m_jobID) {
            CloudJob before = job;
            change(job);
            if (job == before)
                return;
            m_services.cloud->setJobs(jobs);
            return;
        }
}

void PublishExportRun::exportThenUpload(TimelineExportRequest request)
{
    QDir().mkpath(m_services.workFolder);
    const bool prores =
        m_target.exportPreset == QueueExportPreset::prores422 || m_target.exportPreset == QueueExportPreset::proresHQ;
    // Must agree with the container configure() chose for the preset: both ProRes presets set mov,
    // and the GIF preset writes an animated GIF.
    const QString suffix = prores                         ? QStringLiteral(".mov")
        : m_target.exportPreset == QueueExportPreset::gif ? QStringLiteral(".gif")
                                                          : QStringLiteral(".mp4");
    m_file = QDir(m_services.workFolder).filePath(QStringLiteral("publish-%1%2").arg(m_target.id, suffix));
    request.outputPath = m_file;
    request.title = m_target.title;
    m_services.queue->setStatus(m_target.id, QueuePublishStatus::exporting);
    m_export = TimelineExporter::start(std::move(request), *m_services.jobs);
    m_progress = new QTimer(this);
    // The export's progress is polled every 250 ms and halved, so an export that is 40% done shows
    // the job at 20%.
    connect(m_progress, &QTimer::timeout, this,
            [this] { setJob([p = m_export.progress()](CloudJob& job) { job.progress = 0.5 * p; }); });
    m_progress->start(250);
    // The timer stops first, so no later tick can overwrite the progress set by the steps that
    // follow. If cancelled() has already ended the run, the result is dropped.
    FutureThen::onLater(m_export.future(), this, [this](const TimelineExporter::Result& result) {
        m_progress->stop();
        if (m_over)
            return;
        if (!result) {
            if (result.error().kind == TimelineExportError::Kind::cancelled)
                return cancelled();
            return fail(result.error().description());
        }
        uploadWhenCleared();
    });
}

// Called once when the export is done and again on each change of the pack store while waiting. It
// uploads, fails or keeps waiting according to the pack's state at that moment.
void PublishExportRun::uploadWhenCleared()
{
    if (m_over)
        return;
    PublishingPackStore* packs = m_services.packs;
    if (!m_target.packID || !packs || packs->isCleared(*m_target.packID)) {
        // Disconnected before uploading, since a further change of the pack store would otherwise
        // start a second upload of the same file.
        QObject::disconnect(m_waitingForPack);
        return upload();
    }
    const auto pack = packs->pack(*m_target.packID);
    if (!pack) {
        QObject::disconnect(m_waitingForPack);
        return fail(QStringLiteral("The publishing pack was removed before it was approved; nothing was uploaded."));
    }
    // The pack is not cleared, so pending is the only state worth waiting in. In any other the run
    // fails instead of waiting for an approval nobody has been asked for.
    if (pack->status != PublishingPackStatus::pendingApproval) {
        QObject::disconnect(m_waitingForPack);
        return fail(
            QStringLiteral("The publishing pack “%1” was not approved; nothing was uploaded.").arg(pack->projectName));
    }
    // Already waiting: a change that leaves the pack pending must not add a second connection,
    // which would call this method twice per change.
    if (m_waitingForPack)
        return;
    m_services.queue->setStatus(
        m_target.id, QueuePublishStatus::queued,
        QStringLiteral("Exported; waiting for the publishing pack “%1” to be approved.").arg(pack->projectName));
    setJob([](CloudJob& job) { job.progress = 0.5; });
    m_waitingForPack = connect(packs, &PublishingPackStore::changed, this, [this] { uploadWhenCleared(); });
}

void PublishExportRun::upload()
{
    m_services.queue->setStatus(m_target.id, QueuePublishStatus::uploading);
    // The last poll may have come before the export's end, so the halfway mark is set explicitly.
    setJob([](CloudJob& job) { job.progress = 0.5; });
    PublishUploadRequest request;
    request.filePath = m_file;
    request.platform = rawValue(m_target.platform);
    request.title = m_target.title;
    request.description = m_target.description;
    request.tags = m_target.tags;
    // Any visibility other than public or private is sent as an unlisted link.
    request.target.visibility = m_target.visibility == QueueVideoVisibility::public_
        ? PublishTargetVisibility::publicListed
        : m_target.visibility == QueueVideoVisibility::private_ ? PublishTargetVisibility::private_
                                                                : PublishTargetVisibility::unlistedLink;
    m_upload = m_services.client->upload(request);
    connect(m_upload, &PublishUpload::progress, this, [this](qint64 sent, qint64 total) {
        setJob([sent, total](CloudJob& job) {
            // With 30 of 120 bytes sent this gives 0.5 + 0.5 × 0.25 = 0.625. A total of 0 counts
            // as 1, which avoids dividing by zero.
            job.progress = 0.5 + 0.5 * double(sent) / double(std::max<qint64>(1, total));
        });
    });
    connect(m_upload, &PublishUpload::finished, this, [this](const PublishUpload::Outcome& outcome) {
        if (m_over)
            return;
        if (!outcome)
            return fail(outcome.error());
        m_over = true;
        QFile::remove(m_file);
        // Cleared so that the destructor does not try to remove the file a second time.
        m_file.clear();
        PublishResult result = *outcome;
        m_services.manager->record(result);
        const QString where = result.publishedURL.value_or(QString());
        // The published address becomes the entry's detail text; without one the entry is still
        // live, just with no detail.
        m_services.queue->setStatus(m_target.id, QueuePublishStatus::live,
                                    where.isEmpty() ? std::nullopt : std::optional<QString>(where));
        setJob([this, where](CloudJob& job) {
            job.status = CloudJobStatus::succeeded;
            job.progress = 1;
            job.completedAtISO8601 = nowText();
            if (!where.isEmpty())
                job.resultURL = QUrl(where);
        });
        // The job is finished, so its stopper is replaced by an empty one.
        m_services.cloud->setStopper(m_jobID, {});
        // The answer may arrive after this run has been deleted, so the callback holds only a
        // guarded pointer to the manager. Failed analytics are ignored; the publication stands
        // without them.
        m_services.client->fetchAnalytics(
            result.id,
            [manager = QPointer<PublishManager>(m_services.manager)](PublishClient::AnalyticsResult analytics) {
                if (manager && analytics)
                    manager->setAnalytics(*analytics);
            });
        Q_EMIT ended();
        // Deferred because this code runs inside a signal handler of the run; deleting it here
        // would destroy the object still executing.
        deleteLater();
    });
}

// Ends the run with a reason shown both in the publishing queue and on the job record. It does
// nothing once the run is over, so the first ending decides what the user sees.
void PublishExportRun::fail(const QString& message)
{
    if (m_over)
        return;
    m_over = true;
    m_services.queue->setStatus(m_target.id, QueuePublishStatus::failed, message);
    setJob([this, message](CloudJob& job) {
        job.status = CloudJobStatus::failed;
        job.error = message;
        job.completedAtISO8601 = nowText();
    });
    m_services.cloud->setStopper(m_jobID, {});
    Q_EMIT ended();
    deleteLater();
}

// Reached from the job's stopper, or from an export that came back as cancelled. The publishing
// queue shows the target as failed, with "Cancelled." as the reason.
void PublishExportRun::cancelled()
{
    if (m_over)
        return;
    // Set before the export and upload are cancelled, so that the results they deliver afterwards
    // are ignored rather than reported as a second ending.
    m_over = true;
    m_export.cancel();
    if (m_upload)
        m_upload->cancel();
    m_services.queue->setStatus(m_target.id, QueuePublishStatus::failed, QStringLiteral("Cancelled."));
    // The queue marks the job cancelled itself when it called the stopper.
    setJob([this](CloudJob& job) {
        if (job.isActive()) {
            job.status = CloudJobStatus::canceled;
            job.completedAtISO8601 = nowText();
        }
    });
    Q_EMIT ended();
    deleteLater();
}

} // namespace oryn
