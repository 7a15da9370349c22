#pragma once

#include "AI/Director/InterventionMode.h"
#include "Core/Models/AI/ProductionStyle.h"

#include <QString>

namespace oryn {

/// The words a production shows for its style, platform and mode: "Viral Short",
/// "Instagram Reels", "Stage by Stage".
namespace ProductionLabels {

QString style(ProductionStyle style);
QString platform(TargetPlatform platform);
QString mode(InterventionMode mode);

} // namespace ProductionLabels

} // namespace oryn
