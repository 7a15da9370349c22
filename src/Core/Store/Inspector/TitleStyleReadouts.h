#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace oryn {

/// The fixed choices and the read-out texts of the title style editor. Pure.
namespace TitleStyleReadouts {

using Choice = std::pair<QString, QString>; ///< (label, id)

/// The twelve build animations, "None" first.
const QList<Choice>& buildAnimations();
/// "None", "Solid", "Blur BG".
const QList<Choice>& backgrounds();
/// "left", "center", "right".
const QList<QString>& alignments();

/// What the size field accepts: a number from 8 to 400.
bool acceptsFontSize(double size);

/// "75%": the integer part of value × 100; "—" when that is not finite or does
/// not fit in 64 bits.
QString opacityText(double value);
/// "315°": the integer part of the angle; "—" as above.
QString angleText(double degrees);
/// "%.0f" (halves to even).
QString wholeText(double value);
/// "%.0f pt".
QString pointsText(double value);
/// "%.1fs".
QString durationText(double seconds);
/// "%+.0f%%" for tracking, "%+.0f" for the line gap, "%+.0f pt" for the baseline.
QString trackingText(double value);
QString lineGapText(double value);
QString baselineText(double value);
/// "%.2f" (the mini slider's read-out).
QString fractionText(double value);

} // namespace TitleStyleReadouts

} // namespace oryn
