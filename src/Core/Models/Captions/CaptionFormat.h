#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The caption file format a caption lane is exported as.
enum class CaptionFormat { srt, vtt, scc, itt, ceaTEA, ceaTEN };

template <>
struct EnumTraits<CaptionFormat> {
    static constexpr std::array<EnumCase<CaptionFormat>, 6> cases{{
        {CaptionFormat::srt, "SRT"},
        {CaptionFormat::vtt, "WebVTT"},
        {CaptionFormat::scc, "SCC"},
        {CaptionFormat::itt, "iTT"},
        {CaptionFormat::ceaTEA, "CEA-608"},
        {CaptionFormat::ceaTEN, "CEA-708"},
    }};
};

} // namespace oryn
