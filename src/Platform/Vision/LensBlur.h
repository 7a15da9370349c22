#pragma once

#include <QString>

class QImage;

namespace oryn {

/// A lens's out-of-focus picture: each point spread over the shape of the
/// aperture (its bokeh) rather than a Gaussian's soft spot, the brightest points
/// blooming into bright shapes as out-of-focus lights do, and the colour fringes a
/// lens leaves toward the corners.
namespace LensBlur {

enum class Aperture { circle, hexagon, star, heart };

/// The aperture a bokeh shape's name stands for ("Circle", "Hexagon", "Star",
/// "Heart"); any other name (a custom shape without a drawing of its own) is the
/// circle.
Aperture apertureNamed(const QString& name);

/// `picture` (any format; 32-bit RGB comes back) averaged over the aperture's
/// shape of `radius` pixels (a disc's radius; the other shapes as wide). A radius
/// above 12 pixels is worked at a smaller scale (the shape kept). With
/// `highlights`, the points brighter than 80 % of full scale are spread brighter
/// than the rest (up to 4 times, rising with their brightness) before the average,
/// so an out-of-focus light stands out as a bright shape. Below half a pixel the
/// picture as it is.
QImage blurred(const QImage& picture, double radius, Aperture aperture, bool highlights);

/// The red channel scaled outward from the centre and the blue inward, each by
/// `pixels` at the corners (lateral chromatic aberration). The picture as it is
/// for less than a tenth of a pixel.
QImage fringed(const QImage& picture, double pixels);

/// The picture smeared along its rows over `length` pixels (a horizontal motion blur).
QImage smeared(const QImage& picture, double length);

} // namespace LensBlur

} // namespace oryn
