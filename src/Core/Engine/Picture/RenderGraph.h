#pragma once

#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Engine/Picture/RenderClip.h"
#include "Core/Engine/Picture/RenderOverlay.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>

#include <memory>

namespace oryn {

/// Everything needed to draw a timeline's pictures, frame by frame: the frame plan,
/// the clips its layers name with their files, compound clips' own graphs, and the
/// overlays. A plain value made by `RenderGraphBuilder`; the viewer and the exporter
/// draw from their own copy, so the editor may go on changing its model.
struct RenderGraph {
    FramePlan plan;
    QHash<QString, RenderClip> clips; ///< by clip id
    QHash<QString, std::shared_ptr<const RenderGraph>> compounds; ///< by compound clip id
    QList<RenderOverlay> overlays;
    QSize projectSize{1920, 1080};
    double frameRate = 30; ///< the timeline's, at least 1

    qint64 lengthFrames() const { return plan.lengthFrames(); }
    /// Clips a layer draws whose media is missing, in timeline order of first use.
    QList<RenderClip> missingMedia() const;
};

} // namespace oryn
