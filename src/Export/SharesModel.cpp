/*
 * Turns a share request into a render queue job and keeps a list item in step with that job until
 * it ends. shareWith() resolves the destination, adds and starts the job and, for the batch
 * encoder, stores the timeline's XML under the item's id. From then on the queue's signals drive
 * follow(), which copies job state into unfinished items and calls finished() when a render
 * completes. finished() uses up the stored XML or hands the file to mail, while a refused request
 * ends in the status line and adds no item.
 */
#include "Export/SharesModel.h"

#include "Core/Models/Project/Project.h"
#include "Core/Services/RenderQueue.h"
#include "Core/Store/ClipConform/SequenceSettings.h"
#include "Core/Store/EditorStore.h"
#include "Export/QueuedExport.h"
#include "Export/TimelineXMLExporter.h"
#include "Export/TimelineXMLHandoffConfig.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

using Config = AdvancedExportConfig;

// Builds the settings shared by the connected destinations; `megabits` left at 0 keeps the
// config's own bitrate fields.
QueuedExportSettings encoded(std::optional<QSize> size, Config::VideoContainer container, Config::VideoCodec video,
                             Config::AudioCodec audio, double megabits = 0)
{
    QueuedExportSettings s;
    s.qualityMode = ExportQualityMode::high;
    s.renderSize = size;
    Config config;
    config.container = container;
    config.videoCodec = video;
    config.audioCodec = audio;
    config.includeChapters = false;
    config.embedThumbnail = false;
    // The ceiling is one and a half times the target: 20 gives a maximum of 30, and 1.5 gives
    // 2.25.
    if (megabits > 0) {
        config.videoBitrateMbps = megabits;
        config.maxBitrateMbps = megabits * 1.5;
    }
    if (video == Config::VideoCodec::proresHQ || video == Config::VideoCodec::prores422)
        config.videoProfile = QString();
    s.advanced = config;
    return s;
}

// Folds the queue's seven job states into the panel's four. A paused job reads as queued because
// it can still run, while cancelled and skipped jobs count as failed, since neither will produce a
// file.
ShareStatus statusOf(RenderJobState state)
{
    switch (state) {
    case RenderJobState::queued:
    case RenderJobState::paused: return ShareStatus::queued;
    case RenderJobState::running: return ShareStatus::exporting;
    case RenderJobState::complete: return ShareStatus::done;
    case RenderJobState::failed:
    case RenderJobState::cancelled:
    case RenderJobState::skipped: break;
    }
    return ShareStatus::failed;
}

} // namespace

SharesModel::SharesModel(RenderQueue& queue, MailDelivery deliverMail, QObject* parent)
    : QObject(parent)
    , m_renderQueue(queue)
    , m_deliverMail(std::move(deliverMail))
    , m_destinations(builtInDestinations())
    , m_selected(QStringLiteral("d1"))
{
    // A worker that is already registered for exports is kept; one is installed only when the
    // queue has none, as the jobs added by shareWith() need it.
    if (!m_renderQueue.hasWorker(RenderJobKind::export_))
        QueuedExport::install(m_renderQueue);
    connect(&m_renderQueue, &RenderQueue::jobsChanged, this, &SharesModel::follow);
    connect(&m_renderQueue, &RenderQueue::progressChanged, this, &SharesModel::follow);
}

SharesModel& SharesModel::shared(const MailDelivery& deliverMail)
{
    // Owned by the queue, which closes while the application quits.
    static QPointer<SharesModel> model;
    // The QPointer becomes null when the queue deletes the model, so it never dangles. While the
    // model lives, a later call's `deliverMail` is ignored.
    if (!model)
        model = new SharesModel(RenderQueue::shared(), deliverMail, &RenderQueue::shared());
    return *model;
}

QList<ShareDestination> SharesModel::builtInDestinations()
{
    // The ids are the keys exportOf() switches on, and finished() finds a destination again by its
    // name, so both must stay unique. The summaries are display text only; a change to the
    // settings in exportOf() has to be repeated here by hand.
    return {
        {u"d1"_s, u"4K ProRes"_s, ShareDestType::file, u"doc.fill"_s, u"4096×2160 ProRes 422 HQ"_s, true, true,
         u"ProRes 422 HQ · 48 kHz · AIFF"_s},
        {u"d2"_s, u"1080p H.264"_s, ShareDestType::file, u"doc.fill"_s, u"1920×1080 H.264 for delivery"_s, false, true,
         u"H.264 · 20 Mbps · AAC"_s},
        {u"d3"_s, u"YouTube 4K"_s, ShareDestType::youtube, u"play.rectangle"_s, u"Upload directly to YouTube"_s, false,
         true, u"4K · H.265 · Public"_s},
        {u"d4"_s, u"Vimeo HD"_s, ShareDestType::vimeo, u"v.circle"_s, u"Upload to Vimeo"_s, false, true,
         u"1080p · H.264 · Private"_s},
        {u"d5"_s, u"Compressor"_s, ShareDestType::compressor, u"wrench"_s, u"Send to Compressor for batch encode"_s,
         false, true, u"ORYNXML handoff"_s},
        {u"d6"_s, u"Email (m4v)"_s, ShareDestType::email, u"envelope"_s, u"Attach compressed clip to email"_s, false,
         false, u"480p · m4v"_s},
    };
}

// Judges by type, whereas exportOf() judges by id. shareWith() needs both to agree, so a new
// destination of a connected type also needs an entry there.
bool SharesModel::isConnected(ShareDestType type)
{
    return type == ShareDestType::file || type == ShareDestType::compressor || type == ShareDestType::email;
}

std::optional<std::pair<QueuedExportSettings, QString>> SharesModel::exportOf(const QString& destID)
{
    using C = Config::VideoContainer;
    using V = Config::VideoCodec;
    using A = Config::AudioCodec;
    if (destID == u"d1")
        return std::pair{encoded(QSize(4096, 2160), C::mov, V::proresHQ, A::pcm), u"mov"_s};
    if (destID == u"d2")
        return std::pair{encoded(QSize(1920, 1080), C::mp4, V::h264, A::aac, 20), u"mp4"_s};
    // The batch encoder takes a ProRes master with the cut beside it.
    if (destID == u"d5")
        return std::pair{encoded(std::nullopt, C::mov, V::prores422, A::pcm), u"mov"_s};
    // The extension is chosen apart from the container: this one is written as MP4 but named .m4v.
    if (destID == u"d6")
        return std::pair{encoded(QSize(854, 480), C::mp4, V::h264, A::aac, 1.5), u"m4v"_s};
    return std::nullopt;
}

void SharesModel::setSelectedDest(std::optional<QString> id)
{
    // An unchanged selection emits nothing, so a view that writes its selection back on changed()
    // does not loop.
    if (id == m_selected)
        return;
    m_selected = std::move(id);
    Q_EMIT changed();
}

void SharesModel::setActiveTab(ShareTab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT changed();
}

void SharesModel::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT changed();
}

void SharesModel::shareWith(const EditorStore& store, const QString& destID)
{
    const auto dest = std::find_if(m_destinations.begin(), m_destinations.end(),
                                   [&](const ShareDestination& d) { return d.id == destID; });
    // Each check up to the add() call returns with a status message, before any item exists, so a
    // refused share leaves the list as it was.
    if (dest == m_destinations.end())
        return setStatus(QStringLiteral("No share destination “%1”.").arg(destID));
    const auto made = exportOf(dest->id);
    if (!isConnected(dest->type) || !made)
        return setStatus(QStringLiteral("%1 is not connected: nothing was shared.").arg(dest->name));
    if (m_renderQueue.isReadOnly())
        return setStatus(m_renderQueue.loadMessage());
    const QString folder = m_renderQueue.defaultOutputFolder();
    if (!QDir().mkpath(folder))
        return setStatus(QStringLiteral("The folder “%1” cannot be created.").arg(folder));
    const auto timeline = store.currentTimeline();
    const QString project = store.project() ? store.project()->name : QString();
    // The project's name wins over the timeline's, and "Untitled" stands in when the trimmed
    // result is empty. A project "Harbor" shared to d2 is named "Harbor 1080p H.264".
    const QString title = (project.isEmpty() ? (timeline ? timeline->name : QString()) : project).trimmed();
    const QString name = (title.isEmpty() ? QStringLiteral("Untitled") : title) + QLatin1Char(' ') + dest->name;
    const QString path = m_renderQueue.uniqueOutputPath(folder, name, made->second);
    auto job = QueuedExport::fromStore(store, path, made->first, name);
    // `timeline` is tested here as well as the job because the XML step below dereferences it.
    if (!job || !timeline)
        return setStatus(QStringLiteral("Nothing to share: the timeline is empty."));
    job->origin = QStringLiteral("shares");
    const QString jobID = m_renderQueue.add(*job);
    // An empty id means the queue did not take the job; without an id the item would have nothing
    // to follow.
    if (jobID.isEmpty())
        return setStatus(m_renderQueue.loadMessage());
    m_renderQueue.start();

    ShareQueueItem item;
    item.id = newUuidString();
    item.project = QStringLiteral("Current Project");
    item.destination = dest->name;
    item.startDate = QDateTime::currentDateTime();
    item.renderJobID = jobID;
    // The XML is built now rather than when the render ends, so edits made in the meantime do not
    // reach it and it matches the timeline as shared. It must be stored before follow() runs,
    // because finished() recognises a batch-encoder share by this entry.
    if (dest->type == ShareDestType::compressor) {
        TimelineXMLHandoffConfig config;
        config.includeMarkers = true;
        QHash<QString, MediaAsset> assets;
        for (const MediaAsset& asset : store.mediaAssets())
            assets.insert(asset.id, asset);
        // The cut states the project's own frame size, not a stock one.
        const Project* owner = store.project() ? &*store.project() : nullptr;
        const SequenceSettings sequence = SequenceSettings::of(owner, &*timeline);
        // Clamped before narrowing to int, so the size is always positive and in range: a width of
        // 0 becomes 1 and 100000 becomes 65536.
        const QSize frameSize(int(std::clamp<qint64>(sequence.width, 1, 1 << 16)),
                              int(std::clamp<qint64>(sequence.height, 1, 1 << 16)));
        m_handoffXML.insert(
            item.id,
            TimelineXMLExporter::buildXML(*timeline, config, title, assets, frameSize,
                                          owner ? owner->compoundTimelines.value_or(QMap<QString, Timeline>())
                                                : QMap<QString, Timeline>()));
    }
    // The item joins the list before follow() is called. Signals emitted while the job was being
    // added or started could not update it, so that call picks up whatever state the job has
    // reached by now.
    m_items.prepend(item);
    m_status = QStringLiteral("Added to queue: ") + dest->name;
    follow();
    Q_EMIT changed();
}

void SharesModel::follow()
{
    bool moved = false;
    for (ShareQueueItem& item : m_items) {
        // Done and failed are final. Skipping them makes finished() run once per item, so a mail
        // is not handed over twice, and a completed job that is later removed from the queue does
        // not turn its item into a failure.
        if (item.status == ShareStatus::done || item.status == ShareStatus::failed)
            continue;
        // The copy is compared field by field below, so a queue signal that changes nothing
        // visible here causes no changed().
        const ShareQueueItem before = item;
        const RenderQueueJob* job = m_renderQueue.job(item.renderJobID);
        if (!job) {
            item.status = ShareStatus::failed;
            item.note = QStringLiteral("Removed from the render queue.");
        } else {
            item.status = statusOf(job->state);
            // The finite check comes first because std::clamp would pass a NaN through. NaN
            // becomes 0, and 1.2 becomes 1.
            item.progress = std::clamp(std::isfinite(job->progress) ? job->progress : 0.0, 0.0, 1.0);
            if (item.status == ShareStatus::failed)
                item.note = job->state == RenderJobState::cancelled ? QStringLiteral("Cancelled") : job->error;
            else if (item.status == ShareStatus::done)
                finished(item);
        }
        moved = moved || !(item == before);
    }
    // Emitted once after the loop, however many items moved, so a slot that adds a share does not
    // alter the list while it is being iterated.
    if (moved)
        Q_EMIT changed();
}

// Runs from follow() when an item first reaches done, and changes the item in place; follow() then
// reports the change.
void SharesModel::finished(ShareQueueItem& item)
{
    const RenderQueueJob* job = m_renderQueue.job(item.renderJobID);
    const QString file = job ? job->outputPath : QString();
    // Set outright, since the job's last reported progress may be short of 1.
    item.progress = 1;
    if (const auto xml = m_handoffXML.find(item.id); xml != m_handoffXML.end()) {
        const QFileInfo movie(file);
        // completeBaseName() drops only the last suffix, so "Cut 1.2 Compressor.mov" gives "Cut
        // 1.2 Compressor.orynxml"; dots within the name survive.
        const QString path = movie.dir().filePath(movie.completeBaseName() + QStringLiteral(".orynxml"));
        const auto written = AtomicFile::write(path, xml->toUtf8());
        // A failed write changes only the note. The share stays done because the movie itself
        // exists.
        item.note = written ? QStringLiteral("ORYNXML written beside the movie.")
                            : QStringLiteral("The movie is done, but its ORYNXML could not be written.");
        // Erased whether or not the write succeeded, so it is tried once and the text is not kept
        // in memory.
        m_handoffXML.erase(xml);
        return;
    }
    // The item stores the destination's name, not its id, so the lookup goes by name.
    const auto dest = std::find_if(m_destinations.begin(), m_destinations.end(),
                                   [&](const ShareDestination& d) { return d.name == item.destination; });
    // Without a mail callback the share still ends as done, with the file in place and no note.
    if (dest != m_destinations.end() && dest->type == ShareDestType::email && m_deliverMail) {
        m_deliverMail(file);
        item.note = QStringLiteral("Handed to the mail composer.");
    }
}

QString SharesModel::statusLabel(const ShareQueueItem& item)
{
    switch (item.status) {
    case ShareStatus::queued: return QStringLiteral("Queued");
    case ShareStatus::exporting:
        // Truncated rather than rounded, so 0.999 shows "99%" and "100%" appears only at full
        // progress.
        return QString::number(qint64(std::trunc(std::clamp(item.progress, 0.0, 1.0) * 100))) + QLatin1Char('%');
    case ShareStatus::done: return QStringLiteral("Done");
    case ShareStatus::failed: break;
    }
    return QStringLiteral("Failed");
}

QString SharesModel::queueSummary() const
{
    // Only running renders count; with two shares queued and none exporting the text is still
    // "Queue idle".
    const auto n = std::count_if(m_items.begin(), m_items.end(),
                                 [](const ShareQueueItem& i) { return i.status == ShareStatus::exporting; });
    return n > 0 ? QString::number(n) + QStringLiteral(" exporting…") : QStringLiteral("Queue idle");
}

QString SharesModel::destinationsFooter() const
{
    // Once a status has been set it replaces the destination count until another message takes its
    // place.
    return m_status.isEmpty() ? CountText::of(m_destinations.size(), u"destination") : m_status;
}

} // namespace oryn
