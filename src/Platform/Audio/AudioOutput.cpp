#include "Platform/Audio/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMediaDevices>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace oryn {

Q_LOGGING_CATEGORY(lcAudioOutput, "oryn.audio.output")

namespace {

/// What the sink reads: always a full buffer, silence where the source had nothing,
/// so an underrun does not stop the device.
class SourceDevice final : public QIODevice {
public:
    SourceDevice(AudioOutput::Source source, int channels)
        : m_source(std::move(source))
        , m_channels(channels)
    {
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 20; }

protected:
    qint64 readData(char* data, qint64 maxlen) override
    {
        const qint64 frameBytes = static_cast<qint64>(sizeof(float)) * m_channels;
        const qint64 frames = maxlen / frameBytes;
        if (frames <= 0)
            return 0;
        auto* out = reinterpret_cast<float*>(data);
        const qint64 written = std::clamp<qint64>(m_source(out, frames), 0, frames);
        std::memset(out + written * m_channels, 0, static_cast<size_t>((frames - written) * frameBytes));
        return frames * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    AudioOutput::Source m_source;
    int m_channels;
};

void logOnce(const QString& why)
{
    static std::atomic_bool logged{false};
    if (!logged.exchange(true))
        qCInfo(lcAudioOutput).noquote() << "Playing without sound:" << why;
}

} // namespace

struct AudioOutput::State {
    std::unique_ptr<SourceDevice> device;
    std::unique_ptr<QAudioSink> sink;
    bool running = false;
};

std::unique_ptr<AudioOutput> AudioOutput::openDefault(int sampleRate, int channels, Source source)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        logOnce(QStringLiteral("no audio output device"));
        return nullptr;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format)) {
        logOnce(QStringLiteral("%1 does not take %2 Hz float audio").arg(device.description()).arg(sampleRate));
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->device = std::make_unique<SourceDevice>(std::move(source), channels);
    state->device->open(QIODevice::ReadOnly);
    state->sink = std::make_unique<QAudioSink>(device, format);
    // About 100 ms in the device: short enough that a pause or seek is heard at once.
    state->sink->setBufferSize(sampleRate / 10 * channels * static_cast<int>(sizeof(float)));
    return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(state)));
}

AudioOutput::AudioOutput(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

AudioOutput::~AudioOutput()
{
    stop();
}

void AudioOutput::start()
{
    if (d->running)
        return;
    d->running = true;
    d->sink->start(d->device.get());
    if (d->sink->error() != QAudio::NoError) {
        logOnce(QStringLiteral("the audio device did not start"));
        d->sink->stop();
        d->running = false;
    }
}

void AudioOutput::stop()
{
    if (!d->running)
        return;
    d->running = false;
    d->sink->reset();
    d->sink->stop();
}

bool AudioOutput::isRunning() const
{
    return d->running;
}

} // namespace oryn
