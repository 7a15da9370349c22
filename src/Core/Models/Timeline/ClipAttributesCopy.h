#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/AudioSettings.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/SpeedKeyframe.h"

#include <QList>

#include <optional>

namespace oryn {

/// The attribute clipboard: what "Copy Attributes" takes from a clip for the paste
/// actions to put on others: its effects, its audio settings as a whole, and its
/// retiming (speed, direction, speed ramp and retimer quality).
struct ClipAttributesCopy {
    QList<Effect> effects;
    AudioSettings audio;
    std::optional<double> speed;
    QList<SpeedKeyframe> speedKeyframes;
    std::optional<RetimerQuality> retimerQuality;
    std::optional<bool> reversed;
    /// The clip it was copied from, for the paste sheet's "From:" line.
    QString sourceClipID;
    QString sourceClipName;

    static ClipAttributesCopy of(const Clip& clip)
    {
        const ClipDetails& d = clip.details();
        return {d.effects, d.audio, d.speed, d.speedKeyframes, d.retimerQuality, d.reversed, clip.id, clip.name};
    }

    bool operator==(const ClipAttributesCopy&) const = default;
};

} // namespace oryn
