#pragma once

#include "Core/Engine/Audio/StereoDelay.h"
#include "Core/Engine/Audio/TimelineAudioMixError.h"
#include "Core/Models/Audio/APSAudioRole.h"
#include "Core/Models/Audio/AudioPostModel.h"

#include <array>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace oryn {

class AudioProcessor;
class MixMeterTaps;
struct AudioProcessSetup;
struct TimelineAudioMixSettings;

/// The submix buses of a mix, in the order sound flows through them (a bus comes
/// after every bus that feeds it through an output or a send).
///
/// Each bus: its chain, then its pre-fader sends, then its fader and pan
/// (balance), then its post-fader sends, then its output (another bus, else the
/// master). Which buses are heard:
/// - playback: a muted bus is silent; when some bus is soloed, only the soloed
///   buses and those feeding them or fed by them are heard, and clips sent straight
///   to the master are not;
/// - a stem (`onlyBusID`): that bus and the buses feeding it; its output goes to
///   the master and its sends are dropped.
/// A loop of outputs and sends is refused, naming the buses.
///
/// A bus whose limiter is on ends its chain, after the fader, with a true-peak
/// limiter at its ceiling. What looks ahead (limiters, chains) delays a bus's
/// sound; at the master every bus, and the sound sent there straight, is delayed
/// to the latest one, so buses stay aligned: the graph's output lags the timeline
/// by `latencyFrames()`. Volume and pan automation of a bus (its lanes in the
/// mixer) multiply its fader and replace its pan, evaluated per block and ramped
/// across it.
///
/// Live parameters: `post` hands new fader, pan and send levels to a graph that is
/// rendering, without a lock, when only those changed (see `post`).
class MixBusGraph {
public:
    MixBusGraph();
    ~MixBusGraph();
    MixBusGraph(MixBusGraph&&) noexcept;
    MixBusGraph& operator=(MixBusGraph&&) noexcept;

    /// `frameRate` is the timeline's: automation keyframes count its frames.
    static std::expected<MixBusGraph, TimelineAudioMixError>
    make(const AudioPostModel& post, const TimelineAudioMixSettings& settings, double frameRate = 30.0);

    /// The bus (index in flow order) that gathers a clip of this role, -1 for the master.
    int busForRole(std::optional<APSAudioRole> role, const QString& clipRole) const;
    /// Whether sound sent to `bus` (-1: straight to the master) is heard.
    bool reaches(int bus) const;
    /// Bus ids in flow order.
    std::vector<QString> order() const;
    int size() const;

    /// Whether `post` differs from the mixer the graph was made from in fader,
    /// pan and send levels only (the buses, routing, chains, limiters, mute, solo
    /// and automation are the same): then those levels are handed over and take
    /// effect from the next block; otherwise nothing changes and the caller makes a
    /// new graph. Any thread; the hand-over is lock-free.
    bool post(const AudioPostModel& post);

    /// Each bus writes its sound after its fader to its tap (looked up here, once).
    void attachTaps(MixMeterTaps& taps);

    /// Frames by which the master's sound lags the timeline.
    int latencyFrames() const;

    void prepare(const AudioProcessSetup& setup);
    void reset();
    /// Silences the first `count` frames of every bus input.
    void clear(int count);
    float* input(int bus);
    /// The bus's sound after its fader in the last block processed; null for a bus not heard.
    const float* output(int bus) const;
    /// Runs the buses over `count` frames from timeline sample `start`; the master
    /// takes stereo sound per class (0 front, 1 centre, 2 surround).
    void process(qint64 start, int count, float* const masters[3]);

private:
    struct Node;
    void alignLatencies();

    std::vector<Node> m_nodes;
    int m_latency = 0;
    std::array<StereoDelay, 3> m_directAlignment; ///< sound sent straight to the master, per class
    std::vector<float> m_scratch;
    bool m_masterDirectHeard = true;
    double m_framesPerSample = 30.0 / 48000.0;
    QMap<QString, QList<AutomationLane>> m_lanesOf; ///< as made, for `post`
};

} // namespace oryn
