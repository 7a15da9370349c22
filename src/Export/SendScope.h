#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// What a send to another application covers, as the panel offers it.
enum class SendScope { timeline, selection, selectedClip, audioOnly };

template <>
struct EnumTraits<SendScope> {
    static constexpr std::array<EnumCase<SendScope>, 4> cases{{
        {SendScope::timeline, "Entire Timeline"},
        {SendScope::selection, "Selected Range"},
        {SendScope::selectedClip, "Selected Clip"},
        {SendScope::audioOnly, "Audio Only"},
    }};
};

} // namespace oryn
