#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// The video filter catalogue's categories; `all` is a selection, never an entry's.
enum class VideoFilterCategory { all, basics, blur, distort, stylize, keying, tile, generate };

template <>
struct EnumTraits<VideoFilterCategory> {
    using M = VideoFilterCategory;
    static constexpr std::array<EnumCase<M>, 8> cases{{
        {M::all, "all"},
        {M::basics, "basics"},
        {M::blur, "blur"},
        {M::distort, "distort"},
        {M::stylize, "stylize"},
        {M::keying, "keying"},
        {M::tile, "tile"},
        {M::generate, "generate"},
    }};
};

/// The label a category chip shows ("All", "Basics", …).
QString displayLabel(VideoFilterCategory category);

} // namespace oryn
