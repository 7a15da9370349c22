/*
 * Produces card pictures in background jobs, either by decoding a thumbnail file or by drawing one
 * frame of the project itself. Both request methods mark a key in `m_pending`, hand the slow work
 * to `m_reads`, and clear the key just before emitting `loaded`. Drawn frames are also kept in
 * `m_frames`, and a frame whose version still matches is answered from there without a job. The
 * static functions do the work and touch no member, so they can run off the loader's thread.
 */
#include "App/Launch/ProjectThumbnailLoader.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/HeapTrim.h"
#include "Platform/Media/StillPicture.h"

#include <QHash>
#include <QTimer>

#include <memory>

namespace oryn {

ProjectThumbnailLoader::ProjectThumbnailLoader(QObject* parent)
    : QObject(parent)
{
}

ProjectThumbnailLoader::~ProjectThumbnailLoader() = default;

QImage ProjectThumbnailLoader::read(const QString& path, const QSize& targetSize)
{
    // The picture covers the whole target and may be longer on one side; the limits bound both the
    // file's bytes and the picture's sides.
    const QImage image = StillPicture::read(path, targetSize, Qt::KeepAspectRatioByExpanding, {kMaxBytes, kMaxPixels});
    // A null image is passed on as it is. Premultiplied ARGB is a format QPainter draws quickly.
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage ProjectThumbnailLoader::projectFrame(const QString& packagePath, const QSize& targetSize)
{
    // The cheap checks come first, so an empty size or a wrong extension costs no disk access.
    if (targetSize.isEmpty() || !ProjectPackageStore::hasPackageExtension(packagePath))
        return {};
    const auto project = ProjectPackageStore::readProject(packagePath);
    if (!project || project->timelines.isEmpty())
        return {};
    const Timeline& timeline = project->timelines.first();
    QHash<QString, MediaAsset> assets;
    // When two assets share an id, the first one wins.
    for (const MediaAsset& asset : project->mediaAssets)
        if (!assets.contains(asset.id))
            assets.insert(asset.id, asset);
    // The earliest clip that shows a picture of its own media.
    const Clip* first = nullptr;
    // The whole storyline is scanned, so its clips need not be sorted by start. The strict
    // comparison keeps the first listed when two start together.
    for (const Clip& clip : timeline.primaryStoryline) {
        if (!ClipKind::isVideo(clip.type) || !clip.assetId || clip.durationFrames < 1)
            continue;
        const auto asset = assets.constFind(*clip.assetId);
        if (asset == assets.constEnd() || asset->type == NLEMediaAssetType::audio || asset->filePath.isEmpty())
            continue;
        if (!first || clip.timelineStartFrame < first->timelineStartFrame)
            first = &clip;
    }
    if (!first)
        return {};

    // A size that is zero, negative or above the limit is replaced as a whole, not side by side,
    // so the shape stays a real one.
    const QSize projectSize =
        project->width > 0 && project->height > 0 && project->width <= kMaxPixels && project->height <= kMaxPixels
        ? QSize(int(project->width), int(project->height))
        : QSize(1920, 1080);
    QSize frameSize = projectSize.scaled(targetSize, Qt::KeepAspectRatioByExpanding);
    // For a 320 by 180 target, a 1000 by 8000 project would fill at 320 by 2560. That is more than
    // 4 × 180 high, so it is fitted at about 22 by 180 instead, which bounds the memory of one
    // drawing.
    if (frameSize.width() > targetSize.width() * 4 || frameSize.height() > targetSize.height() * 4)
        frameSize = projectSize.scaled(targetSize, Qt::KeepAspectRatio); // a very odd shape: fit, not fill
    RenderGraphBuilder::Request request;
    request.projectSize = projectSize;
    request.compoundTimelines = project->compoundTimelines.value_or(QMap<QString, Timeline>());
    auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    // A clip at frame 100 lasting 51 frames gives 100 + 25 = 125.
    const qint64 frame = first->timelineStartFrame + first->durationFrames / 2;
    if (frame < 0 || frame >= graph->lengthFrames())
        return {};
    RenderGraphRenderer renderer(graph, frameSize);
    const RenderGraphRenderer::Prepared prepared = renderer.prepare(frame);
    if (!prepared.failure.isEmpty())
        return {};
    const QImage image = renderer.draw(prepared);
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ProjectThumbnailLoader::requestProjectFrame(const QString& packagePath, const QString& version,
                                                 const QSize& targetSize)
{
    // The prefix keeps these keys apart from those of `request`, which share `m_pending`. The
    // version is left out, so a newer drawing replaces the old one under the same key.
    const QString key = QStringLiteral("frame:") + packagePath + u'@' + QString::number(targetSize.width()) + u'x'
        + QString::number(targetSize.height());
    if (m_pending.contains(key))
        return;
    // Marked before the kept frame is looked up, so a second call is also shared while the delayed
    // answer waits.
    m_pending.insert(key, true);
    if (const auto kept = m_frames.constFind(key); kept != m_frames.constEnd() && kept->version == version) {
        // Told on a later turn, as a drawing would be.
        QTimer::singleShot(0, this, [this, packagePath, key, image = kept->image] {
            // Cleared before the signal, so a slot may ask for the same picture again and
            // `isLoading` no longer counts this one.
            m_pending.remove(key);
            Q_EMIT loaded(packagePath, image);
        });
        return;
    }
    // The job captures copies and not `this`, because it runs on another thread; only the delivery
    // below touches members.
    m_reads.add(
        [packagePath, targetSize](JobContext& context) {
            if (context.isCancelled())
                return QImage();
            QImage frame = projectFrame(packagePath, targetSize);
            // The whole document and its picture plan were built for this one frame:
            // the memory they took goes back to the system, not to the next project read.
            HeapTrim::soon();
            return frame;
        },
        [this, packagePath, version, key](const QImage& image) {
            m_pending.remove(key);
            // A full store is emptied at once rather than one entry at a time. Replacing a frame
            // already kept adds no entry, so it does not trigger this.
            if (m_frames.size() >= kMaxKeptFrames && !m_frames.contains(key))
                m_frames.clear();
            m_frames.insert(key, KeptFrame{version, image});
            Q_EMIT loaded(packagePath, image);
        });
}

void ProjectThumbnailLoader::request(const QString& path, const QSize& targetSize)
{
    // The size is part of the key: the same file at two sizes is two reads.
    const QString key = path + u'@' + QString::number(targetSize.width()) + u'x' + QString::number(targetSize.height());
    if (m_pending.contains(key))
        return;
    m_pending.insert(key, true);
    // A job cancelled before it starts gives a null image without opening the file.
    m_reads.add(
        [path, targetSize](JobContext& context) { return context.isCancelled() ? QImage() : read(path, targetSize); },
        [this, path, key](const QImage& image) {
            m_pending.remove(key);
            Q_EMIT loaded(path, image);
        });
}

} // namespace oryn
