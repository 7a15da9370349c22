#pragma once

#include "Core/Models/Timeline/AudioSettings.h"

#include <QString>

#include <functional>
#include <optional>

namespace oryn {

struct CompressorSettings;

/// Where the audio tab's edits go. An empty member drops the edit; a menu or button
/// whose member is empty is shown disabled.
struct AudioInspectorCallbacks {
    /// The clip's whole audio settings (level, pan, mute, solo, polarity, channels).
    std::function<void(const AudioSettings& audio)> onAudioChange;
    /// Noise removal and hum removal (0…100) and loudness normalisation.
    std::function<void(double noise, double hum, bool loudness)> onAudioEnhanceChange;
    /// The five equaliser gains in dB: low, low-mid, mid, high-mid, high.
    std::function<void(double low, double lowMid, double mid, double highMid, double high)> onAudioEQChange;
    /// The clip's dynamics stage (compressor, limiter and gate) as one record.
    std::function<void(const CompressorSettings& dynamics)> onDynamicsChange;
    /// A command text for the editor's command handler ("duck music", "sync audio offset N").
    std::function<void(const QString& command)> onAICommand;
    /// The clip's role (none: unassigned) and subrole (none: no subrole).
    std::function<void(const std::optional<QString>& role)> onRoleChange;
    std::function<void(const std::optional<QString>& subrole)> onSubroleChange;
};

} // namespace oryn
