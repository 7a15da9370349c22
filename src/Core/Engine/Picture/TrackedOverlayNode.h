#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/TrackingTarget.h"

#include <QList>
#include <QRectF>

#include <optional>

class QImage;

namespace oryn {

/// The "object_tracking" effect drawn: every target of its "tracking_targets"
/// text follows its tracked path over the clip's picture in its overlay mode
/// (highlight box, Gaussian blur or mosaic of the box by its radius, label, dot).
///
/// Path frames count frames of the media file, so the node finds the box from
/// where the drawn picture lies in the file (`NodeContext::sourceSeconds` at the
/// file's frame rate), linear between the path's points and held past its ends;
/// a target without a path holds its start box. It runs on the decoded picture,
/// whose own rectangle the normalised boxes describe, and measures the blur
/// radius in project pixels, so the viewer's smaller picture matches the export.
namespace TrackedOverlayNode {

inline constexpr EffectType kType = EffectTypeName::objectTracking;
inline constexpr auto kTargetsKey = "tracking_targets";

EffectNode node();

/// The box of `target` at media frame `frame`; none for a box that is not usable.
std::optional<QRectF> boxAt(const TrackingTarget& target, double frame);

/// Draws `targets` over `picture` at media frame `frame`; `pixelsPerProjectPixel`
/// scales the radius, line widths and text.
void draw(QImage& picture, const QList<TrackingTarget>& targets, double frame, double pixelsPerProjectPixel);

} // namespace TrackedOverlayNode

} // namespace oryn
