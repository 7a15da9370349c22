#pragma once

#include <QColor>
#include <QImage>
#include <QTransform>

#include <functional>

namespace oryn {

/// Pixel steps the transition kernels share. Every picture is in the working
/// format (see `WorkingFrame`); every function returns a new picture.
namespace TransitionPixels {

/// `picture` in the working format at `size` (scaled when it differs).
QImage working(const QImage& picture, QSize size);
/// An opaque frame of one colour.
QImage filled(QSize size, const QColor& colour);
/// `a` and `b` mixed per pixel by a weight of `b` (0…1) that `row` writes for each
/// pixel of row y into `weights` (one float per pixel).
QImage masked(const QImage& a, const QImage& b, const std::function<void(int y, float* weights)>& row);
/// `a` and `b` mixed by a mask picture (its alpha is the weight of `b`).
QImage maskedBy(const QImage& a, const QImage& b, const QImage& alphaMask);
/// `a` and `b` mixed by one weight; a weight of 0 or 1 returns the picture itself.
QImage mix(const QImage& a, const QImage& b, double weightOfB);
/// a·wa + b·wb per channel, clipped: the additive dissolve.
QImage sum(const QImage& a, double wa, const QImage& b, double wb);
/// `picture` drawn by `transform` over `base` (bilinear), at `opacity`.
QImage over(const QImage& base, const QImage& picture, const QTransform& transform, double opacity = 1.0);
/// A Gaussian-like blur (three box passes each way) of `radius` pixels.
QImage blur(const QImage& picture, double radius);
/// `blur(mix(a, b, weightOfB), radius)`, the same bytes, with the mix made row by
/// row as the blur reads it rather than as a picture of its own.
QImage blurredMix(const QImage& a, const QImage& b, double weightOfB, double radius);
/// A blur along x only, of `radius` pixels (motion along a pan).
QImage blurAlongX(const QImage& picture, double radius);
/// The mean of `picture` drawn by each of `transforms`: zoom and spin blurs.
QImage averaged(const QImage& picture, const QList<QTransform>& transforms);
/// Red moved by `red` pixels and blue by `blue` along x; green stays.
QImage channelsShifted(const QImage& picture, int red, int blue);
/// Rows of `bands` equal slices moved along x by `offsetOf(slice)` pixels.
QImage slicesShifted(const QImage& picture, int bands, const std::function<int(int slice)>& offsetOf);
/// Scaling by `s` and turning by `degrees` about the frame's centre.
QTransform aboutCentre(QSize size, double s, double degrees = 0);

} // namespace TransitionPixels

} // namespace oryn
