#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The texture overlay catalogue's categories; the raw values are their labels.
enum class TextureCategory { film, paper, grunge, light, dust, bokeh, smoke, custom };

template <>
struct EnumTraits<TextureCategory> {
    using M = TextureCategory;
    static constexpr std::array<EnumCase<M>, 8> cases{{
        {M::film, "Film"},
        {M::paper, "Paper"},
        {M::grunge, "Grunge"},
        {M::light, "Light Leaks"},
        {M::dust, "Dust & Scratches"},
        {M::bokeh, "Bokeh"},
        {M::smoke, "Smoke"},
        {M::custom, "Custom"},
    }};
};

} // namespace oryn
