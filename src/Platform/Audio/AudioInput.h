#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace oryn {

/// The machine's default sound input (a microphone), delivering interleaved 32-bit
/// float frames to a sink as they arrive.
///
/// Threads: create, start, stop and destroy on one thread with an event loop (the
/// main thread); the sink is called on that thread.
class AudioInput {
public:
    using Sink = std::function<void(const float* interleaved, qint64 frames)>;

    /// The default input device at `sampleRate` with `channels` channels, or none
    /// when the machine has no input device or the device refuses the format.
    static std::unique_ptr<AudioInput> openDefault(int sampleRate, int channels, Sink sink);
    /// True when the machine has a sound input device.
    static bool isAvailable();

    /// One sound input of the machine: its platform id and the name users see.
    struct Device {
        QByteArray id;
        QString name;
        bool operator==(const Device&) const = default;
    };
    /// The machine's inputs, the default one first.
    static QList<Device> devices();
    /// The input with that id (an empty id: the default input), as openDefault does.
    static std::unique_ptr<AudioInput> open(const QByteArray& deviceID, int sampleRate, int channels, Sink sink);

    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    /// Starts recording; false when the device did not start.
    bool start();
    void stop();
    bool isRunning() const;

    struct State;

private:
    explicit AudioInput(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace oryn
