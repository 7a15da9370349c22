#pragma once

#include "Core/Models/CodableValue.h"

#include <QMap>
#include <QString>

namespace oryn {

/// What applying an effects browser row does to the document: an effect the
/// picture or the sound engine draws, added to the selected clips with its
/// starting parameters; a clip's out transition; or a generator clip.
struct EffectBrowserAction {
    enum class Kind { videoEffect, audioEffect, transition, generator };

    Kind kind = Kind::videoEffect;
    /// The effect type, transition id or generator id the engine knows.
    QString type;
    QMap<QString, CodableValue> parameters;

    bool operator==(const EffectBrowserAction&) const = default;
};

} // namespace oryn
