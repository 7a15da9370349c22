#pragma once

#include "Core/Models/Timeline/VolumeKeyframe.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// A clip's sound: level, pan, fades, role, mute/solo, channel configuration,
/// volume automation and polarity. Values are not clamped and keyframes keep
/// their stored order. A default-constructed value equals `neutral()`.
struct AudioSettings {
    double volume = 1.0;
    double pan = 0.0;
    qint64 fadeInFrames = 0;
    qint64 fadeOutFrames = 0;
    QString role = QStringLiteral("dialogue");
    bool muted = false;
    bool solo = false;
    std::optional<QString> channelConfig;
    QList<VolumeKeyframe> volumeKeyframes;
    /// None, false and true are three distinct values.
    std::optional<bool> phaseInverted;

    /// Unity gain, centred, no fades, role "dialogue", nothing else set. The clip
    /// reader substitutes it for unreadable audio.
    static const AudioSettings& neutral();
    /// The same values as `neutral()`, kept as a constant of its own.
    static const AudioSettings& defaultSettings();

    bool operator==(const AudioSettings&) const = default;
};

size_t qHash(const AudioSettings& settings, size_t seed = 0);

Json toJson(const AudioSettings& settings);
/// Strict: every non-optional key (including "volumeKeyframes") is required.
JsonStatus fromJson(const Json& j, AudioSettings& out);

} // namespace oryn
