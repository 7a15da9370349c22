#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How the timeline draws its clips. The View menu hands one case to the editor.
enum class ORYNClipAppearancePreset {
    full,
    nameAndWave,
    waveformOnly,
    nameOnly,
    filmstrip,
};

template <>
struct EnumTraits<ORYNClipAppearancePreset> {
    static constexpr std::array<EnumCase<ORYNClipAppearancePreset>, 5> cases{{
        {ORYNClipAppearancePreset::full, "All"},
        {ORYNClipAppearancePreset::nameAndWave, "Name + Waveform"},
        {ORYNClipAppearancePreset::waveformOnly, "Waveform Only"},
        {ORYNClipAppearancePreset::nameOnly, "Name Only"},
        {ORYNClipAppearancePreset::filmstrip, "Filmstrip Only"},
    }};
};

} // namespace oryn
