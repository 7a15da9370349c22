#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// A colour flag on a media asset (`none`: not flagged).
enum class ClipFlag { none, red, orange, yellow, green, blue, purple };

template <>
struct EnumTraits<ClipFlag> {
    static constexpr std::array<EnumCase<ClipFlag>, 7> cases{{
        {ClipFlag::none, "none"},
        {ClipFlag::red, "Red"},
        {ClipFlag::orange, "Orange"},
        {ClipFlag::yellow, "Yellow"},
        {ClipFlag::green, "Green"},
        {ClipFlag::blue, "Blue"},
        {ClipFlag::purple, "Purple"},
    }};
};

} // namespace oryn
