/*
 * Opens one decoder on construction and keeps it for later requests, each of which turns a
 * clip-relative time into a file time and decodes there.
 */
#include "Core/Engine/Analysis/ClipPictureSampler.h"

#include "Platform/Media/VideoFrameGenerator.h"

#include <algorithm>
#include <cmath>

namespace oryn {

ClipPictureSampler::ClipPictureSampler(const QString& path, double startSeconds, double durationSeconds,
                                       QSize maximumSize)
{
    // Each early return leaves `m_generator` null, so `isOpen()` is false, `at()` gives none and
    // the duration stays 0.
    if (!std::isfinite(startSeconds) || !std::isfinite(durationSeconds) || durationSeconds <= 0 || startSeconds < 0)
        return;
    auto opened = VideoFrameGenerator::open(path);
    if (!opened)
        return;
    m_generator = std::move(*opened);
    m_generator->setMaximumSize(maximumSize);
    m_generator->setTolerance(MediaTime::zero(), MediaTime::fromSeconds(0.1));
    m_start = startSeconds;
    m_duration = durationSeconds;
}

ClipPictureSampler::~ClipPictureSampler() = default;

std::optional<QImage> ClipPictureSampler::at(double seconds)
{
    // Infinities are refused, not clamped; NaN would pass through `std::clamp` unchanged.
    if (!m_generator || !std::isfinite(seconds))
        return std::nullopt;
    // The last moment inside the clip: a little before its end.
    const double inside = std::clamp(seconds, 0.0, std::max(0.0, m_duration - 0.001));
    // With start 10 and duration 4, asking for 9 clamps to 3.999 and decodes at 13.999.
    auto image = m_generator->copyImage(MediaTime::fromSeconds(m_start + inside));
    if (!image || image->isNull())
        return std::nullopt;
    return std::move(*image);
}

QString ClipPictureSampler::unreadableMessage()
{
    return QStringLiteral("Could not read this clip's pictures.");
}

} // namespace oryn
