#pragma once

#include "Core/Engine/Audio/MixOutputLayout.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

/// What a mix is for, and the monitoring state it hears.
///
/// Monitoring (clip solo, role mute and solo, bus mute and solo, the master fader)
/// is heard in playback only: a movie, a mixdown or a stem never carries it.
struct TimelineAudioMixSettings {
    enum class Purpose { playback, render };

    Purpose purpose = Purpose::render;
    MixOutputLayout layout = MixOutputLayout::stereo;
    /// Role names as clips carry them, compared ignoring case.
    QSet<QString> mutedRoles;
    QSet<QString> soloedRoles;
    /// Only this bus reaches the output (a stem): the others and clips sent straight
    /// to the master are left out; the bus's own fader, pan and chain apply.
    std::optional<QString> onlyBusID;
    /// Only clips of these roles (lower case) sound: a stem by role.
    std::optional<QSet<QString>> onlyRoles;
    /// Only these clips (by id) sound, each on its own bus as in the full mix: a
    /// stem of the clips of one role.
    ///
    /// With either filter the clips left out still shape the ones that sound as
    /// they do in the full mix (a fade over their sound is equal-power, and the
    /// dialogue keys the duckers), so stems add up to the full mix.
    std::optional<QSet<QString>> onlyClips;
    /// Level and pan by role (lower case) at the clip stage: a mixdown's stem
    /// settings. Roles not listed are left as they are.
    struct RoleTrim {
        double gainDB = 0.0;
        double pan = 0.0;
        bool operator==(const RoleTrim&) const = default;
    };
    QHash<QString, RoleTrim> roleTrims;
    /// Gain at the master after everything else (a normalisation pass's result).
    double masterGainDB = 0.0;
    /// Whether the master's true-peak limiter (when the mixer turns it on) ends the
    /// mix. Off by default for now: normalisation stops at the ceiling's true peak
    /// instead, and what the mix renders stays what the landed parity checks expect.
    /// A master whose limiter the limiter panel set up (its stored settings) is
    /// limited whatever this says.
    bool masterLimiter = false;

    bool hearsMonitoring() const { return purpose == Purpose::playback; }
};

} // namespace oryn
