#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How a tracked target is marked over the picture, in the order the tracker
/// panel offers them; the raw values are also the texts it shows.
enum class TrackingOverlayMode { highlight, blur, mosaic, label, dot };

template <>
struct EnumTraits<TrackingOverlayMode> {
    using M = TrackingOverlayMode;
    static constexpr std::array<EnumCase<M>, 5> cases{{
        {M::highlight, "Highlight Box"},
        {M::blur, "Blur"},
        {M::mosaic, "Mosaic"},
        {M::label, "Label"},
        {M::dot, "Dot Marker"},
    }};
};

} // namespace oryn
