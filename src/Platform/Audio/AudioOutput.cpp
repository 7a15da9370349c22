#include "Platform/Audio/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QThread>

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
    /// The sink's own thread: the sink pulls from the source on its timer there, so a
    /// busy main thread never starves the device.
    QThread thread;
    /// Lives on `thread`; the sink and its device are made, driven and destroyed there.
    std::unique_ptr<QObject> home = std::make_unique<QObject>();
    std::unique_ptr<SourceDevice> device;
    std::unique_ptr<QAudioSink> sink;
    bool running = false; ///< as the owner's thread last asked

    /// Runs `work` on the sink's thread, after everything asked before it.
    template <typename Work>
    void post(Work work)
    {
        QMetaObject::invokeMethod(home.get(), std::move(work), Qt::QueuedConnection);
    }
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
    state->thread.setObjectName(QStringLiteral("oryn audio output"));
    state->home->moveToThread(&state->thread);
    state->thread.start();
    State* s = state.get();
    s->post([s, device, format, channels, sampleRate, source = std::move(source)]() mutable {
        s->device = std::make_unique<SourceDevice>(std::move(source), channels);
        s->device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        s->sink = std::make_unique<QAudioSink>(device, format);
        // About 100 ms in the device: short enough that a pause or seek is heard at once.
        s->sink->setBufferSize(sampleRate / 10 * channels * static_cast<int>(sizeof(float)));
    });
    return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(state)));
}

AudioOutput::AudioOutput(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

AudioOutput::~AudioOutput()
{
    stop();
    State* s = d.get();
    // The sink goes on its own thread (it turns that thread's events as it closes),
    // then the thread ends.
    s->post([s] {
        s->sink.reset();
        s->device.reset();
        QThread::currentThread()->quit();
    });
    s->thread.wait();
}

void AudioOutput::start()
{
    if (d->running)
        return;
    d->running = true;
    State* s = d.get();
    s->post([s] {
        s->sink->start(s->device.get());
        if (s->sink->error() != QAudio::NoError) {
            logOnce(QStringLiteral("the audio device did not start"));
            s->sink->stop();
        }
    });
}

void AudioOutput::stop()
{
    if (!d->running)
        return;
    d->running = false;
    State* s = d.get();
    s->post([s] {
        s->sink->reset();
        s->sink->stop();
    });
}

bool AudioOutput::isRunning() const
{
    return d->running;
}

} // namespace oryn
