#pragma once

#include "Core/Store/Inspector/VideoGradeValues.h"

#include <QPointF>
#include <QSizeF>

namespace oryn {

/// The colour board's tabs, in order: "Color", "Saturation", "Exposure".
enum class ColorBoardTab { color, saturation, exposure };

/// The four pucks' offsets, each coordinate in -1…1 with (0, 0) the board's centre,
/// x to the right and y downwards.
struct ColorBoardPucks {
    QPointF global;
    QPointF shadows;
    QPointF midtones;
    QPointF highlights;

    bool operator==(const ColorBoardPucks&) const = default;
};

/// The fixed linear mapping from the colour board's pucks to grade values.
namespace ColorBoardMapping {

/// The offset of a touch at `touch` on a board of `board` size, limited to the board's
/// edges; the centre for a board without area or a touch that is not finite.
QPointF offsetAt(QPointF touch, QSizeF board);
/// Where a puck with `offset` is drawn on a board of `board` size.
QPointF puckCentre(QPointF offset, QSizeF board);
/// Writes every value the tab sets from the four pucks, changed or not, leaving the
/// others: Color sets hue, temperature and tint; Saturation the saturation; Exposure
/// exposure, shadows, brightness and highlights. Moving a puck up raises a value.
void apply(ColorBoardTab tab, const ColorBoardPucks& pucks, VideoGradeValues& values);

} // namespace ColorBoardMapping

} // namespace oryn
