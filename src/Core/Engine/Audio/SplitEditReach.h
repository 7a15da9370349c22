#pragma once

#include <QString>

namespace oryn {

struct Clip;

/// How far a split edit can reach into a clip's media, by the rule the timeline
/// mix plays it with: a J-cut's sound starts `frames` before the clip's picture,
/// read from the media before its in point, so it needs that many frames of media
/// there; a split edit is never longer than the clip. The mix plays what it can
/// and no more, so an edit that asks for more would be recorded and not heard.
namespace SplitEditReach {

/// Frames of media before the clip's first frame that a J-cut can play.
qint64 leadAvailable(const Clip& clip);

/// Why a J-cut of `frames` on `clip` would not be heard as asked, for the
/// status; empty when it is heard in full.
QString whyJCutNotHeard(const Clip& clip, qint64 frames);

} // namespace SplitEditReach

} // namespace oryn
