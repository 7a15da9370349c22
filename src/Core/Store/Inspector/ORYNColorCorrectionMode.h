#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Which control set the COLOR CORRECTION section shows. The raw value is the title.
enum class ORYNColorCorrectionMode { wheels, board };

template <>
struct EnumTraits<ORYNColorCorrectionMode> {
    static constexpr std::array<EnumCase<ORYNColorCorrectionMode>, 2> cases{{
        {ORYNColorCorrectionMode::wheels, "Wheels"},
        {ORYNColorCorrectionMode::board, "Board"},
    }};
};

} // namespace oryn
