#pragma once

#include "Core/Models/Effects/WatermarkSettings.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

namespace oryn {

/// What the watermark panel's mock-up shows for a settings value: the lines of
/// the text block, the colour of a colour name and the 36 centres of the diagonal
/// tiling. The mock-up is drawn in the panel only.
namespace WatermarkPreview {

inline constexpr const char* kSampleTimecode = "00:01:23:14";
inline constexpr const char* kSampleDate = "2026-05-25";
/// The mock-up draws text at this share of the settings' size.
inline constexpr double kTextScale = 0.4;

QStringList lines(const WatermarkSettings& settings, const QString& timecode = QString::fromLatin1(kSampleTimecode));
/// "black", "red" and "yellow" by exact name; any other name is white.
QColor colourNamed(const QString& name);
/// The centres of a 6 × 6 grid of equal cells over `size`, row by row.
QList<QPointF> tileCentres(QSizeF size);

} // namespace WatermarkPreview

} // namespace oryn
