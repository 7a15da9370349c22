#pragma once

#include "Core/Engine/Picture/EffectNode.h"

#include <QImage>

namespace oryn {

class EffectNodeRegistry;

/// The keys: "chroma_key" and "luma_key" make a layer transparent where its
/// picture is the key colour (or the key brightness), on the placed working
/// picture, so what lies beneath shows through.
///
/// A chroma key's matte comes from the hue distance to the key hue (inside the
/// range fully keyed, fading out over the softness), gated by saturation (greys
/// are never keyed) and by brightness (near-black is never keyed). Spill
/// suppression then limits the key colour's channel to the larger of the other two,
/// by the amount. The effect is read in one of two forms: the inspector keyer's
/// ("keyHue", "hueRange", "satThreshold", "softness", …) or, when it carries a
/// "keyColor", the chroma key panel's ("hue", "hueTolerance", "saturationMin",
/// "lumaTolerance", "edgeSoften" as a matte blur, "edgeShrink" as erosion or, when
/// negative, dilation, both in project pixels, "despill", "viewMode"). A panel
/// effect switched off ("enabled" false) keys nothing.
///
/// A luma key keys the brightness within "lumaRange" of "lumaMidpoint", fading
/// out over "softness". Both can invert their matte.
///
/// "showMatte" and the panel's Alpha, Source and Spill views draw in the viewer
/// only (`NodeContext::forViewer`); the export always composites.
namespace KeyerNodes {

void registerAll(EffectNodeRegistry& registry);

EffectNode chromaKey();
EffectNode lumaKey();

} // namespace KeyerNodes

} // namespace oryn
