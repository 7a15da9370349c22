#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// How the synchronize clips tool is asked to line clips up. The raw value is the
/// text shown, quoted in the status line and logged.
enum class ClipSyncMethod { timecode, audioWaveform, firstMarker, clap, manual };

template <>
struct EnumTraits<ClipSyncMethod> {
    static constexpr std::array<EnumCase<ClipSyncMethod>, 5> cases{{
        {ClipSyncMethod::timecode, "Timecode"},
        {ClipSyncMethod::audioWaveform, "Audio Waveform"},
        {ClipSyncMethod::firstMarker, "First Marker"},
        {ClipSyncMethod::clap, "Clapper Board"},
        {ClipSyncMethod::manual, "Manual"},
    }};
};

namespace ClipSyncMethods {
/// The symbol of the method's chip.
QString symbol(ClipSyncMethod method);
} // namespace ClipSyncMethods

} // namespace oryn
