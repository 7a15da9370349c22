#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The groups of the export readiness checks; the raw value is also the word the
/// panel's filter chips and rows show.
enum class ReadinessCheckCategory { audio, video, media, metadata, captions, technical };

template <>
struct EnumTraits<ReadinessCheckCategory> {
    static constexpr std::array<EnumCase<ReadinessCheckCategory>, 6> cases{{
        {ReadinessCheckCategory::audio, "Audio"},
        {ReadinessCheckCategory::video, "Video"},
        {ReadinessCheckCategory::media, "Media"},
        {ReadinessCheckCategory::metadata, "Metadata"},
        {ReadinessCheckCategory::captions, "Captions"},
        {ReadinessCheckCategory::technical, "Technical"},
    }};
};

} // namespace oryn
