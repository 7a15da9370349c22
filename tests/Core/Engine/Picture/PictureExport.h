#pragma once

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineExporter.h"

#include <QHash>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace oryn::test {

/// A 30 fps asset of `frames` frames and the given picture size over `path`.
inline MediaAsset movieAsset(const QString& id, const QString& path, qint64 frames, QSize size)
{
    MediaAsset asset;
    asset.id = id;
    asset.name = id;
    asset.filePath = path;
    asset.frameRate = 30;
    asset.durationFrames = frames;
    asset.width = size.width();
    asset.height = size.height();
    return asset;
}

/// Exports `timeline` through the picture chain at `size` (high quality, 30 fps)
/// to `path`; the failure's description, or none.
inline std::optional<QString> exportPictures(const Timeline& timeline, const QHash<QString, MediaAsset>& assets,
                                             QSize size, const QString& path)
{
    RenderGraphBuilder::Request request;
    request.projectSize = size;
    TimelineExportRequest render;
    render.pictures = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    render.soundTimeline = timeline;
    render.soundAssets = assets;
    render.outputPath = path;
    render.renderSizeOverride = size;
    render.exactFrameDuration = MediaTime(1, 30);
    render.qualityMode = ExportQualityMode::high;
    const auto result = TimelineExporter::run(render);
    if (!result)
        return result.error().description();
    return std::nullopt;
}

} // namespace oryn::test
