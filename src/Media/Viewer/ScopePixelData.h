#pragma once

#include <QImage>
#include <QList>
#include <QPointF>

namespace oryn {

/// Measurements of one picture for the colour scopes. Luma and chroma follow
/// BT.709 on the picture's 8-bit RGB values scaled to 0…1.
struct ScopePixelData {
    /// 256 luma bins, scaled so the fullest bin is 1.
    QList<double> histogram;
    /// One list per sampled column, left to right: the luma (0…1) of that column's
    /// sampled pixels, top to bottom.
    QList<QList<double>> waveformRows;
    /// (Cb, Cr) of sampled pixels: x right, y up, ±0.5 at the scope's edge.
    QList<QPointF> vectorscopePoints;
    /// 256 bins per channel, each scaled so its fullest bin is 1.
    QList<double> paradeR;
    QList<double> paradeG;
    QList<double> paradeB;

    bool operator==(const ScopePixelData&) const = default;

    /// Analyses `image` on a grid of at most `columns` × `rows` samples (histograms
    /// count every pixel). Pure and thread-safe: run it off the GUI thread.
    static ScopePixelData analyze(const QImage& image, int columns = 128, int rows = 64);
};

} // namespace oryn
