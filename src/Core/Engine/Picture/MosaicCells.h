#pragma once

#include "Core/Engine/Picture/RenderGraphRenderer.h"

#include <QImage>

#include <optional>

namespace oryn {

struct RenderGraph;

/// A mosaic (split screen) drawn: while a clip with an enabled "mosaic_layout"
/// effect plays, the frame is its cells ("cellsJSON", in drawing order) over black.
/// Each cell shows one clip: the clip its `assignedClipName` names when that clip
/// plays, else the next of the clips playing then (storyline first, then by lane),
/// its picture filling the cell, inset by half the "cellGap" (points, 2 by default)
/// on each side and outlined by the cell's `borderWidth` in white. Cells outside
/// the frame are cut at its edges; a cell without a clip stays black.
namespace MosaicCells {

/// The mosaic frame, or none when no playing clip lays one out (or its cells do
/// not read: logged once per frame drawn).
std::optional<QImage> drawn(const QList<RenderGraphRenderer::PreparedLayer>& layers, const RenderGraph& graph,
                            QSize size);

} // namespace MosaicCells

} // namespace oryn
