#pragma once

#include <QColor>
#include <QString>

namespace oryn {

/// The "#RRGGBB" colour texts that titles and the viewer store.
namespace HexColor {

/// Spaces and line breaks around the text and every "#" are dropped; three digits
/// stand for six (F0A is FF00AA). Six hexadecimal digits give the opaque sRGB
/// colour; anything else gives white.
QColor colorFromHex(const QString& text);
/// "#" and two upper-case hexadecimal digits for red, green and blue, each
/// component × 255 rounded half away from zero and held to 0…255; opacity is not
/// written.
QString hexFromColor(const QColor& colour);

} // namespace HexColor

} // namespace oryn
