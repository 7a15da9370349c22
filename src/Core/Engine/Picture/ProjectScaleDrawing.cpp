/*
 * Runs a node's drawing on an enlarged copy of a reduced picture, then averages the result back
 * down to the picture's own size and format.
 */
#include "Core/Engine/Picture/ProjectScaleDrawing.h"

#include <algorithm>
#include <cmath>

namespace oryn {

QImage ProjectScaleDrawing::draw(const QImage& picture, const NodeContext& context, const Draw& drawAt)
{
    const double scale = context.scale();
    // A 540-line frame of a 1080-line project is enlarged 2 times, a 216-line one 4 times rather
    // than 5. Below 1.01, which includes frames larger than the project, resampling is skipped.
    const double enlarge = std::isfinite(scale) && scale > 0 ? std::min(1.0 / scale, kMostEnlarged) : 1.0;
    if (picture.isNull() || enlarge < 1.01)
        return drawAt(picture, context);
    const QSize large(int(std::lround(picture.width() * enlarge)), int(std::lround(picture.height() * enlarge)));
    NodeContext at = context;
    at.frameSize = QSize(int(std::lround(context.frameSize.width() * enlarge)),
                         int(std::lround(context.frameSize.height() * enlarge)));
    const QImage drawn = drawAt(picture.scaled(large, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), at);
    if (drawn.isNull())
        return drawn;
    return drawn.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(picture.format());
}

} // namespace oryn
