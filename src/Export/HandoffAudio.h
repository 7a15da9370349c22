#pragma once

#include "Export/HandoffAudioClip.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>

namespace oryn {

struct MediaAsset;
struct Timeline;

/// The sound of a timeline as separate files for an audio application: every
/// clip with sound (storyline video and audio clips, connected audio clips) as
/// the range of its file it plays, with a second of handle on each side where the
/// file has it, as 48 kHz 24-bit WAV in the file's own channel layout.
namespace HandoffAudio {

inline constexpr int kSampleRate = 48000;
inline constexpr double kHandleSeconds = 1.0;

/// The clips whose sound the hand-off carries, in the audio manifest's order
/// (storyline first, then connected clips), before their files are measured:
/// the file spans are the clips' own ranges, without handles yet. A clip that
/// nests one of `nested` (NestedTimelines) hands off, in its place, the clips of it
/// that it shows, where it shows them.
QList<HandoffAudioClip> clipsWithSound(const Timeline& timeline, const QMap<QString, Timeline>& nested,
                                       const QHash<QString, MediaAsset>& assets);

/// Widens the clip's span by the handles within the file's length, and names its
/// WAV file (its place in the list and its clip's name, made safe). False when
/// the file has no sound that can be read.
bool measure(HandoffAudioClip& clip, int index);

/// Writes the clip's span of its file to `target` (which must not exist) as a
/// 48 kHz 24-bit WAV. `cancel` is read between decoded pieces; nothing is left
/// behind on failure or cancel.
std::expected<void, QString> writeWav(const HandoffAudioClip& clip, const QString& target,
                                      const std::atomic<bool>* cancel = nullptr);

} // namespace HandoffAudio

} // namespace oryn
