#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The flare types of the lens flare panel; the raw values are the tiles' names.
enum class LensFlareType { none, sun, anamorphic, bokeh, streak, vintage, custom };

template <>
struct EnumTraits<LensFlareType> {
    using M = LensFlareType;
    static constexpr std::array<EnumCase<M>, 7> cases{{
        {M::none, "None"},
        {M::sun, "Sun"},
        {M::anamorphic, "Anamorphic"},
        {M::bokeh, "Bokeh"},
        {M::streak, "Streak"},
        {M::vintage, "Vintage"},
        {M::custom, "Custom"},
    }};
};

} // namespace oryn
