#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kind of a clip.
enum class NLEClipType { video, audio, title, adjustment, gap, compound, multicam, generated, generator };

template <>
struct EnumTraits<NLEClipType> {
    static constexpr std::array<EnumCase<NLEClipType>, 9> cases{{
        {NLEClipType::video, "video"},
        {NLEClipType::audio, "audio"},
        {NLEClipType::title, "title"},
        {NLEClipType::adjustment, "adjustment"},
        {NLEClipType::gap, "gap"},
        {NLEClipType::compound, "compound"},
        {NLEClipType::multicam, "multicam"},
        {NLEClipType::generated, "generated"},
        {NLEClipType::generator, "generator"},
    }};
};

} // namespace oryn
