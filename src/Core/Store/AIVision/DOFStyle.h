#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The depth-of-field looks of the portrait blur tool; the raw value is also the
/// text shown and stored.
enum class DOFStyle { portrait, cinematic, tiltShift, frontBlur, fullSurround, custom };

template <>
struct EnumTraits<DOFStyle> {
    static constexpr std::array<EnumCase<DOFStyle>, 6> cases{{
        {DOFStyle::portrait, "Portrait (Shallow DOF)"},
        {DOFStyle::cinematic, "Cinematic (Anamorphic)"},
        {DOFStyle::tiltShift, "Tilt-Shift (Miniature)"},
        {DOFStyle::frontBlur, "Front Blur Only"},
        {DOFStyle::fullSurround, "Full Surround Blur"},
        {DOFStyle::custom, "Custom Mask"},
    }};
};

} // namespace oryn
