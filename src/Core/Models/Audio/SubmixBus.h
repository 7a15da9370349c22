#pragma once

#include "Core/Models/Audio/APSAudioRole.h"
#include "Core/Models/Audio/APSBusSend.h"
#include "Core/Models/Effects/Effect.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// A submix bus: gathers the clips of its roles, treats them with its chain, then
/// its fader (linear gain, 1 is unity) and pan, and feeds its output bus (the
/// master when absent) and its sends. `muted` and `soloed` are monitoring: heard
/// in playback, never written to a movie or a mixdown.
struct SubmixBus {
    QString id;
    QString name;
    QList<APSAudioRole> roles;
    /// Custom clip roles (by name, compared ignoring case) the bus gathers as well.
    QList<QString> customRoles;
    double volume = 1.0;
    double pan = 0.0;
    bool muted = false;
    bool soloed = false;
    std::optional<QString> outputBusID;
    QList<APSBusSend> sends;
    /// Inserts in order, as effects of the shared registry's vocabulary.
    QList<Effect> chain;
    /// The bus's true-peak limiter after its fader, at `limiterCeiling` dBTP.
    bool limiterEnabled = false;
    double limiterCeiling = -0.3;

    bool operator==(const SubmixBus&) const = default;
};

} // namespace oryn
