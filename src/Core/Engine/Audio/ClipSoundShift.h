#pragma once

#include <QList>
#include <QtGlobal>

#include <memory>

namespace oryn {

class AudioProcessor;
struct Effect;

/// How a clip's "audio_sync_offset" effect moves its sound against its picture.
///
/// The effect keeps "offsetMs" (positive: the sound is heard later) and
/// "channelDelaysJSON", a JSON array of ChannelDelay whose first two enabled-or-not
/// entries are the left and right side of the clip's stereo sound (a disabled entry
/// delays nothing). The mix reads the source earlier or later by the offset plus the
/// smaller side delay, and delays the other side by what is left, so negative
/// delays (sound ahead of the picture) need no look-ahead:
///
///     offset 10 ms, left -4 ms, right +6 ms
///     source read 6 ms late (10 + -4), then right delayed 10 ms more
///
/// The last enabled "audio_sync_offset" of the stack counts; values that are not
/// finite numbers count as 0 and each is held to ±10 minutes. Further channels of
/// the effect ("Mic", "Line") have no side of their own in the stereo mix and are
/// not heard.
struct ClipSoundShift {
    static constexpr const char* kEffectType = "audio_sync_offset";

    /// Samples by which the source is read later than the clip's timing says
    /// (the sound plays this much later); negative: earlier.
    qint64 sourceDelay = 0;
    int leftDelay = 0; ///< further samples, 0 or more
    int rightDelay = 0;

    bool operator==(const ClipSoundShift&) const = default;

    static ClipSoundShift of(const QList<Effect>& effects, int sampleRate);
    /// The side delays as a processor; null when neither side is delayed.
    std::unique_ptr<AudioProcessor> sideDelays() const;
};

} // namespace oryn
