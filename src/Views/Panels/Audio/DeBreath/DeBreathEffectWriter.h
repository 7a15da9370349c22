#pragma once

#include <QList>

namespace oryn {

struct BreathDetectionResult;
struct PanelApplyContext;

/// What the panel's typed callback hands to its row in ORYNAudioDeBreathPanel.effectrows.cpp.
namespace DeBreathEffectWriter {

/// The breaths passed are the ones the user left ticked; the panel stays open
/// when room tone fills the gaps.
void write(const PanelApplyContext& context, const QList<BreathDetectionResult>& breaths, double attenuationDB,
           int fadeFrames, bool roomToneFill);

} // namespace DeBreathEffectWriter

} // namespace oryn
