#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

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
    bool addZoomEffect = false;
    /// The scale the held picture zooms to when the zoom is on.
    double zoomAmount = 1.05;
    /// The best frame the last detection found, in seconds from the clip's in
    /// point, and its score (0…1).
    std::optional<double> detectedBestFrameSeconds;
    std::optional<double> detectedBestFrameScore;

    bool operator==(const FreezeFrameConfig&) const = default;

    /// The fields by name, the choices by their labels; the detected frame only
    /// when there is one.
    Json toJson() const;
    /// Strict: every choice present and of its kind (the detected frame may be
    /// absent), every number finite, else none.
    static std::optional<FreezeFrameConfig> fromJson(const Json& json);
};

template <>
struct EnumTraits<FreezeFrameConfig::FrameSource> {
    using S = FreezeFrameConfig::FrameSource;
    static constexpr std::array<EnumCase<S>, 4> cases{{
        {S::atPlayhead, "At Playhead"},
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
        {P::replaceRange, "Replace Selection"},
    }};
};

} // namespace oryn
