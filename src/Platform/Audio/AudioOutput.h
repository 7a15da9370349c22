#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace oryn {

/// The machine's default sound output, playing interleaved 32-bit float frames that
/// it pulls from a source.
///
/// The source is called on the output's own thread, on the device's schedule, with
/// room for some frames; it returns how many it wrote, and the rest of the room is
/// played as silence. It must not block. The device is fed from that thread, so a
/// busy main thread does not leave it without sound.
///
/// Threads: create, start, stop and destroy on one thread (the main thread); start
/// and stop take effect on the output's thread in the order they were asked.
class AudioOutput {
public:
    using Source = std::function<qint64(float* interleaved, qint64 frames)>;

    /// The default output device at `sampleRate` with `channels` channels, or none
    /// when the machine has no output device or the device refuses the format. The
    /// first refusal is logged once; callers then play silently.
    static std::unique_ptr<AudioOutput> openDefault(int sampleRate, int channels, Source source);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Starts pulling from the source; does nothing while running.
    void start();
    /// Stops and drops whatever the device still holds, so a later start plays
    /// nothing left over from before.
    void stop();
    bool isRunning() const;

    struct State;

private:
    explicit AudioOutput(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace oryn
