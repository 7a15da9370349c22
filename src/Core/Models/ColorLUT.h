#pragma once

#include "Core/Models/AdvancedLUTFormat.h"

#include <QString>

#include <optional>

namespace oryn {

/// A reference to one look-up table: a built-in look named by a fixed "lut_" id,
/// or a file of the LUT library. Reads no file and touches no pixel.
struct ColorLUT {
    QString id;
    QString name;
    std::optional<QString> filePath;
    AdvancedLUTFormat format = AdvancedLUTFormat::cube;
    double intensity = 1.0;
    bool isBuiltIn = false;

    bool operator==(const ColorLUT&) const = default;
};

} // namespace oryn
