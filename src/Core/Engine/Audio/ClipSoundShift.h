#pragma once

#include "Core/Models/Effects/EffectTypeName.h"

#include <QList>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace oryn {

class AudioProcessor;
struct Effect;

/// How a clip's "audio_sync_offset" effect moves its sound against its picture.
///
/// The effect keeps "offsetMs" (positive: the sound is heard later) and
/// "channelDelaysJSON", a JSON array of ChannelDelay whose entries, in order, are
/// the channels of the clip's sound: "Left (Ch 1)", "Right (Ch 2)", "Mic (Ch 3)",
/// "Line (Ch 4)" (a disabled or unreadable entry delays nothing). Each channel is
/// delayed on its own before the clip's channels are mixed (its channel
/// configuration, routing or down-mix), so a Mic channel recorded ahead of the
/// camera's is heard in line wherever it is routed. The mix reads the source
/// earlier or later by the offset plus the smallest delay (channels without an
/// entry count as 0), and delays each channel by what is left, so negative delays
/// (sound ahead of the picture) need no look-ahead:
///
///     offset 10 ms, left -4 ms, right +6 ms, mic +20 ms
///     source read 6 ms late (10 + -4), then right delayed 10 ms more, mic 24 ms
///
/// The last enabled "audio_sync_offset" of the stack counts; values that are not
/// finite numbers count as 0, the offset is held to ±10 minutes and each channel's
/// delay to ±1 second.
struct ClipSoundShift {
    static constexpr EffectType kEffectType = EffectTypeName::audioSyncOffset;

    /// Samples by which the source is read later than the clip's timing says
    /// (the sound plays this much later); negative: earlier.
    qint64 sourceDelay = 0;
    /// Further samples for each channel (entry k for channel k + 1), 0 or more;
    /// channels past the list are not delayed.
    std::vector<int> channelDelays;

    bool operator==(const ClipSoundShift&) const = default;

    static ClipSoundShift of(const QList<Effect>& effects, int sampleRate);
    /// The first two channels' delays as a processor on a stereo sound that is
    /// already mixed (a sound that is not read from a file); null when neither
    /// side is delayed.
    std::unique_ptr<AudioProcessor> sideDelays() const;
};

} // namespace oryn
