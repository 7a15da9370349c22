#pragma once

#include "Core/Models/Audio/AudioEffectType.h"

#include <QMap>
#include <QString>

namespace oryn {

/// One entry of an effect chain: its kind, whether it is heard and its
/// parameters by key (see `defaultParameters` for each kind's keys).
struct AudioEffectNode {
    QString id;
    AudioEffectType type = AudioEffectType::compressor;
    bool enabled = true;
    QMap<QString, double> parameters;

    /// A new enabled entry with a fresh id and the kind's default parameters.
    static AudioEffectNode defaultNode(AudioEffectType type);

    bool operator==(const AudioEffectNode&) const = default;
};

} // namespace oryn
