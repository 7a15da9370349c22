#pragma once

#include "Export/DeliveryPlatform.h"
#include "Export/DeliveryRequirement.h"

#include <QList>
#include <QPair>

namespace oryn {

struct DeliveryMeasurements;

/// The delivery targets' rule tables: YouTube has the online-platform table,
/// broadcast television its own, every other target the general one. Each row
/// compares a measured value with what the target asks; a value that was not
/// measured reads "not checked" as a warning, never a pass.
namespace DeliveryChecklistRules {

/// Shown where a value could not be measured.
inline constexpr auto kNotChecked = u"not checked";

/// The results for `platform`, in table order, each with a new id.
QList<DeliveryRequirement> build(DeliveryPlatform platform, const DeliveryMeasurements& measured);

/// The results by category, in category order, leaving out empty categories; each
/// list keeps the order of `requirements`.
QList<QPair<DeliveryRequirement::DeliveryCategory, QList<DeliveryRequirement>>>
grouped(const QList<DeliveryRequirement>& requirements);

/// The integrated loudness a quick Normalize aims at for the target: the middle
/// of its loudness rule's range.
double loudnessTarget(DeliveryPlatform platform);

/// Frame rate as shown: a whole rate as an integer ("25"), any other with two decimals.
QString frameRateText(double rate);

} // namespace DeliveryChecklistRules

} // namespace oryn
