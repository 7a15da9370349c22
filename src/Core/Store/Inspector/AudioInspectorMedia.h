#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// The files behind the audio tab's measurements: the clip's own media and source
/// range, and the sound of the video it belongs with (its connected parent, else
/// the storyline clip under it) for the sync check.
struct AudioInspectorMedia {
    std::optional<QString> clipPath;
    double sourceStartSeconds = 0;
    double sourceEndSeconds = 0;
    std::optional<QString> pairedPath;
    /// Frames the audio clip must move so a sound at the same source time in both
    /// files lines up, before any measured offset: the difference of the two clips'
    /// (timeline start − source in).
    qint64 pairBaseFrames = 0;
    double frameRate = 30;
    /// The channels of the clip's file, as its probe read them (none when unknown).
    std::optional<qint64> sourceChannels;

    bool operator==(const AudioInspectorMedia&) const = default;
};

} // namespace oryn
