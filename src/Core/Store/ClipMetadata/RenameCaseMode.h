#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The case a batch rename gives the finished names; the raw value is the label.
enum class RenameCaseMode { unchanged, lower, upper, title };

template <>
struct EnumTraits<RenameCaseMode> {
    static constexpr std::array<EnumCase<RenameCaseMode>, 4> cases{{
        {RenameCaseMode::unchanged, "As Is"},
        {RenameCaseMode::lower, "lowercase"},
        {RenameCaseMode::upper, "UPPERCASE"},
        {RenameCaseMode::title, "Title Case"},
    }};
};

} // namespace oryn
