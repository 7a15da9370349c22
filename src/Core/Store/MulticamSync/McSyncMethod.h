#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The multicam sync panel's method choice; the raw value is the segment's title.
/// Every method measures by sound for now: the choice is recorded only.
enum class McSyncMethod { waveform, timecode, firstFrame, manual };

template <>
struct EnumTraits<McSyncMethod> {
    static constexpr std::array<EnumCase<McSyncMethod>, 4> cases{{
        {McSyncMethod::waveform, "Waveform"},
        {McSyncMethod::timecode, "Timecode"},
        {McSyncMethod::firstFrame, "First Frame"},
        {McSyncMethod::manual, "Manual"},
    }};
};

} // namespace oryn
