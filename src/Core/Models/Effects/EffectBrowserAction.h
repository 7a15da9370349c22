#pragma once

#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectType.h"

#include <QMap>
#include <QString>

namespace oryn {

/// What applying an effects browser row does: an effect the picture or the sound
/// engine draws, added to the selected clips with its starting parameters; a
/// clip's out transition; a generator clip; or, for a row whose effect is made in
/// a panel of its own, that panel opened with a sentence saying what it does.
struct EffectBrowserAction {
    enum class Kind { videoEffect, audioEffect, transition, generator, panel };

    Kind kind = Kind::videoEffect;
    /// The effect a video or audio row adds.
    EffectType effectType;
    /// The transition id or generator id the engine knows; for a panel row, the
    /// panel's flag.
    QString type;
    QMap<QString, CodableValue> parameters;
    /// A panel row's sentence for the status line and the tile's tooltip.
    QString note;

    bool operator==(const EffectBrowserAction&) const = default;
};

} // namespace oryn
