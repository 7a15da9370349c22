/*
 * Opens a video, works out a time from its duration, and returns one decoded picture limited to a
 * given box. Each step that fails ends the call with no picture, so callers have a single failure
 * case to handle.
 */
#include "Core/Store/AIVision/ClipStillFrame.h"

#include "Platform/Media/VideoFrameGenerator.h"

#include <cmath>

namespace oryn {

std::optional<QImage> ClipStillFrame::at(const QString& path, double fraction, QSize fit)
{
    if (path.isEmpty() || !std::isfinite(fraction))
        return std::nullopt;
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return std::nullopt;
    const std::optional<MediaTime> duration = (*generator)->duration();
    if (!duration || !duration->isValid())
        return std::nullopt;
    const double seconds = duration->seconds();
    // The negated comparison also catches NaN, which `seconds <= 0` would let pass.
    if (!(seconds > 0) || !std::isfinite(seconds))
        return std::nullopt;
    (*generator)->setMaximumSize(fit);
    (*generator)->setAppliesPreferredTransform(true);
    (*generator)->setTolerance(MediaTime::fromSeconds(1.0), MediaTime::fromSeconds(1.0));
    (*generator)->setPrefersKeyFrames(true);
    // The size limit and tolerance are set before this decode. For a 10-second file, fraction 0.5
    // asks for second 5 and accepts 4 to 6.
    auto image = (*generator)->copyImage(MediaTime::fromSeconds(seconds * fraction));
    if (!image || image->isNull())
        return std::nullopt;
    // The generator never scales up; a picture larger than the box (a broken size)
    // is brought into it here all the same.
    if (!fit.isEmpty() && (image->width() > fit.width() || image->height() > fit.height()))
        return image->scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return *image;
}

} // namespace oryn
