#pragma once

#include "Core/Engine/Picture/NodeContext.h"

#include <QImage>

#include <functional>

namespace oryn {

/// Drawing a node that works on a pixel's neighbours (relief, edges, a fine
/// screen, a denoiser's or sharpener's window) on a picture drawn smaller than
/// its project: the picture is enlarged toward the project's size (at most
/// `kMostEnlarged` times), drawn there with a context of that size, and brought
/// back down by averaging. So an export at a small size looks like the full-size
/// one brought down, instead of the node reaching over more of the picture.
namespace ProjectScaleDrawing {

inline constexpr double kMostEnlarged = 4.0;

using Draw = std::function<QImage(const QImage& picture, const NodeContext& context)>;

/// `drawAt` on `picture` as above; `drawAt` itself when the picture is not smaller
/// than its project. The result has the picture's size and format.
QImage draw(const QImage& picture, const NodeContext& context, const Draw& drawAt);

} // namespace ProjectScaleDrawing

} // namespace oryn
