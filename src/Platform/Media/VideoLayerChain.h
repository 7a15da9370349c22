#pragma once

#include "Platform/Media/MediaTime.h"

#include <QImage>
#include <QList>

#include <functional>

namespace oryn {

/// What runs on the decoded pictures of one video track of a composition, in
/// order, before each picture is placed in the frame (so a grade keeps the fit and
/// rotation). A step takes the picture and the composition time of its sample and
/// returns the picture to go on with; it may run on several rendering threads at
/// once and must not touch shared state.
struct VideoLayerChain {
    using Step = std::function<QImage(QImage picture, MediaTime compositionTime)>;

    int trackIndex = 0;
    QList<Step> steps;

    /// `picture` through every step, in order.
    QImage run(QImage picture, MediaTime compositionTime) const
    {
        for (const Step& step : steps) {
            if (step)
                picture = step(std::move(picture), compositionTime);
        }
        return picture;
    }
};

} // namespace oryn
