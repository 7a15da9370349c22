#pragma once

#include "Core/Models/CodableColor.h"

#include <QString>

namespace oryn {

/// The colour the user wants one named region of the picture to take, and how
/// strongly (0 to 1).
struct ColorHint {
    QString id;
    QString region;
    CodableColor hintColor;
    double strength = 0.7;

    bool operator==(const ColorHint&) const = default;
};

} // namespace oryn
