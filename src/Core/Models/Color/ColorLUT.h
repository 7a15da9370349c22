#pragma once

#include "Platform/Foundation/RecordField.h"

#include "Core/Models/Color/AdvancedLUTFormat.h"

#include <QList>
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

    /// The twelve built-in references, "lut_none" (None) first; each a built-in
    /// cube of intensity 1 without a file path (the picture engine finds its look).
    static const QList<ColorLUT>& builtIns();

    bool operator==(const ColorLUT&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ColorLUT::id),
                          field("name", &ColorLUT::name),
                          field("filePath", &ColorLUT::filePath),
                          field("format", &ColorLUT::format),
                          field("intensity", &ColorLUT::intensity),
                          field("isBuiltIn", &ColorLUT::isBuiltIn)};
    }
};

} // namespace oryn
