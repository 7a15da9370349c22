#pragma once

#include "Core/Models/Timeline/Clip.h"

#include <QString>

#include <optional>

namespace oryn {

/// The keyframe buttons' questions over a clip's motion keyframes: those of its
/// "transform" and "motion" effects, on or off. Keyframe frames count from the
/// clip's start, so the playhead is taken relative to it.
namespace VideoKeyframeQueries {

/// The parameters that have a keyframe button: "opacity", "position", "scale", "rotation".
bool isKeyframeParameter(const QString& parameter);
/// A keyframe of `parameter` sits exactly at the playhead.
bool keyframeExists(const std::optional<Clip>& clip, const QString& parameter, qint64 playheadFrame);
/// How many keyframes `parameter` has, wherever they are.
int keyframeCount(const std::optional<Clip>& clip, const QString& parameter);
/// The playhead lies on the clip, where a keyframe can be set.
bool playheadOnClip(const std::optional<Clip>& clip, qint64 playheadFrame);

} // namespace VideoKeyframeQueries

} // namespace oryn
