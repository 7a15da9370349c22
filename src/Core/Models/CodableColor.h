#pragma once

#include "Platform/Foundation/Json.h"

#include <QColor>

class QColorSpace;

namespace oryn {

/// A colour stored as sRGB components from 0 to 1, alpha included. JSON: an object
/// with the four number keys "r", "g", "b", "a", all required.
struct CodableColor {
    double r = 1;
    double g = 1;
    double b = 1;
    double a = 1;

    /// From a user interface colour, through sRGB.
    static CodableColor of(const QColor& color);
    /// From a colour given in `space` (Display P3, say), converted to sRGB; an
    /// invalid space counts as sRGB.
    static CodableColor of(const QColor& color, const QColorSpace& space);
    /// The colour drawn: components clamped to 0…1 (a non-finite one counts as 0).
    QColor toQColor() const;

    bool operator==(const CodableColor&) const = default;
};

Json toJson(const CodableColor& color);
JsonStatus fromJson(const Json& j, CodableColor& out);

} // namespace oryn
