#pragma once

#include <QImage>
#include <QSize>

namespace oryn {

/// The generated textures and patterns. Each is a pure function of its size and
/// frame (and the frame rate, where it moves in seconds), so two renders of one
/// frame are the same picture, and the viewer and the export draw alike. Working
/// format, opaque.
namespace GeneratorTextures {

/// Grey grain, new every frame, one grain per project pixel (`pixelScale`: the
/// picture's pixels per project pixel).
QImage noise(QSize size, qint64 frame, double pixelScale = 1);
/// Bright, moving lines of light as at the bottom of a pool.
QImage caustics(QSize size, qint64 frame, double frameRate);
/// Cells around drifting points (Worley noise).
QImage cellular(QSize size, qint64 frame, double frameRate);
/// Clouds: fractal value noise, drifting slowly.
QImage clouds(QSize size, qint64 frame, double frameRate);
/// A few flat shapes turning slowly.
QImage shapes(QSize size, qint64 frame, double frameRate);
/// A grid of lines `cells` across on a dark ground.
QImage grid(QSize size, int cells);
/// HD colour bars in the layout of SMPTE RP 219 as ffmpeg's smptehdbars draws
/// them: the 75 % bars, the −I and +Q rows with the 100 % white bar and the ramp,
/// and the PLUGE row, from their BT.709 limited-range code values.
QImage hdBars(QSize size);

} // namespace GeneratorTextures

} // namespace oryn
