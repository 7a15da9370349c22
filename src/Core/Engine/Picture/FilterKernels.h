#pragma once

#include "Core/Engine/Picture/FilterPicture.h"

#include <QColor>
#include <QSize>

namespace oryn {

class SeededNoise;

/// The video filter kernels: pure functions from a picture and numbers to a new
/// picture, on 0…1 floats. Sizes and shifts are in pixels of the picture given;
/// angles in degrees; centres as fractions of the width and height (0.5 the
/// middle). Every kernel takes any number: non-finite values draw as the
/// neutral setting and sizes are limited to what the picture can hold, so no
/// input makes one hang or crash. The effect nodes (`FilterNodes`) read their
/// parameters and call these.
namespace FilterKernels {

// Colour.
void brightnessContrast(FilterPicture& p, double brightness, double contrast);
/// `hue` in degrees, `saturation` 1 unchanged, `lightness` −1…1 toward black or white.
void hueSaturation(FilterPicture& p, double hue, double saturation, double lightness);
void levels(FilterPicture& p, double inBlack, double inWhite, double gamma, double outBlack, double outWhite);
/// Darkens toward the corners: `radius` is where darkening starts (fraction of the
/// half diagonal), `softness` how far it takes to reach `amount`. Monotone.
void vignette(FilterPicture& p, double amount, double radius, double softness);
/// `levels` steps per channel: ⌊v·n⌋ of n steps, spread over 0…1.
void posterize(FilterPicture& p, double levels);
/// Luma (Rec. 709 weights) of one pixel.
inline float luma(const float* px)
{
    return 0.2126f * px[0] + 0.7152f * px[1] + 0.0722f * px[2];
}

// Blur and sharpen.
FilterPicture gaussianBlur(const FilterPicture& p, double sigma);
/// Mean over a (2r+1)² box, edges repeated.
FilterPicture boxBlur(const FilterPicture& p, int radius);
/// p + amount·(p − the picture blurred by the binomial kernel of 2r + 1 taps). A
/// radius between whole pixels (a picture drawn smaller than its project) blurs by
/// the Gaussian of the same spread (σ² = r / 2), so a radius under a pixel still
/// sharpens by as much as it does at full size.
FilterPicture unsharpMask(const FilterPicture& p, double radius, double amount);
/// Mean along a line of `length` pixels through each pixel at `angle`.
FilterPicture motionBlur(const FilterPicture& p, double length, double angle);
/// Weights falling off as e^(−d/radius) with the distance d along `angle`
/// (degrees, counter-clockwise), both ways, the picture mirrored at its edges.
FilterPicture directionalBlur(const FilterPicture& p, double radius, double angle);
/// Red and blue smeared to opposite sides along `angle`, over `radius` pixels.
FilterPicture prismBlur(const FilterPicture& p, double radius, double angle);
/// Mean along the line toward the centre, `amount` pixels at the corners.
FilterPicture zoomBlur(const FilterPicture& p, double centreX, double centreY, double amount);
/// What lies above `threshold` (luma 0…1) blurred by `radius` (sigma) and
/// screened over the picture, `intensity` its strength (1 full).
FilterPicture glow(const FilterPicture& p, double radius, double intensity, double threshold);
/// The same blurred highlights added to the picture.
FilterPicture bloom(const FilterPicture& p, double radius, double intensity, double threshold);

// Geometry (inverse mapping, bilinear).
/// Each pixel from x + h·(y − cy), y + v·(x − cx) (cx, cy half the width and
/// height); where that has no pixel beyond it to the right or below, clear.
FilterPicture shear(const FilterPicture& p, double horizontal, double vertical);
/// The red and blue channels moved by whole pixels (positive right and down),
/// edges repeated.
FilterPicture channelShift(const FilterPicture& p, int redX, int redY, int blueX, int blueY);
/// Radial distortion as lens correction tools write it: each pixel comes from the
/// centre + its offset × (1 + k1·r² + k2·r⁴), r² relative to a quarter of the
/// squared diagonal; bilinear, or the nearest pixel. Outside the picture, clear.
FilterPicture radialDistortion(const FilterPicture& p, double k1, double k2, bool nearest = false);
FilterPicture chromaticAberration(const FilterPicture& p, double amount);
FilterPicture bump(const FilterPicture& p, double centreX, double centreY, double radius, double scale);
FilterPicture fisheye(const FilterPicture& p, double amount, double zoom);
FilterPicture twirl(const FilterPicture& p, double centreX, double centreY, double radius, double angle);
FilterPicture ripple(const FilterPicture& p, double amplitude, double wavelength);
FilterPicture warp(const FilterPicture& p, double amount, double frequency);
FilterPicture kaleidoscope(const FilterPicture& p, double centreX, double centreY, double count, double angle);

// Stylize.
/// Cells of `size` pixels from the top-left, each the colour of its middle pixel.
FilterPicture pixelate(const FilterPicture& p, double size);
/// p + amount·relief, the relief the difference across the pixel toward `angle`
/// (45° is light from the top left, as the classic emboss matrix). `pixelScale`:
/// the picture's pixels per pixel of its project, so the relief is the difference
/// across one project pixel whatever size the picture is drawn at.
FilterPicture emboss(const FilterPicture& p, double amount, double angle, double pixelScale = 1);
/// A screen of dots `size` pixels apart; cells of a few pixels are drawn from
/// several samples per pixel, so a small picture shows the grey a larger one does.
FilterPicture halftone(const FilterPicture& p, double size, double angle);
/// Posterized with inked edges; `pixelScale` as for `emboss`.
FilterPicture comicBook(const FilterPicture& p, double edges, double levels, double pixelScale = 1);

// Generators.
/// Squares of `size` pixels from the top-left, white where ⌊x/s⌋+⌊y/s⌋ is even;
/// `sharpness` 1 hard edges, lower softer.
FilterPicture checker(QSize size, double squareSize, double sharpness);
/// Grey noise of standard deviation `amount` around mid grey, grains of `scale`
/// pixels; grains under a pixel are drawn as one pixel holds them on average (their
/// deviation × `scale`), as a larger picture brought down to this size shows them.
FilterPicture noise(QSize size, const SeededNoise& source, double amount, double scale);

} // namespace FilterKernels

} // namespace oryn
