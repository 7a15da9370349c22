#pragma once

#include "AI/VoiceClone/VoiceSample.h"

#include <QList>

#include <optional>

namespace oryn {

/// What a voice capture found: the samples, in asset order, and the speaker's
/// median F0 over every voiced frame of them (none when no frame was voiced).
struct VoiceCaptureResult {
    QList<VoiceSample> samples;
    std::optional<double> medianF0;

    bool operator==(const VoiceCaptureResult&) const = default;
};

} // namespace oryn
