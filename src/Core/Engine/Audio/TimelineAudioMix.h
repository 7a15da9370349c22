#pragma once

#include "Core/Engine/Audio/TimelineAudioMixError.h"
#include "Core/Engine/Audio/TimelineAudioMixSettings.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <expected>
#include <functional>
#include <memory>

namespace oryn {

class AudioClipSource;
class MixMeterTaps;
struct AudioPostModel;

/// The sound of a timeline: one graph that playback, the movie export, mixdown,
/// stems and meters all render.
///
///     clip source (48 kHz stereo, at its source range and speed; reversed clips backwards)
///       -> channel configuration, polarity
///       -> gain: volume x volume keyframes x fade in/out (equal-power where the fade
///          overlaps another clip's sound, linear otherwise), mute
///       -> pan (balance: the far side is scaled by 1 - |pan|)
///       -> the clip's sound effects in stack order (AudioEffectRegistry); a ducker
///          among them listens to the sum of the dialogue clips at the same place,
///          and effects that work on the clip's time read it through a window
///          (ClipTimeEffect)
///       -> the bus gathering the clip's role (else the master)
///       -> bus chain -> pre-fader sends -> bus volume and pan -> post-fader sends
///       -> the bus's output bus (else the master)
///       -> master: normalisation gain, (playback) the master fader and its
///          automation -> output layout -> the true-peak limiter at the ceiling
///          when the master's limiter is on
///
/// Which clips sound: the primary storyline's video and audio clips and every
/// connected video or audio clip, unless disabled, muted or a hold; a video clip
/// whose audio was detached is heard through its detached audio clip only. Clip sources
/// play at their speed with the pitch following it (resampled with libsoxr);
/// a reversed clip reads its range backwards.
///
/// Transitions: where the picture dissolves one clip into the next (see
/// FramePlan::crossings), the sound crosses over the same frames. The outgoing clip
/// plays on into its media past the out point and falls linearly to silence at the
/// transition's end; the incoming one starts at the transition's start from its
/// media before the in point and rises linearly, so half way both sound at half
/// level. Where a clip has no media beyond its edge the picture's transition lies
/// on the other side of the cut, and so does the sound's (`Input::assetFrames`).
///
/// Channel configurations: absent or "stereo" as recorded; "mono" sums both sides
/// to (L + R) / 2 on each; "left" and "right" play that side on both; "swap" swaps.
///
/// Volume keyframes count frames from the clip's start; they are sorted by frame
/// and ones with a value that is not a finite number are dropped. Between two
/// keyframes the level moves linearly ("smooth": smoothstep; "hold": steps).
/// Automation lanes of the mixer (see AutomationCurve) are read the same way: a
/// clip's volume lane multiplies its gain and its pan lane replaces its pan (clip
/// frames); a bus's or the master's ("master") count timeline frames.
///
/// Nested timelines: a clip that nests a timeline (a compound clip, a synchronized
/// clip, a multicam clip's angle; see NestedTimelines) sounds as that timeline's mix,
/// read like a file (NestedMixSource), through the clip's own settings above: its
/// speed and reverse on the nested timeline's time (the frames its picture shows),
/// its fades, pan, channels and effects over the mix of its clips as a whole. It
/// sounds once per role its nested clips sound on, each on that role's bus.
///
/// Per-channel routing: a clip carrying routes (see ChannelRouting) is read
/// through them (each enabled source channel at its level and pan) instead of the
/// standard down-mix; routes with their own role sound on that role's bus.
///
/// Latency: bus limiters and the master limiter look ahead; the buses are aligned
/// at the master (see MixBusGraph) and the mix renders as far ahead of the position
/// asked for as all of it lags, so what `render` hands out stays aligned with the
/// timeline.
///
/// Threads: `make` does the planning and may run anywhere but the audio thread
/// (it opens sources); `render` runs on one thread at a time and, once `prepare`
/// has run, neither allocates nor locks (in-memory sources; a file source decodes).
class TimelineAudioMix {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kDefaultBlockFrames = 4096;

    /// Opens the sound of a file; the default opens it as a file.
    using SourceFactory = std::function<std::unique_ptr<AudioClipSource>(const QString& path)>;

    struct Input {
        const Timeline* timeline = nullptr;
        /// Asset id -> file to play (a missing id or empty path: the clip is silent).
        QHash<QString, QString> assetPaths;
        /// Asset id -> frames of media at the timeline's rate, where known: a
        /// transition's sound reads past a clip's edge only as far as its picture does.
        QHash<QString, qint64> assetFrames;
        const AudioPostModel* post = nullptr; ///< null: the default buses
        TimelineAudioMixSettings settings;
        SourceFactory sources;
        /// Bus and master meter taps the mix writes as it renders (none: no taps).
        std::shared_ptr<MixMeterTaps> taps;
        /// The timelines clips nest, by the `compoundTimelineId` that names them.
        QMap<QString, Timeline> nested;
        /// How deep this mix is nested (0: a timeline of the project); clips at
        /// NestedTimelines::kMaxDepth are not heard through what they nest.
        int nestingDepth = 0;
    };

    /// What planning found worth reporting.
    struct Report {
        QStringList unreadableFiles; ///< each once
        QStringList notProcessedEffects; ///< "clip id: effect type" of switched-on audio effects heard as pass-through
        int voiceCount = 0;
    };

    static std::expected<std::unique_ptr<TimelineAudioMix>, TimelineAudioMixError> make(Input input);
    /// The end (timeline frame) of the last clip the mix would sound, worked out from
    /// the timeline alone, opening no file; 0 when no clip would sound. A clip that nests
    /// one of `nested` sounds to its end when a clip of what it nests sounds.
    static qint64 soundingEndFrame(const Timeline& timeline, const QHash<QString, QString>& assetPaths,
                                   const QMap<QString, Timeline>& nested = {});
    ~TimelineAudioMix();
    TimelineAudioMix(const TimelineAudioMix&) = delete;
    TimelineAudioMix& operator=(const TimelineAudioMix&) = delete;

    /// Allocates every buffer for blocks up to `maxBlockFrames`; `render` calls it
    /// itself when a block is longer (so call it first on the audio path).
    void prepare(int maxBlockFrames = kDefaultBlockFrames);
    /// Writes `count` frames from timeline sample `start` (48 kHz) in the settings'
    /// layout, interleaved, into `out`.
    void render(qint64 start, int count, float* out);
    /// Forgets effect tails and streaming state (after a seek).
    void reset();

    int channelCount() const;
    /// The end of the last sounding clip, in samples.
    qint64 frameCount() const;
    const Report& report() const;

    /// Hands the faders, pans and send levels of `post` to this mix while it plays,
    /// without a lock, when nothing else of the mixer changed (see MixBusGraph::post);
    /// false: the caller makes a new mix. Any thread.
    bool post(const AudioPostModel& post);

    /// The buses in the order sound flows through them.
    int busCount() const;
    QString busID(int bus) const;
    /// The bus's sound after its fader in the last block rendered (call `render` with
    /// at most the prepared block length); null for a bus not heard.
    const float* busOutput(int bus) const;

private:
    struct State;
    explicit TimelineAudioMix(std::unique_ptr<State> state);
    void renderBlock(qint64 start, int count, float* out);
    std::unique_ptr<State> d;
};

} // namespace oryn
