#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Integrated loudness targets of the master. The raw values are also the labels
/// (the dash is an en dash).
enum class APSLoudnessTarget { broadcast, streaming, youtube, podcast, cinema, custom };

template <>
struct EnumTraits<APSLoudnessTarget> {
    static constexpr std::array<EnumCase<APSLoudnessTarget>, 6> cases{{
        {APSLoudnessTarget::broadcast,
         "Broadcast \xE2\x80\x93"
         "23 LUFS"},
        {APSLoudnessTarget::streaming,
         "Streaming \xE2\x80\x93"
         "14 LUFS"},
        {APSLoudnessTarget::youtube,
         "YouTube \xE2\x80\x93"
         "13 LUFS"},
        {APSLoudnessTarget::podcast,
         "Podcast \xE2\x80\x93"
         "16 LUFS"},
        {APSLoudnessTarget::cinema,
         "Cinema \xE2\x80\x93"
         "27 LKFS"},
        {APSLoudnessTarget::custom, "Custom"},
    }};
};

double targetLUFS(APSLoudnessTarget target);

} // namespace oryn
