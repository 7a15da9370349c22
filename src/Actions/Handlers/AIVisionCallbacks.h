#pragma once

#include <QList>

namespace oryn {

enum class ColorizationStyle;
enum class InpaintingMethod;
struct ColorHint;
struct DOFConfig;
struct LightSource;
struct PanelApplyContext;
struct RemovalTarget;

/// The hand-overs of the clip vision tools, each written by its effect row
/// (EffectWriterRows) on the inspector clip as one AI-marked undo step. Besides the
/// keys each row names, the effects keep what a renderer would need of the user's
/// choices: the targets' boxes and the fill method and feather radius, the hints'
/// regions, colours and strengths with the saturation and contrast, each light's
/// place, reach, colour, temperature, kind and switch.
namespace AIVisionCallbacks {

void objectRemoval(const PanelApplyContext& context, const QList<RemovalTarget>& approved, InpaintingMethod method,
                   double featherRadius);
void portraitBlur(const PanelApplyContext& context, const DOFConfig& config);
void relight(const PanelApplyContext& context, const QList<LightSource>& lights, double fillRatio, double ambientLevel);
void colorize(const PanelApplyContext& context, const QList<ColorHint>& hints, ColorizationStyle style,
              double saturationStrength, double contrastBoost);

} // namespace AIVisionCallbacks

} // namespace oryn
