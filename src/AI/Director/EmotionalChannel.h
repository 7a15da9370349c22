#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QMap>

#include <array>

namespace oryn {

/// One strand of a viewer's feeling, in the order the arc is analysed.
enum class EmotionalChannel { curiosity, excitement, satisfaction, tension, humor, empathy };

template <>
struct EnumTraits<EmotionalChannel> {
    static constexpr std::array<EnumCase<EmotionalChannel>, 6> cases{{
        {EmotionalChannel::curiosity, "curiosity"},
        {EmotionalChannel::excitement, "excitement"},
        {EmotionalChannel::satisfaction, "satisfaction"},
        {EmotionalChannel::tension, "tension"},
        {EmotionalChannel::humor, "humor"},
        {EmotionalChannel::empathy, "empathy"},
    }};
};

/// An intensity per channel.
using EmotionalChannelLevels = QMap<EmotionalChannel, double>;

/// An array that alternates the channel's name and its number, channel after channel.
Json toJson(const EmotionalChannelLevels& levels);
/// Reads such an array: an even number of entries, every name a known channel and
/// every number finite; a channel given twice keeps its last number.
JsonStatus fromJson(const Json& j, EmotionalChannelLevels& out);

} // namespace oryn
