#pragma once

#include "Core/Engine/Audio/DetachedTrack.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>

#include <optional>

namespace oryn {

/// The detached audio of a timeline and the edits on it, as pure functions (the
/// store runs each as one undoable step).
///
/// A detached audio clip is an audio clip with the same asset and start as a video
/// clip marked `audioDetached` (what the detach-audio edit makes):
///
///     before:  [video (audio detached)]        reattach(audio)
///              [audio of it           ]
///     after:   [video (with its sound)]        the audio clip's level and fades move
///                                              back to the picture
namespace DetachedAudioEdits {

QList<DetachedTrack> tracks(const Timeline& timeline);

/// Removes the audio clip and gives its picture its sound back; none when the id is
/// not a detached audio clip.
std::optional<Timeline> reattach(const Timeline& timeline, const QString& audioClipId);
std::optional<Timeline> setEnabled(const Timeline& timeline, const QString& audioClipId, bool enabled);
/// `volumeDB` is clamped to -96…+12 dB; a value that is not a number changes nothing.
std::optional<Timeline> setVolumeDB(const Timeline& timeline, const QString& audioClipId, double volumeDB);

} // namespace DetachedAudioEdits

} // namespace oryn
