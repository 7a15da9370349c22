#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace oryn {

/// The LUT creator's file texts, from a lattice of n³ points (red fastest, three
/// numbers each, as `CustomLUTLattice::lattice` makes it). Lines are joined with a
/// line feed, with none after the last; numbers use a full stop whatever the
/// locale. A name's control characters (a line break, say) become spaces, so a
/// name can never add lines that a reader would take for data.
///
///     cube  "# Created by ORYN Custom LUT Creator", TITLE "<name>", LUT_3D_SIZE n,
///           "# Input range: 0.0 to 1.0", an empty line, then "%.6f %.6f %.6f" rows
///     3dl   "# Created by ORYN Custom LUT Creator — <name>", the input mesh line in
///           10-bit codes (0 64 … 960 1023 for 17 points), then rows of 12-bit
///           integers (truncated), blue fastest: Flame's layout, which other
///           tools (ffmpeg's lut3d among them) read as 12-bit whatever the values
///     mga   Pandora's text: "channel 3d", "in n³", "out 4095", "format lut",
///           "values red green blue", then "<index> r g b" rows of 12-bit
///           integers (rounded), blue fastest
///     csp   Cinespace text: CSPLUTV100, 3D, an empty metadata block, identity
///           shapers, "n n n" and the "%.6f" rows, red fastest
namespace LutTextWriter {

/// `name` with every control character replaced by a space.
QString safeName(const QString& name);

QByteArray cubeText(const QString& name, int size, const std::vector<double>& lattice);
QByteArray threeDLText(const QString& name, int size, const std::vector<double>& lattice);
QByteArray mgaText(const QString& name, int size, const std::vector<double>& lattice);
QByteArray cspText(const QString& name, int size, const std::vector<double>& lattice);

} // namespace LutTextWriter

} // namespace oryn
