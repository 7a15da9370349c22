#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How a texture overlay is to be blended; the raw values are the labels.
enum class TextureBlendMode {
    overlay,
    multiply,
    screen,
    softLight,
    hardLight,
    colorBurn,
    colorDodge,
    difference,
    normal
};

template <>
struct EnumTraits<TextureBlendMode> {
    using M = TextureBlendMode;
    static constexpr std::array<EnumCase<M>, 9> cases{{
        {M::overlay, "Overlay"},
        {M::multiply, "Multiply"},
        {M::screen, "Screen"},
        {M::softLight, "Soft Light"},
        {M::hardLight, "Hard Light"},
        {M::colorBurn, "Color Burn"},
        {M::colorDodge, "Color Dodge"},
        {M::difference, "Difference"},
        {M::normal, "Normal"},
    }};
};

} // namespace oryn
