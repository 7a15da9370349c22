#pragma once

#include "Core/Models/AI/ProductionStyle.h"
#include "Core/Models/CodableValue.h"

#include <QMap>
#include <QString>

namespace oryn {

struct StyleDNASnapshot;

/// The rules that turn a reference channel's digest into the plan's style and the
/// parameters the hub lists under "Extracted Style DNA".
namespace StyleTransferParameterMap {

/// The first rule that holds: more than half short videos, a viral short; slow
/// cinema, a documentary with B-roll above 1 else cinematic; rapid fire, a viral
/// short; captions above 0.6 with more than 2 chapters, educational; else custom.
ProductionStyle mapToProductionStyle(const StyleDNASnapshot& snapshot);

/// Shorts when more than half of the channel's videos are short, else YouTube.
TargetPlatform targetPlatform(const StyleDNASnapshot& snapshot);

/// Sixteen entries, each a double, a bool or a string.
QMap<QString, CodableValue> extractAllParameters(const StyleDNASnapshot& snapshot);

} // namespace StyleTransferParameterMap

} // namespace oryn
