#pragma once

#include "Core/Models/Audio/AudioEffectNode.h"

#include <QList>
#include <QString>

namespace oryn {

/// The sound treatments of one clip, in the order they are heard. On the clip it
/// is stored as one "audio_effect_chain" effect (see AudioEffectChainCodec), so it
/// follows copy, paste and undo with the clip.
struct AudioEffectChain {
    QString id;
    QList<AudioEffectNode> nodes;

    bool operator==(const AudioEffectChain&) const = default;
};

} // namespace oryn
