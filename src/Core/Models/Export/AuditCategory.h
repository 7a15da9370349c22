#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The area a video audit finding belongs to; the raw values are the names shown
/// on the panel's filter chips, in this order. `all` is the filter that lets every
/// category through; no finding is ever `color`.
enum class AuditCategory { all, color, audio, media, delivery, pacing };

template <>
struct EnumTraits<AuditCategory> {
    using A = AuditCategory;
    static constexpr std::array<EnumCase<A>, 6> cases{{
        {A::all, "All"},
        {A::color, "Color"},
        {A::audio, "Audio"},
        {A::media, "Media"},
        {A::delivery, "Delivery"},
        {A::pacing, "Pacing"},
    }};
};

} // namespace oryn
