#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QtGlobal>

#include <array>

namespace oryn {

/// The frame size of a hand-off document. The raw values use the multiplication
/// sign (U+00D7), never the letter x.
enum class HandoffResolution { hd1080p, hd720p, uhd4k, vertical, square };

template <>
struct EnumTraits<HandoffResolution> {
    static constexpr std::array<EnumCase<HandoffResolution>, 5> cases{{
        {HandoffResolution::hd1080p,
         "1920\xC3\x97"
         "1080"},
        {HandoffResolution::hd720p,
         "1280\xC3\x97"
         "720"},
        {HandoffResolution::uhd4k,
         "3840\xC3\x97"
         "2160"},
        {HandoffResolution::vertical,
         "1080\xC3\x97"
         "1920"},
        {HandoffResolution::square,
         "1080\xC3\x97"
         "1080"},
    }};
};

/// Frame width in pixels.
constexpr qint64 handoffWidth(HandoffResolution resolution)
{
    switch (resolution) {
    case HandoffResolution::hd1080p: return 1920;
    case HandoffResolution::hd720p: return 1280;
    case HandoffResolution::uhd4k: return 3840;
    case HandoffResolution::vertical: return 1080;
    case HandoffResolution::square: return 1080;
    }
    return 1920;
}

/// Frame height in pixels.
constexpr qint64 handoffHeight(HandoffResolution resolution)
{
    switch (resolution) {
    case HandoffResolution::hd1080p: return 1080;
    case HandoffResolution::hd720p: return 720;
    case HandoffResolution::uhd4k: return 2160;
    case HandoffResolution::vertical: return 1920;
    case HandoffResolution::square: return 1080;
    }
    return 1080;
}

} // namespace oryn
