#pragma once

#include "Export/BlackStretch.h"

#include <QList>
#include <QSize>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>

namespace oryn {

struct RenderGraph;
class VideoPicture;

/// Finds the stretches of a programme that are black, as a broadcaster's black
/// detector does: a picture is black when at least 98 % of its pixels lie below
/// 10 % of the video range (luma), and a stretch counts when it lasts at least two
/// seconds. The programme is the render graph the viewer and the export draw.
namespace BlackStretchDetector {

inline constexpr double kPixelThreshold = 0.10;
inline constexpr double kPictureRatio = 0.98;
inline constexpr double kMinimumSeconds = 2.0;

/// The share of the picture's pixels below the threshold (0 for an empty picture),
/// over a grid of about 480 columns on wide pictures.
double blackShare(const VideoPicture& picture);

/// Draws every frame of `graph` at `size` and returns its black stretches. At the
/// size of the programme's files a plain cut is read as decoded, without drawing.
/// A long programme is measured in `parts` side by side (0: as many as the cores
/// keep busy, each part at least 20 s); the stretches are the same however it is
/// split. Blocks: run it from a job. Fails with the reason when a picture cannot be
/// decoded or the work was cancelled.
std::expected<QList<BlackStretch>, QString> detect(const std::shared_ptr<const RenderGraph>& graph, QSize size,
                                                   const std::function<void(double)>& progress,
                                                   const std::atomic<bool>& cancel, int parts = 0);

} // namespace BlackStretchDetector

} // namespace oryn
