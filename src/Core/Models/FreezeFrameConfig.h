#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <optional>

namespace oryn {

/// The freeze-frame tool's choices.
struct FreezeFrameConfig {
    /// Which frame of the clip is held.
    enum class FrameSource { atPlayhead, clipStart, clipEnd, aiBestFrame };
    /// Where the held frame goes.
    enum class InsertPosition { before, after, atPlayhead, replaceRange };

    double durationSeconds = 2.0;
    FrameSource source = FrameSource::clipEnd;
    InsertPosition insertPosition = InsertPosition::after;
    double dissolveInSeconds = 0;
    double dissolveOutSeconds = 0;
    bool zoomEnabled = false;
    /// The best frame the analysis found, in frames from the clip's start.
    std::optional<qint64> detectedBestFrame;

    bool operator==(const FreezeFrameConfig&) const = default;
};

template <>
struct EnumTraits<FreezeFrameConfig::FrameSource> {
    using S = FreezeFrameConfig::FrameSource;
    static constexpr std::array<EnumCase<S>, 4> cases{{
        {S::atPlayhead, "Playhead"},
        {S::clipStart, "Clip Start"},
        {S::clipEnd, "Clip End"},
        {S::aiBestFrame, "AI Best Frame"},
    }};
};

template <>
struct EnumTraits<FreezeFrameConfig::InsertPosition> {
    using P = FreezeFrameConfig::InsertPosition;
    static constexpr std::array<EnumCase<P>, 4> cases{{
        {P::before, "Before Clip"},
        {P::after, "After Clip"},
        {P::atPlayhead, "At Playhead"},
        {P::replaceRange, "Replace Range"},
    }};
};

} // namespace oryn
