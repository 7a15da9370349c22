#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace oryn {

struct Clip;

/// The look of clips and canvas marks: pure functions of their arguments, all
/// names compared exactly (marker colours case-insensitively).
namespace ClipAppearance {

/// Body colour: colour label, else semantic role, else clip type.
QColor clipColor(const Clip& clip);
QColor colorLabelStripeColor(const QString& label);
QColor roleColor(const Clip& clip);
/// Tint of a retimed clip's hatch: freeze, fast or slow.
QColor retimeTint(double speed);
/// "Freeze", "1×" or the whole percentage ("50%").
QString speedLabel(double speed);
/// Enabled effects that are not transitions.
int enabledEffectCount(const Clip& clip);
int transitionCount(const Clip& clip);
QColor markerColor(const QString& name);
QColor connectorColor(const Clip& clip);
QColor waveformColor(const Clip& clip);
/// Minimap-like colour of the effect status bar; none when the clip has no mark.
std::optional<QColor> effectStatusColor(const Clip& clip);
/// Whether a clip is drawn retimed (speed set and not 1).
bool isRetimed(const Clip& clip);

} // namespace ClipAppearance

} // namespace oryn
