#pragma once

#include "Core/Models/Effects/Keyframe.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The value an effect's keyframes give a parameter at a clip frame: the one rule
/// the renderer, the inspector's diamonds and the motion of a clip share.
namespace KeyframeSampling {

/// The keyframed number `key` at `frame` (clip-local): between neighbours linear or
/// eased by the earlier keyframe's interpolation, a hold keyframe keeping its value
/// up to the next; the nearest keyframe's value before the first and after the
/// last. `member` reads that member of an object value (the "x" of a position pair)
/// instead of a plain number. None when no keyframe of `key` holds a finite number.
std::optional<double> valueAt(const QList<Keyframe>& keyframes, const QString& key, qint64 frame,
                              const QString& member = {});

} // namespace KeyframeSampling

} // namespace oryn
