#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace oryn {

struct MediaAsset;
struct Timeline;

/// The still of a timeline at a time, as the thumbnail exporter writes it: the
/// picture of the primary-storyline clip that covers the time, from its media
/// file, upright, fitted into a box, with half a second of tolerance either way.
/// Blocking: call it from a worker. None when no clip with readable media covers
/// the time.
namespace TimelineStill {

std::optional<QImage> render(const Timeline& timeline, const QHash<QString, MediaAsset>& assets, double timeSeconds,
                             QSize maximumSize);

} // namespace TimelineStill

} // namespace oryn
