#pragma once

#include "Core/Engine/Picture/EffectNode.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

namespace oryn {

/// The pictures of the clip vision tools' effects, each on the clip's decoded
/// picture:
///
/// - "ai_relight": every enabled light of "lightSources" (its place as fractions
///   of the frame, intensity, radius, colour, colour temperature and kind) lights
///   the picture by a gain of `base + Σ intensity · reach · tint`, where `base` is
///   0.5 + 0.5 · "contrast" (the fill ratio) + "ambientStrength" (the ambient
///   level): at a light's place its reach is 1, so the lit region is brighter than
///   an unlit one by the light's intensity over `base`. A point or rim light reaches
///   as a Gaussian of σ = 0.25 + radius frame heights, an area light twice as far,
///   a directional light falls off linearly over 1 + radius frame heights. The tint
///   is the light's colour times its colour temperature, scaled to a luma of 1.
///   Records that hold only "lights" ("Key(0.80),Fill(0.50)") light from the first
///   light's default place, each light with its intensity.
/// - "ai_colorize": the picture's luma, contrast raised by "contrast", takes the
///   look's colours ("style": a shadow and a highlight colour per look, mixed by
///   the luma) at "saturation", over the picture's own colour; each hint of
///   "colorHints" then pulls the colour of its region toward the hint's colour by
///   its strength. Regions are found by brightness and place: "Sky" bright and
///   high, "Water" mid-bright and low, "Road/Pavement" along the bottom, "Foliage"
///   darker mid tones, "Skin" lighter mid tones near the middle; another name
///   colours the whole picture.
/// - "ai_portrait_blur": the settings of "configJSON" (else "blurRadius" and
///   "style"): a subject mask from the vision detectors (people, else the most
///   salient region, else an upright ellipse in the middle), found once per clip
///   on its frame at 40 % of its length (on the picture itself when drawn alone), feathered by
///   `edgeFeather`; outside it the picture is blurred by `blurRadius`, and where it
///   lies nearer than the focus plane (lower in the frame than `focusPlaneDepth` ±
///   half `focusRange`, counted from the bottom) by `frontBlurRadius` too. "Front
///   Blur Only" blurs only the nearer part, "Tilt-Shift (Miniature)" keeps the
///   focus band sharp whatever the subject. Sizes are in project pixels. The
///   settings' "bokehShape" spreads the out-of-focus points over that aperture
///   (`LensBlur`; a record without one blurs as a Gaussian), "bokehHighlights"
///   makes its brightest points bloom into bright shapes, "chromaticAberration"
///   fringes the blurred picture's colours toward the corners, and
///   "animateRefocus" pulls the focus from the background onto the subject over
///   "refocusDurationSeconds" from the clip's start (the subject as blurred at
///   first as the background is at the end).
/// - "portrait_blur": the assistant's request, drawn as the portrait style around
///   the same subject: "blurAmount" project pixels of blur, "blurType" "gaussian",
///   "bokeh" (a round aperture with its highlights) or "motion" (smeared along the
///   rows over twice the amount).
/// - "ai_object_removal": each box of "targetBoxes" (fractions of the frame, top
///   left origin) is filled from its surround by OpenCV's inpainting ("Optical
///   Flow (Fast)": Telea's method; "Patch-Based" and "AI Diffusion (Best)":
///   Navier–Stokes, the last looking further), and the fill fades into the picture
///   over half "featherRadius" project pixels around the box (at most 6 pixels). A record without boxes
///   has no region to fill and draws nothing.
namespace ClipVisionNodes {

EffectNode relight();
EffectNode colorize();
EffectNode portraitBlur();
EffectNode requestedPortraitBlur();
EffectNode objectRemoval();

/// A colour temperature in kelvin as a colour (the usual black-body fit; 6600 K white).
QColor temperatureColour(double kelvin);
/// The boxes of "targetBoxes" as stored (fractions of the frame); empty when none.
QList<QRectF> removalBoxes(const CodableValue& stored);
/// The text stored under `key`; empty when there is none.
QString storedText(const EffectValues& values, const QString& key);
/// 0 up to `edge0`, 1 from `edge1`, smooth (3t² − 2t³) between; either way round.
float ramp(float edge0, float edge1, float x);

} // namespace ClipVisionNodes

} // namespace oryn
