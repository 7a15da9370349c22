#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// A LUT file's format; the raw value keeps its leading dot and its case.
enum class AdvancedLUTFormat { cube, threeD };

template <>
struct EnumTraits<AdvancedLUTFormat> {
    static constexpr std::array<EnumCase<AdvancedLUTFormat>, 2> cases{{
        {AdvancedLUTFormat::cube, ".cube"},
        {AdvancedLUTFormat::threeD, ".3dl"},
    }};
};

} // namespace oryn
