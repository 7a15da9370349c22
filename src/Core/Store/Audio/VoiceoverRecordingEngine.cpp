#include "Core/Store/Audio/VoiceoverRecordingEngine.h"

#include "Core/Models/Timecode.h"
#include "Core/Store/Audio/VoiceoverInputSource.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/AudioStreamEncoder.h"
#include "Platform/Media/WavTakeWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace oryn {
namespace {

/// The machine's input behind the engine's source interface.
class DeviceInput final : public VoiceoverInputSource {
public:
    explicit DeviceInput(std::unique_ptr<AudioInput> input)
        : m_input(std::move(input))
    {
    }
    bool start() override { return m_input->start(); }
    void stop() override { m_input->stop(); }

private:
    std::unique_ptr<AudioInput> m_input;
};

QString takeStem()
{
    // Seconds since 1970 with their fraction, as the take's name has them.
    const double seconds = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    QString text = QString::number(seconds, 'f', 3);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return QStringLiteral("oryn_vo_") + text;
}

} // namespace

VoiceoverRecordingEngine::VoiceoverRecordingEngine(QString mediaFolder, JobRegistry& jobs, Scheduler& clock,
                                                   std::optional<QList<AudioInput::Device>> inputs, InputOpener opener,
                                                   QObject* parent)
    : QObject(parent)
    , m_folder(std::move(mediaFolder))
    , m_clock(&clock)
    , m_inputs(inputs ? *inputs : AudioInput::devices())
    , m_opener(std::move(opener))
    , m_job(jobs)
{
    if (!m_opener) {
        m_opener = [](const QByteArray& id, Sink sink) -> std::unique_ptr<VoiceoverInputSource> {
            auto input = AudioInput::open(id, kSampleRate, 1, std::move(sink));
            if (!input)
                return nullptr;
            return std::make_unique<DeviceInput>(std::move(input));
        };
    }
    if (!m_inputs.isEmpty())
        m_device = m_inputs.first().id;
    else
        m_error = QStringLiteral("No microphone is connected. Connect one to record a voice-over.");
}

VoiceoverRecordingEngine::~VoiceoverRecordingEngine()
{
    cancelCountdown();
    if (m_input)
        m_input->stop();
    m_input.reset();
    // A running take is kept: closed and named as a WAV in the media folder.
    if (m_writer)
        (void)m_writer->finish();
}

void VoiceoverRecordingEngine::setSelectedInputDevice(const QByteArray& id)
{
    if (m_device == id || isRecording())
        return;
    const bool known =
        std::any_of(m_inputs.begin(), m_inputs.end(), [&](const AudioInput::Device& d) { return d.id == id; });
    if (!known)
        return;
    m_device = id;
    Q_EMIT changed();
}

void VoiceoverRecordingEngine::setInputGain(double gain)
{
    if (!std::isfinite(gain))
        return;
    gain = std::clamp(gain, 0.0, kMaxGain);
    if (gain == m_gain)
        return;
    m_gain = gain;
    Q_EMIT changed();
}

void VoiceoverRecordingEngine::setCountdownEnabled(bool on)
{
    if (on == m_countdownEnabled)
        return;
    m_countdownEnabled = on;
    Q_EMIT changed();
}

void VoiceoverRecordingEngine::keepTakesAsWav(QString stemPrefix)
{
    m_wavStemPrefix = std::move(stemPrefix);
}

void VoiceoverRecordingEngine::setTakeLimitSeconds(double seconds)
{
    m_limitFrames =
        std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(std::min(seconds, 86400.0) * kSampleRate)) : 0;
}

QString VoiceoverRecordingEngine::formattedDuration() const
{
    const double tenths = recordingSeconds() * 10;
    const qint64 count = std::isfinite(tenths) && tenths > 0 && tenths < 9.2e18 ? qint64(tenths) : 0;
    return Timecode::clockText(Timecode::unitFields(count, 10), u"mm:ss.f");
}

void VoiceoverRecordingEngine::record(qint64 playheadFrame)
{
    if (isRecording() || m_countdown > 0)
        return;
    m_startFrame = playheadFrame;
    if (!m_countdownEnabled) {
        startRecording(playheadFrame);
        return;
    }
    m_countdown = 3;
    Q_EMIT changed();
    m_countdownTask = m_clock->schedule(1000, [this] { countdownTick(); });
}

void VoiceoverRecordingEngine::countdownTick()
{
    m_countdownTask = 0;
    if (--m_countdown > 0) {
        Q_EMIT changed();
        m_countdownTask = m_clock->schedule(1000, [this] { countdownTick(); });
        return;
    }
    m_countdown = 0;
    startRecording(m_startFrame);
}

void VoiceoverRecordingEngine::cancelCountdown()
{
    if (m_countdownTask)
        m_clock->cancel(m_countdownTask);
    m_countdownTask = 0;
    if (m_countdown != 0) {
        m_countdown = 0;
        Q_EMIT changed();
    }
}

bool VoiceoverRecordingEngine::startRecording(qint64 playheadFrame)
{
    if (isRecording())
        return false;
    m_startFrame = playheadFrame;
    if (m_inputs.isEmpty()) {
        m_error = QStringLiteral("No microphone is connected. Connect one to record a voice-over.");
        Q_EMIT changed();
        return false;
    }
    m_stem = m_wavStemPrefix.isEmpty()
        ? takeStem()
        : m_wavStemPrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    auto writer = WavTakeWriter::start(m_folder, m_stem, kSampleRate, 1);
    if (!writer) {
        m_error = QStringLiteral("Could not start recording: ") + writer.error();
        Q_EMIT changed();
        return false;
    }
    m_writer = std::move(*writer);
    m_frames = 0;
    m_framesAtRefresh = 0;
    m_level = 0;
    m_stopQueued = false;
    m_recorded.clear();
    m_wav.clear();
    m_error.clear();
    m_input = m_opener(m_device, [this](const float* mono, qint64 frames) { take(mono, frames); });
    if (!m_input || !m_input->start()) {
        m_input.reset();
        m_writer->discard();
        m_writer.reset();
        m_error = QStringLiteral("Could not start recording: the input did not start.");
        Q_EMIT changed();
        return false;
    }
    Q_EMIT changed();
    return true;
}

void VoiceoverRecordingEngine::take(const float* mono, qint64 frames)
{
    if (!m_writer || frames <= 0 || m_stopQueued)
        return;
    // Past the take's length nothing is written; the take ends once the input's
    // call has returned.
    const bool last = m_limitFrames > 0 && m_frames + frames >= m_limitFrames;
    if (last)
        frames = m_limitFrames - m_frames;
    m_scratch.resize(size_t(frames));
    double squares = 0;
    for (qint64 i = 0; i < frames; ++i) {
        const float v = std::isfinite(mono[i]) ? std::clamp(float(mono[i] * m_gain), -1.0f, 1.0f) : 0.0f;
        m_scratch[size_t(i)] = v;
        squares += double(v) * double(v);
    }
    const double rms = std::sqrt(squares / double(frames));
    const double dB = rms > 0 ? 20.0 * std::log10(rms) : -120.0;
    m_level = float(std::clamp((dB + 60.0) / 60.0, 0.0, 1.0));
    if (!m_writer->append(m_scratch.data(), frames)) {
        fail(QStringLiteral("The disk is full: recording stopped. What was recorded is kept in ")
             + QFileInfo(m_writer->partialPath()).fileName() + QStringLiteral("."));
        return;
    }
    m_frames += frames;
    if (m_frames - m_framesAtRefresh >= kSampleRate) {
        m_framesAtRefresh = m_frames;
        if (!m_writer->refreshHeader()) {
            fail(QStringLiteral("The disk is full: recording stopped. What was recorded is kept in ")
                 + QFileInfo(m_writer->partialPath()).fileName() + QStringLiteral("."));
            return;
        }
    }
    if (last) {
        m_stopQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { stopRecording(); }, Qt::QueuedConnection);
    }
    Q_EMIT changed();
}

void VoiceoverRecordingEngine::fail(const QString& message)
{
    if (m_input)
        m_input->stop();
    m_input.reset();
    // The partial file stays where it is, as much as reached the disk.
    m_writer.reset();
    m_error = message;
    Q_EMIT changed();
}

void VoiceoverRecordingEngine::stopRecording()
{
    cancelCountdown();
    if (!m_writer)
        return;
    if (m_input)
        m_input->stop();
    m_input.reset();
    m_stopQueued = false;
    finishTake();
}

void VoiceoverRecordingEngine::finishTake()
{
    m_encoding = true;
    Q_EMIT changed();
    // Closing the file flushes it to disk: a worker's business, like compressing it.
    std::shared_ptr<WavTakeWriter> writer(std::move(m_writer));
    const bool compress = m_wavStemPrefix.isEmpty();
    const QString folder = m_folder;
    // Set by Discard while the job runs: whatever it made goes. (A cancel alone, as
    // when the engine goes away, keeps the take.)
    m_discarded = std::make_shared<std::atomic<bool>>(false);
    m_job.add(
        [writer, compress, folder, discarded = m_discarded](JobContext& context) -> FinishedTake {
            auto closed = writer->finish();
            if (!closed)
                return {{}, std::unexpected(QStringLiteral("The take could not be closed: ") + closed.error())};
            const QString wav = *closed;
            const auto dropped = [&] {
                if (!discarded->load())
                    return false;
                QFile::remove(wav);
                return true;
            };
            if (dropped())
                return {{}, std::unexpected(QStringLiteral("The take was discarded."))};
            if (!compress)
                return {wav, wav};
            const QString target = QDir(folder).filePath(QFileInfo(wav).completeBaseName() + QStringLiteral(".m4a"));
            // Block by block from the WAV into the encoder: an hour-long take costs a
            // block of memory, not the hour.
            auto reader = AudioPcmReader::open(wav);
            if (!reader)
                return {wav, std::unexpected(QStringLiteral("The take could not be read back."))};
            const QString partial = target + QStringLiteral(".partial");
            auto encoder = AudioStreamEncoder::open(partial, AudioStreamEncoder::Format::aac128, kSampleRate, 1);
            if (!encoder)
                return {wav, std::unexpected(encoder.error())};
            const double total = double(std::max<qint64>(1, (*reader)->estimatedSampleCount().value_or(1)));
            qint64 done = 0;
            QString failure;
            const auto read = (*reader)->readMonoFloat(kSampleRate, [&](std::span<const float> block) {
                if (context.isCancelled())
                    return false;
                if (auto written = (*encoder)->write(block.data(), int(block.size())); !written) {
                    failure = written.error();
                    return false;
                }
                done += qint64(block.size());
                context.setProgress(float(std::min(1.0, double(done) / total)));
                return true;
            });
            std::expected<void, QString> outcome;
            if (context.isCancelled())
                outcome = std::unexpected(QStringLiteral("The compression was cancelled."));
            else if (!failure.isEmpty())
                outcome = std::unexpected(failure);
            else if (!read)
                outcome = std::unexpected(QStringLiteral("The take could not be read back."));
            else
                outcome = (*encoder)->finish();
            encoder->reset();
            if (!outcome) {
                QFile::remove(partial);
                if (dropped())
                    return {{}, std::unexpected(QStringLiteral("The take was discarded."))};
                return {wav, std::unexpected(outcome.error())};
            }
            QFile::remove(target);
            if (!QFile::rename(partial, target)) {
                QFile::remove(partial);
                return {wav, std::unexpected(QStringLiteral("The compressed take could not be named."))};
            }
            QFile::remove(wav);
            if (discarded->load()) {
                QFile::remove(target);
                return {{}, std::unexpected(QStringLiteral("The take was discarded."))};
            }
            return {{}, target};
        },
        [this](FinishedTake result) {
            m_encoding = false;
            m_wav = result.wav;
            if (result.file) {
                m_recorded = *result.file;
                if (m_recorded == m_wav || m_wavStemPrefix.isEmpty())
                    m_wav.clear();
            } else if (!result.wav.isEmpty()) {
                // The WAV is still there and still a take.
                m_recorded = result.wav;
                m_wav.clear();
                m_error = QStringLiteral("The take could not be compressed (") + result.file.error()
                    + QStringLiteral("); it is kept as a WAV.");
            } else {
                m_error = result.file.error();
            }
            const QString made = result.file ? *result.file : result.wav;
            Q_EMIT changed();
            Q_EMIT takeFinished(made);
        });
}

void VoiceoverRecordingEngine::discardRecording()
{
    cancelCountdown();
    if (m_writer) {
        // The take being recorded goes; one stopped before it is still saved.
        if (m_input)
            m_input->stop();
        m_input.reset();
        m_writer->discard();
        m_writer.reset();
        m_stopQueued = false;
    } else {
        if (m_discarded)
            m_discarded->store(true);
        m_job.cancel();
        for (const QString& path : {m_recorded, m_wav}) {
            if (!path.isEmpty())
                QFile::remove(path);
        }
        m_recorded.clear();
        m_wav.clear();
        m_encoding = false;
    }
    m_frames = 0;
    m_level = 0;
    Q_EMIT changed();
}

} // namespace oryn
