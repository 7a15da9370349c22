#pragma once

#include "Core/Models/Timeline/Clip.h"

#include <QString>

namespace oryn {

/// The field values of every clip a panel result creates, before the panel's own
/// fields: a fresh upper-case UUID, not selected, disabled or locked, no parent or
/// connection frame, no effects, the identity transform, neutral sound, no
/// relationship, no speed keyframes, every optional attribute absent, and the
/// source range 0 to the duration.
struct PanelClipDefaults {
    static Clip make(NLEClipType type, const QString& name, qint64 start, qint64 durationFrames, qint64 layerIndex = 0);
};

} // namespace oryn
