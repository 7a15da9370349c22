#pragma once

#include <QString>

namespace oryn {

/// One colour of an extracted palette: the cluster centre (0…1 components), its
/// share of the sampled pixels and its plain name.
struct ColorSwatch {
    QString id;
    double r = 0;
    double g = 0;
    double b = 0;
    double weight = 0;
    QString name;

    /// "#RRGGBB", each component × 255 truncated toward zero.
    QString hex() const;
    bool operator==(const ColorSwatch&) const = default;
};

} // namespace oryn
