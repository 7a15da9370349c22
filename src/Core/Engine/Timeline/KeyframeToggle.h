#pragma once

#include "Core/Models/CodableValue.h"

#include <QString>

namespace oryn {

struct Clip;

/// Keying a clip's motion parameter at a frame, the one rule the inspector's
/// diamonds and the keyframe panels share. Keyframes live on the clip's first
/// "transform" effect, at clip-local frames.
namespace KeyframeToggle {

/// The undo step's name: "Toggle Keyframe: " followed by the parameter as given.
QString undoName(const QString& parameter);

/// The value the parameter shows at the clip-local frame: its keyframes on the
/// first "transform" effect interpolated there (linear, eased or held), else the
/// clip transform's field of that name, else the effect's own parameter, else 0.
double valueAt(const Clip& clip, const QString& parameter, qint64 localFrame);

/// What a new keyframe stores: the value shown at the frame; for "position" the
/// pair {x, y} of the horizontal and vertical positions shown there.
CodableValue storedValue(const Clip& clip, const QString& parameter, qint64 localFrame);

/// Removes the parameter's keyframe at the clip-local frame when there is one,
/// else adds one holding storedValue() (linear). The "transform" effect is made
/// when the clip has none.
void toggle(Clip& clip, const QString& parameter, qint64 localFrame);

} // namespace KeyframeToggle

} // namespace oryn
