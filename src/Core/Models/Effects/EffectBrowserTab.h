#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The four tabs of the effects browser; the raw value is the tab's label.
enum class EffectBrowserTab { video, audio, transitions, generators };

template <>
struct EnumTraits<EffectBrowserTab> {
    static constexpr std::array<EnumCase<EffectBrowserTab>, 4> cases{{
        {EffectBrowserTab::video, "Video"},
        {EffectBrowserTab::audio, "Audio"},
        {EffectBrowserTab::transitions, "Transitions"},
        {EffectBrowserTab::generators, "Generators"},
    }};
};

} // namespace oryn
