#include "Core/Store/Notes/ProjectInfoStore.h"

#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/History/OpenProjectPackages.h"

#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/History/TimelineArchiveJobs.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

Q_LOGGING_CATEGORY(lcProjectInfo, "oryn.projectInfo")

namespace oryn {

ProjectInfoStore::ProjectInfoStore(QString packagePath, JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_packagePath(std::move(packagePath))
    , m_sizes(std::make_unique<JobSlot<double>>(jobs ? *jobs : JobRegistry::shared()))
    , m_renders(std::make_unique<JobSlot<QList<RenderCacheSegment>>>(jobs ? *jobs : JobRegistry::shared()))
{
    if (m_packagePath.isEmpty())
        return;
    m_sidecar = std::make_unique<ProjectSidecarStore>(m_packagePath);
    m_stored =
        TimelineArchiveJobs::loadDocument(*m_sidecar, QString::fromLatin1(kDocumentName), m_metadata, m_problems);
    for (const QString& problem : std::as_const(m_problems))
        qCWarning(lcProjectInfo).noquote() << problem;
}

ProjectInfoStore::~ProjectInfoStore() = default;

void ProjectInfoStore::setMetadata(ProjectMetadata metadata)
{
    if (metadata == m_metadata)
        return;
    m_metadata = std::move(metadata);
    Q_EMIT changed();
}

std::optional<ProjectMetadata> ProjectInfoStore::storedMetadata(const EditorStore& store)
{
    const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
    if (package.isEmpty())
        return std::nullopt;
    const ProjectInfoStore info(package);
    return info.hasStoredMetadata() ? std::optional(info.metadata()) : std::nullopt;
}

std::expected<void, QString> ProjectInfoStore::storeMetadata(const EditorStore& store, const ProjectMetadata& metadata)
{
    const QString package = store.project() ? OpenProjectPackages::path(store.project()->id) : QString();
    if (package.isEmpty())
        return std::unexpected(QStringLiteral("The project has not been saved yet."));
    ProjectInfoStore info(package);
    info.setMetadata(metadata);
    return info.save();
}

QString ProjectInfoStore::frameRateText(double fps)
{
    return Timecode::editorRate(fps).label() + QStringLiteral(" fps");
}

QString ProjectInfoStore::durationText(qint64 frames, double fps)
{
    return Timecode::clockText(Timecode::clockFields(frames, Timecode::editorRate(fps)), u"m:ss");
}

ProjectStats ProjectInfoStore::computeStats(const EditorStore& store)
{
    ProjectStats stats;
    if (const auto timeline = store.currentTimeline()) {
        stats.frameRate = timeline->frameRate;
        if (timeline->frameRate > 0 && std::isfinite(timeline->frameRate))
            stats.totalDurationSeconds = double(timeline->durationFrames) / timeline->frameRate;
        stats.totalDurationFrames = std::max<qint64>(0, timeline->durationFrames);
        stats.clipCount = timeline->primaryStoryline.size() + timeline->connectedClips.size();
        // A lane is an audio track when it plays sound: the lanes below the
        // storyline, and any picture lane whose clips carry their file's sound.
        const QMap<QString, MediaAsset> assets = store.mediaAssetDict();
        const auto playsSound = [&assets](const Clip& clip) {
            if (ClipKind::isGap(clip.type))
                return false;
            if (ClipKind::isAudio(clip.type) || clip.layerIndex < 0)
                return true;
            if (clip.details().audioDetached.value_or(false) || !clip.assetId)
                return false;
            const auto asset = assets.constFind(*clip.assetId);
            return asset != assets.cend() && (asset->hasAudio.value_or(false) || asset->audioChannels.value_or(0) > 0);
        };
        std::set<qint64> lanes;
        for (const auto* list : {&timeline->primaryStoryline, &timeline->connectedClips})
            for (const Clip& clip : *list)
                if (playsSound(clip))
                    lanes.insert(clip.layerIndex);
        stats.audioTrackCount = qint64(lanes.size());
    }
    if (const auto& project = store.project(); project && project->width > 0 && project->height > 0)
        stats.resolution = QStringLiteral("%1×%2").arg(project->width).arg(project->height);
    return stats;
}

void ProjectInfoStore::loadFromProject(const EditorStore& store)
{
    if (!m_stored) {
        const auto timeline = store.currentTimeline();
        m_metadata.title = timeline ? timeline->name : QStringLiteral("Untitled Project");
    }
    m_stats = computeStats(store);
    QStringList paths;
    QSet<QString> seen;
    for (const MediaAsset& asset : store.mediaAssets())
        if (!asset.filePath.isEmpty() && !seen.contains(asset.filePath)) {
            seen.insert(asset.filePath);
            paths << asset.filePath;
        }
    m_measuring = true;
    Q_EMIT changed();
    m_sizes->start(
        [paths](JobContext& context) {
            qint64 bytes = 0;
            for (const QString& path : paths) {
                if (context.isCancelled())
                    break;
                // A missing file counts nothing; links count the file they lead to.
                const QFileInfo info(path);
                if (info.isFile())
                    bytes += info.size();
            }
            return double(bytes) / 1e9;
        },
        [this](double gigabytes) {
            m_measuring = false;
            m_stats.diskUsageGB = gigabytes;
            Q_EMIT changed();
        });
    measureRenders(store);
}

void ProjectInfoStore::refreshTimelineFigures(const EditorStore& store)
{
    ProjectStats fresh = computeStats(store);
    fresh.diskUsageGB = m_stats.diskUsageGB;
    fresh.renderProgress = m_stats.renderProgress;
    fresh.unrenderedSegments = m_stats.unrenderedSegments;
    if (fresh == m_stats)
        return;
    m_stats = fresh;
    Q_EMIT changed();
}

void ProjectInfoStore::setRenderCheck(RenderCheck check)
{
    m_renderCheck = std::move(check);
}

void ProjectInfoStore::measureRenders(const EditorStore& store)
{
    m_renders->cancel();
    const auto timeline = store.currentTimeline();
    if (!m_renderCheck || !timeline)
        return;
    const qint64 frames = std::max<qint64>(0, timeline->durationFrames);
    auto work = m_renderCheck(store);
    if (!work) {
        std::tie(m_stats.renderProgress, m_stats.unrenderedSegments) = renderFigures(frames, {});
        Q_EMIT changed();
        return;
    }
    m_renders->start([work = std::move(work)](JobContext&) { return work(); },
                     [this, frames](const QList<RenderCacheSegment>& renders) {
                         std::tie(m_stats.renderProgress, m_stats.unrenderedSegments) = renderFigures(frames, renders);
                         Q_EMIT changed();
                     });
}

std::pair<double, qint64> ProjectInfoStore::renderFigures(qint64 frames, const QList<RenderCacheSegment>& renders)
{
    if (frames <= 0)
        return {0.0, 0};
    QList<std::pair<qint64, qint64>> ranges;
    for (const RenderCacheSegment& r : renders) {
        const qint64 start = std::clamp<qint64>(r.startFrame, 0, frames);
        const qint64 end = std::clamp<qint64>(r.endFrame, 0, frames);
        if (end > start)
            ranges.append({start, end});
    }
    std::sort(ranges.begin(), ranges.end());
    qint64 covered = 0;
    qint64 gaps = 0;
    qint64 reached = 0;
    for (const auto& [start, end] : std::as_const(ranges)) {
        if (start > reached)
            ++gaps;
        if (end > reached) {
            covered += end - std::max(start, reached);
            reached = end;
        }
    }
    if (reached < frames)
        ++gaps;
    return {double(covered) / double(frames), gaps};
}

std::expected<void, QString> ProjectInfoStore::save()
{
    if (!m_sidecar)
        return std::unexpected(QStringLiteral("Save the project first: its metadata is kept in its package."));
    auto encoded = toJson(m_metadata);
    m_sidecar->setDocument(QString::fromLatin1(kDocumentName), encoded);
    if (auto saved = m_sidecar->save(); !saved) {
        qCWarning(lcProjectInfo).noquote() << saved.error();
        return std::unexpected(saved.error());
    }
    m_stored = true;
    return {};
}

} // namespace oryn
