#pragma once

class QImage;

namespace oryn {

/// Fills the marked pixels of a picture from the pixels around them, as an
/// unwanted object is taken out of a shot: OpenCV's `inpaint`, which carries the
/// surrounding colours inward from the hole's border, either along the image's
/// level lines (Navier–Stokes) or by the fast marching of Telea's method. Each
/// marked pixel looks `radius` pixels around it.
namespace PictureInpaint {

enum class Method {
    telea, ///< fast marching: quick, smooth fills
    navierStokes, ///< along the level lines: keeps edges that run into the hole
};

/// `picture` (any format; 32-bit RGB comes back) with every pixel where `mask`
/// (the picture's size, 8-bit grey or any format read as its grey) is not black
/// filled in. The picture unchanged when the mask is empty, of another size, or
/// the radius is not a positive finite number (it is capped at 50 pixels).
QImage fill(const QImage& picture, const QImage& mask, double radius, Method method);

} // namespace PictureInpaint

} // namespace oryn
