#pragma once

#include <QImage>
#include <QList>

namespace oryn {

struct SecondaryColorCorrection;

/// How secondary corrections act on pixels. Pure; any thread.
///
/// The matte. A qualifier selects by one value of the pixel's straight (not
/// premultiplied) encoded colour: its HSV hue (0…1, red 0, taken the short way
/// round), Rec.709 luma, or HSV saturation; the skin mode is a hue band around
/// `kSkinHue`. With d the distance from `qualifierCenter`, the matte is 1 while
/// d ≤ width / 2, 0 once d ≥ width / 2 + softness, and falls smoothly (and
/// monotonically) between. Hue and skin mattes fade out towards grey, where hue
/// means nothing. A shape is an ellipse or a rectangle laid out as the correction
/// row draws it: `maskWidth` × `maskHeight` of the frame, rotated clockwise by
/// `maskRotation` degrees about its centre at (`maskCenterX`, `maskCenterY`); the
/// matte is 1 inside the drawn shape and falls to 0 over `maskFeather` of its half
/// size outside it. Shapes combine in list order: each enabled shape correction
/// combines its shape with the matte of the shape corrections before it ("Add":
/// the larger; "Subtract": the earlier less this shape; "Intersect": the smaller),
/// starting from nothing for "Add" and from the whole frame otherwise. `invertMask`
/// turns the finished matte over.
///
/// The change inside the matte, per channel on encoded values in 0…1: lift raises
/// the blacks (x + lift·(1 − x)), gamma bends the mids (x^(1 / (1 + gamma))), gain
/// scales (x·(1 + gain)); then saturation is scaled about Rec.709 luma by
/// (1 + saturation) and by the hue-versus-saturation curve's level at the pixel's
/// hue over 0.5. The result is mixed with the input by the matte; a pixel whose
/// matte is 0 is left bit for bit.
///
/// Numbers are worked out in single precision, four or eight pixels at a time; the
/// one-colour functions below go the same way, so they give what a picture's
/// pixel of that colour gets.
namespace SecondaryCorrectionKernel {

inline constexpr double kSkinHue = 0.07; ///< about 25°: the hue of most skin tones

/// The qualifier matte of a straight RGB colour (0…1 each).
double qualifierMatte(const SecondaryColorCorrection& correction, double r, double g, double b);
/// The shape of a shape-mode correction alone at (x, y), fractions of a frame of
/// `aspect` = width / height, before combining and inverting.
double shapeMatte(const SecondaryColorCorrection& correction, double x, double y, double aspect);
/// Whether the correction changes nothing inside its matte.
bool isIdentity(const SecondaryColorCorrection& correction);
/// A straight RGB colour (0…1 each) as changed inside a full matte.
void adjust(const SecondaryColorCorrection& correction, double& r, double& g, double& b);

/// Every enabled correction applied to `picture` in list order. Works on the 16-bit
/// working format (premultiplied RGBA64) and on 32-bit (A)RGB; transparent pixels
/// are left alone.
void apply(QImage& picture, const QList<SecondaryColorCorrection>& corrections);
/// The same on the rows `top` up to `bottom` alone, on the calling thread, for a
/// picture in the 16-bit working format (others are left as they are). A pixel's
/// result depends on its colour and place alone, so drawing a picture's rows in
/// bands gives the picture `apply` gives. The picture must not be shared (bands
/// draw it at once; none detaches it).
void applyToRows(QImage& picture, const QList<SecondaryColorCorrection>& corrections, int top, int bottom);

/// The finished matte of `corrections[index]` (shapes combined, invert applied) over
/// a picture, 0…255, for checks and overlays.
QImage matte(const QImage& picture, const QList<SecondaryColorCorrection>& corrections, qsizetype index);

} // namespace SecondaryCorrectionKernel

} // namespace oryn
