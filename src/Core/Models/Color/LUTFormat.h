#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// The file format a created LUT is written in; the raw values are the labels.
enum class LUTFormat { cube, lut3dl, mga, csp };

template <>
struct EnumTraits<LUTFormat> {
    static constexpr std::array<EnumCase<LUTFormat>, 4> cases{{
        {LUTFormat::cube, ".cube (Adobe/NLE)"},
        {LUTFormat::lut3dl, ".3dl (Autodesk)"},
        {LUTFormat::mga, ".mga (Quantel)"},
        {LUTFormat::csp, ".csp (Cinespace)"},
    }};
};

/// "cube", "3dl", "mga" or "csp".
QString extensionOf(LUTFormat format);

} // namespace oryn
