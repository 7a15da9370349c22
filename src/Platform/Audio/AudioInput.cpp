/*
 * Captures sound from a Qt audio device and passes whole float frames to a callback. Opening
 * checks the device and format and builds the source, but recording begins with start(). From then
 * on the I/O device's readyRead signal drives delivery, and bytes of an incomplete frame wait in
 * the shared state. That state's io pointer doubles as the running flag for start(), stop() and
 * isRunning().
 */
#include "Platform/Audio/AudioInput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <cstring>
#include <vector>

namespace oryn {

struct AudioInput::State {
    int channels = 1;
    Sink sink;
    std::unique_ptr<QAudioSource> source;
    // Borrowed from the source while recording; null means stopped.
    QIODevice* io = nullptr;
    std::vector<char> pending; ///< bytes of a frame cut between two reads
};

bool AudioInput::isAvailable()
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

QList<AudioInput::Device> AudioInput::devices()
{
    QList<Device> result;
    const QAudioDevice preferred = QMediaDevices::defaultAudioInput();
    if (!preferred.isNull())
        result.append({preferred.id(), preferred.description()});
    // The default input is already in the list, so it is skipped here by id.
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (!d.isNull() && d.id() != preferred.id())
            result.append({d.id(), d.description()});
    }
    return result;
}

std::unique_ptr<AudioInput> AudioInput::openDefault(int sampleRate, int channels, Sink sink)
{
    return open({}, sampleRate, channels, std::move(sink));
}

std::unique_ptr<AudioInput> AudioInput::open(const QByteArray& deviceID, int sampleRate, int channels, Sink sink)
{
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (!deviceID.isEmpty()) {
        // Clearing the default first means an id that matches no present input makes opening fail
        // instead of recording from another device.
        device = {};
        for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
            if (d.id() == deviceID)
                device = d;
        }
    }
    if (device.isNull())
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        return nullptr;
    auto state = std::make_unique<State>();
    state->channels = channels;
    state->sink = std::move(sink);
    state->source = std::make_unique<QAudioSource>(device, format);
    return std::unique_ptr<AudioInput>(new AudioInput(std::move(state)));
}

AudioInput::AudioInput(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

AudioInput::~AudioInput()
{
    stop();
}

bool AudioInput::start()
{
    if (d->io)
        return true;
    d->io = d->source->start();
    // On failure io returns to null, so isRunning() stays false and a later start() tries again.
    if (!d->io || d->source->error() != QAudio::NoError) {
        d->source->stop();
        d->io = nullptr;
        return false;
    }
    State* state = d.get();
    QObject::connect(d->io, &QIODevice::readyRead, d->io, [state] {
        const QByteArray bytes = state->io->readAll();
        state->pending.insert(state->pending.end(), bytes.begin(), bytes.end());
        const size_t frameBytes = sizeof(float) * size_t(state->channels);
        // With 2 channels a frame is 8 bytes: 20 pending bytes give 2 frames, and the last 4 bytes
        // wait for the next read.
        const size_t frames = state->pending.size() / frameBytes;
        if (frames == 0)
            return;
        std::vector<float> samples(frames * size_t(state->channels));
        std::memcpy(samples.data(), state->pending.data(), frames * frameBytes);
        state->pending.erase(state->pending.begin(), state->pending.begin() + qsizetype(frames * frameBytes));
        state->sink(samples.data(), qint64(frames));
    });
    return true;
}

void AudioInput::stop()
{
    if (!d->io)
        return;
    d->source->stop();
    d->io = nullptr;
    // Leftover bytes would shift the sample boundaries of the next recording.
    d->pending.clear();
}

bool AudioInput::isRunning() const
{
    return d->io != nullptr;
}

} // namespace oryn
