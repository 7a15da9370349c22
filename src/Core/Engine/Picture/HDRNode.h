#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Color/HDRSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/HDRToSDROptions.h"

#include <QImage>

namespace oryn {

struct Clip;
struct Effect;

/// The "hdr" effect drawn: a clip's HDR settings applied to its HDR source.
///
/// Sources tagged PQ or HLG are decoded at 16 bits (see `HDRSignal`) and taken
/// to the project's SDR picture here, before any other effect of the clip sees
/// them, with the tone map of the clip's first enabled "hdr" effect (its method,
/// the peak of its MaxCLL, its SDR fallback gamma and saturation), or the
/// defaults when it has none. The curve maps each pixel's largest channel, so
/// hues are kept. In the viewer, `showHDRClipping` stripes the pixels brighter
/// than `hdrMonitorCal` nits; the export never shows the stripes. An SDR source
/// passes unchanged. The record's light levels and mastering values are kept
/// for an HDR export.
namespace HDRNode {

inline constexpr EffectType kType = EffectTypeName::hdr;

/// The settings stored in the effect's sampled values; a value no panel offers
/// (MaxCLL 0 or 10⁹, a gamma of −5, not a number) is brought into the panel's
/// range (its default when not a number), logged once.
HDRSettings settingsOf(const EffectValues& values);
/// The tone map of `settings`, with the zebra only for the viewer.
HDRToSDROptions optionsOf(const HDRSettings& settings, bool forViewer);
/// The clip's HDR settings: those of its first enabled "hdr" effect, else the defaults.
HDRSettings settingsOf(const Clip& clip);
/// An enabled "hdr" effect holding `settings`, as the HDR panel stores them.
Effect effectOf(const HDRSettings& settings);
/// A decoded picture of the clip as the project's SDR picture (an SDR picture as it is).
QImage toStandard(const QImage& decoded, const Clip& clip, bool forViewer);

EffectNode node();

} // namespace HDRNode

} // namespace oryn
