#pragma once

#include <QString>
#include <QStringList>

#include <expected>
#include <vector>

namespace oryn {

/// Colour-space conversions for baking LUTs, through OpenColorIO's built-in
/// transforms. Each named space reaches CIE XYZ (D65) by its own encoding and
/// primaries: the display encodings ("Rec.709" BT.1886, "Rec.2020", "DCI-P3",
/// "sRGB"), scene-linear Rec.709 ("Linear"), and the camera logs ("LOG C" ARRI
/// LogC EI 800, "S-Log3" with S-Gamut3, "V-Log" with V-Gamut). Any thread.
namespace LutColourSpaces {

/// The spaces known, in the LUT creator's order.
const QStringList& names();

/// Converts interleaved RGB triples from `from` to `to` in place; converting a
/// space to itself changes nothing. An unknown name is an error (and nothing changes).
std::expected<void, QString> convert(std::vector<double>& rgb, const QString& from, const QString& to);

} // namespace LutColourSpaces

} // namespace oryn
