#pragma once

#include "Core/Models/Video/TrackingTarget.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace oryn {

/// The stored text of tracking targets: the "tracking_targets" parameter of a
/// clip's "object_tracking" effect, the only place targets outlive the tracker.
///
/// A target is one object with exactly "id", "label", "color",
/// "boundingBoxStart", "currentFrame", "paths", "overlayMode" and "blurRadius";
/// a rectangle is [[x, y], [width, height]]; a point {"frame", "box",
/// "confidence"}. Reading is strict: a missing key, a value of the wrong kind, a
/// number that is not finite or an unknown overlay mode fails the whole text.
namespace TrackingTargetJson {

/// The list as a compact JSON array in list order; none when a number is not finite.
std::optional<QByteArray> encode(const QList<TrackingTarget>& targets);
/// The list read back; none for text that is not such a list.
std::optional<QList<TrackingTarget>> decode(QByteArrayView text);

} // namespace TrackingTargetJson

} // namespace oryn
