#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// A clip's basic grade, as colour grade presets store it.
struct GradeParams {
    double exposure = 0;
    double contrast = 0;
    double brightness = 0;
    double highlights = 0;
    double shadows = 0;
    double saturation = 0;
    double temperature = 0;
    double tint = 0;
    QString sceneName;

    bool operator==(const GradeParams&) const = default;
};

size_t qHash(const GradeParams& grade, size_t seed = 0);

/// Keys equal to the field names, in declaration order.
Json toJson(const GradeParams& grade);
/// All nine keys are required.
JsonStatus fromJson(const Json& j, GradeParams& out);

} // namespace oryn
