#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The tabs of the media-generation panel, in tab-bar order; the raw value is the
/// tab's label.
enum class MediaGenTab { music, voiceover, sfx, library };

template <>
struct EnumTraits<MediaGenTab> {
    using M = MediaGenTab;
    static constexpr std::array<EnumCase<M>, 4> cases{{
        {M::music, "Music"},
        {M::voiceover, "Voiceover"},
        {M::sfx, "Sound FX"},
        {M::library, "Library"},
    }};
};

} // namespace oryn
