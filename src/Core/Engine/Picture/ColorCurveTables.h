#pragma once

#include "Core/Models/CodableValue.h"

#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace oryn {

/// A grade's tone curves made ready to draw: each curve sampled once with the
/// curves editor's Catmull-Rom blend into a table of `kSize` levels (0…1 in and
/// out), read back with linear interpolation.
///
///     picture → R, G and B curves (each channel alone)
///             → luma curve on the Rec. 709 luma, the difference added to all
///               three channels, so chroma is kept
///
/// A curve that is absent, has fewer than two points, or whose points all lie on
/// the diagonal draws nothing (the editor shows its neutral pair (0, 0), (1, 1) as
/// a gentle S, but it means "no change"), so a neutral set leaves every pixel
/// untouched. Stored points are read tolerantly: they are sorted by x, points that
/// are not two finite numbers are dropped, coordinates are kept inside 0…1, and
/// of more than `kMostPoints` points an even selection is used; each such repair
/// is logged once.
struct ColorCurveTables {
    static constexpr int kSize = 1024;
    static constexpr int kMostPoints = 256;

    /// R, G, B, then luma; an empty table is neutral.
    std::array<std::vector<float>, 4> tables;

    bool isIdentity() const;

    /// From a grade's "curves" object: {"Luma": [{"x", "y"}…], "R": …, "G": …, "B": …}.
    static ColorCurveTables fromObject(const CodableValue& curves);
    /// From the "color_curves" effect's "curve_Luma", "curve_R", "curve_G" and "curve_B" lists.
    static ColorCurveTables fromChannels(const QMap<QString, CodableValue>& values);
    /// Which curves change nothing: tone curves on the diagonal, hue/sat curves
    /// flat within 0.005 of 0.5 (the editors' own neutral tests).
    enum class Neutral { diagonal, half };
    /// One curve's table from stored points (`what` names it in a log line); empty when neutral.
    static std::vector<float> tableOf(const CodableValue& points, const QString& what,
                                      Neutral neutral = Neutral::diagonal);

    /// The table at `t` (0…1), linearly interpolated; `t` itself for an empty table.
    static float lookup(const std::vector<float>& table, float t);

    /// Draws the curves on a 32-bit picture in place (others are converted to 32-bit first).
    void apply(QImage& picture) const;
};

} // namespace oryn
