#pragma once

#include "Core/Models/Color/ColorSwatch.h"
#include "Core/Models/Color/PaletteSampleMode.h"

#include <QList>
#include <QSize>
#include <QString>

#include <atomic>
#include <expected>

namespace oryn {

/// Dominant colours of a clip: thumbnails at the sample mode's times, every pixel a
/// point in RGB, fixed-iteration k-means, clusters by size. A cluster that ends
/// with no pixel is dropped, so a uniform frame gives one swatch, not one colour
/// and a row of empty blacks.
namespace PaletteExtraction {

inline constexpr QSize kPictureSize{80, 45};
inline constexpr int kIterations = 15;

struct Point {
    double r = 0, g = 0, b = 0;
    qint64 count = 1;
};

/// Seconds (from the range's start) sampled in a range of `duration` seconds.
QList<double> sampleTimes(PaletteSampleMode mode, double duration);
/// The k-means centres (at most min(k, n)), each with the pixels it took last.
QList<Point> kMeans(const QList<Point>& points, int k, int iterations = kIterations);
/// The plain name of a colour.
QString nameOf(double r, double g, double b);
/// The palette of sampled points: non-empty clusters, largest first (stable).
QList<ColorSwatch> palette(const QList<Point>& points, int k);

QString exportHex(const QList<ColorSwatch>& palette);
QString exportCSS(const QList<ColorSwatch>& palette);
QString exportASE(const QList<ColorSwatch>& palette);

/// The pixels of the file's frames at the mode's times within [start, start +
/// duration); fails with the unreadable message when none could be taken.
std::expected<QList<Point>, QString> samplePixels(const QString& path, double startSeconds, double durationSeconds,
                                                  PaletteSampleMode mode, const std::atomic<bool>* cancel);

} // namespace PaletteExtraction

} // namespace oryn
