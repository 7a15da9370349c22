/*
 * Composes one split-screen frame from the pictures of the clips playing now. The first source
 * layer, storyline first, whose clip has an enabled mosaic effect supplies the cells and the gap.
 * Cells are then painted in list order, so a later one covers an earlier one where they overlap,
 * and each takes its clip from a shared list of those not yet used. No result means that no layout
 * applies.
 */
#include "Core/Engine/Picture/MosaicCells.h"

#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Workspace/LayoutCell.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Media/DecodedCodeValues.h"

#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace oryn::MosaicCells {

Q_LOGGING_CATEGORY(lcMosaic, "oryn.mosaic")

namespace {

constexpr double kDefaultGap = 2.0;

const Effect* mosaicOf(const Clip& clip)
{
    for (const Effect& e : clip.details().effects) {
        if (e.enabled && e.type == EffectTypeName::mosaicLayout)
            return &e;
    }
    return nullptr;
}

// The border width is tested too, because clamping a NaN would not remove it.
bool finiteCell(const LayoutCell& c)
{
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.w) && std::isfinite(c.h)
        && std::isfinite(c.borderWidth) && c.w > 0 && c.h > 0;
}

} // namespace

std::optional<QImage> drawn(const QList<RenderGraphRenderer::PreparedLayer>& layers, const RenderGraph& graph,
                            QSize size)
{
    // The playing source layers, storyline first.
    QList<const RenderGraphRenderer::PreparedLayer*> sources;
    for (const auto& p : layers) {
        if (p.layer.kind == FrameLayerKind::source && !p.picture.isNull())
            sources.append(&p);
    }
    // Only separates lane 0 from the rest; being stable, the sort leaves the layers within each
    // group in the order they came.
    std::stable_sort(sources.begin(), sources.end(),
                     [](const auto* a, const auto* b) { return (a->layer.lane != 0) < (b->layer.lane != 0); });
    const Effect* effect = nullptr;
    for (const auto* p : sources) {
        const auto clip = graph.clips.constFind(p->layer.clipId);
        if (clip != graph.clips.constEnd() && (effect = mosaicOf(clip->clip)))
            break;
    }
    if (!effect)
        return std::nullopt;
    const auto text = effect->parameters.constFind(QStringLiteral("cellsJSON"));
    const QString* json = text == effect->parameters.constEnd() ? nullptr : text->asString();
    auto cells = decodeValue<QList<LayoutCell>>(json ? json->toUtf8() : QByteArray());
    if (!cells) {
        qCWarning(lcMosaic) << "a mosaic layout's cells do not read; the clips are drawn as they are";
        return std::nullopt;
    }
    // Gap and borders are given in project points. For a 1080-high project drawn 540 high this is
    // 0.5, so the default gap of 2 becomes 1 pixel, half a pixel off each side of a cell.
    const double perPoint = double(size.height()) / std::max(1, graph.projectSize.height());
    const double gap =
        std::clamp(CodableNumber::in(effect->parameters, QStringLiteral("cellGap"), kDefaultGap), 0.0, 1000.0)
        * perPoint;

    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QList<const RenderGraphRenderer::PreparedLayer*> unused = sources;
    // When several playing clips share a name, the first in source order is taken.
    const auto clipNamed = [&](const QString& name) -> const RenderGraphRenderer::PreparedLayer* {
        for (const auto* p : sources) {
            const auto clip = graph.clips.constFind(p->layer.clipId);
            if (clip != graph.clips.constEnd() && clip->clip.name == name)
                return p;
        }
        return nullptr;
    };
    for (const LayoutCell& cell : *cells) {
        if (!finiteCell(cell)) {
            qCWarning(lcMosaic) << "a mosaic cell is not a rectangle of numbers; it is left out";
            continue;
        }
        const RenderGraphRenderer::PreparedLayer* source =
            cell.assignedClipName ? clipNamed(*cell.assignedClipName) : nullptr;
        if (!source && !unused.isEmpty())
            source = unused.front();
        // A clip shown by name also leaves the list, so a later cell without a name does not
        // repeat it; a later cell that names it still can. This runs before the area test, so a
        // cell outside the frame uses up its clip too. A null source matches nothing in the list.
        unused.removeOne(source);
        const QRectF area =
            QRectF(cell.x * size.width(), cell.y * size.height(), cell.w * size.width(), cell.h * size.height())
                .adjusted(gap / 2, gap / 2, -gap / 2, -gap / 2)
                .intersected(QRectF(QPointF(0, 0), QSizeF(size)));
        if (area.width() <= 0 || area.height() <= 0)
            continue;
        if (source) {
            const QImage& picture = source->picture;
            DecodedCodeValues::convert(picture); // a picture for nodes that work from code values may come before it
            // The larger ratio fills the cell and the clip rectangle cuts the excess. A 1920×1080
            // picture in a 960×1080 cell has ratios 0.5 and 1, so it is drawn at full size and
            // loses 480 pixels on the left and on the right.
            const double k = std::max(area.width() / picture.width(), area.height() / picture.height());
            const QSizeF shown(picture.width() * k, picture.height() * k);
            painter.save();
            painter.setClipRect(area);
            painter.drawImage(QRectF(area.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), picture);
            painter.restore();
        }
        const double border = std::clamp(cell.borderWidth, 0.0, 1000.0) * perPoint;
        if (border > 0) {
            painter.setPen(QPen(Qt::white, border));
            painter.setBrush(Qt::NoBrush);
            // A pen is centred on the line it draws, so the rectangle is inset by half the width
            // to keep the border inside the cell.
            painter.drawRect(area.adjusted(border / 2, border / 2, -border / 2, -border / 2));
        }
    }
    return frame;
}

} // namespace oryn::MosaicCells
