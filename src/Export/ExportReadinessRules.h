#pragma once

#include "Export/ReadinessCheck.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct ExportReadinessMeasurements;

/// The fifteen export readiness checks over what was measured of a timeline, in
/// their fixed order (loudness, clipping, roles, black, frame rate, aspect, render
/// files, offline, proxy-only, colour, title, credits, captions, codec, duration).
/// A value that was not measured gives a check that is not checked, never a pass.
/// Every number is written with a full stop, whatever the locale.
namespace ExportReadinessRules {

/// The programme loudness the checks and the Normalize fix aim at, and how far
/// from it still passes.
inline constexpr double kTargetLUFS = -14.0;
inline constexpr double kLoudnessTolerance = 1.0;

/// The fifteen checks, each with a new id.
QList<ReadinessCheck> build(const ExportReadinessMeasurements& measured);

/// The video codec a delivery format names ("H.264 1080p" gives "H.264"), and
/// whether this machine has an encoder for it; none when the text names no codec.
struct DeliveryCodec {
    QString title;
    bool available = false;
};
std::optional<DeliveryCodec> deliveryCodec(const QString& deliveryFormat);

/// The longest programme a delivery platform takes, in seconds; none when the
/// platform is not known to have a limit.
std::optional<double> durationLimitSeconds(const QString& platform);
/// "3:42", "1:02:03".
QString durationText(double seconds);

} // namespace ExportReadinessRules

} // namespace oryn
