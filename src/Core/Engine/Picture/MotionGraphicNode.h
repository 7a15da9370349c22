#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace oryn {

/// The "motion_graphic" generator: the motion templates' infographics, callouts
/// and end screens drawn from their parameters ("template" names which, "text",
/// "value" 0…100, the accent colour as "accentRed"/"accentGreen"/"accentBlue"),
/// building in over "buildIn" seconds from the clip's start (bars grow, the pie
/// sweeps, the bar fills, a callout scales in, an end screen slides or fades in),
/// on a transparent frame so what lies beneath shows. Deterministic per frame; an
/// unknown template draws nothing. Text is drawn only where fonts can be loaded
/// (a GUI application).
namespace MotionGraphicNode {

inline constexpr EffectType kType = EffectTypeName::motionGraphic;

EffectNode node();

/// One frame of a graphic, `progress` 0…1 of its build-in (eased here).
QImage draw(QSize size, const QString& templateName, const QString& text, double value, const QColor& accent,
            double progress);

} // namespace MotionGraphicNode

} // namespace oryn
