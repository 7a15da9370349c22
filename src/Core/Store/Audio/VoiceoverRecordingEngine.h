#pragma once

#include "Platform/Audio/AudioInput.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>

namespace oryn {

class Scheduler;
class VoiceoverInputSource;
class WavTakeWriter;

/// One voice-over take at a time, for the voice-over recorder.
///
/// The take is recorded from the chosen input (the machine's inputs are listed;
/// none disables recording with a message), the input gain applied to every sample
/// before the meter and the file. It is written while it is recorded, as a WAV in
/// the project's media folder whose header is brought up to date every second, so a
/// crash leaves a readable file of all but the last second (the next open names it,
/// see WavTakeWriter). Elapsed time and level come from the samples: the level is
/// the RMS of the latest block, −60 dBFS … 0 dBFS shown as 0 … 1.
///
/// Stop closes the WAV and encodes it as a job to "oryn_vo_<seconds>.m4a" (AAC,
/// 48 kHz mono, 128 kb/s) beside it; the WAV goes once the m4a is whole. Takes that
/// are kept as WAV (`keepTakesAsWav`) are only closed and named, on a worker too. A
/// take may end by itself at a length (`setTakeLimitSeconds`). A full disk stops the
/// take, keeps what reached the disk and says so. Discard deletes the take's files,
/// also those of a take still running. Destroying the engine stops the input and
/// keeps the take.
/// GUI thread.
class VoiceoverRecordingEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kAacBitRate = 128000;
    static constexpr double kMaxGain = 4.0;

    using Sink = std::function<void(const float* mono, qint64 frames)>;
    /// Opens the input of that id (empty: the default) delivering to `sink`; null
    /// when it cannot.
    using InputOpener = std::function<std::unique_ptr<VoiceoverInputSource>(const QByteArray& deviceID, Sink sink)>;

    /// `inputs` and `opener` default to the machine's (tests pass their own).
    VoiceoverRecordingEngine(QString mediaFolder, JobRegistry& jobs, Scheduler& clock,
                             std::optional<QList<AudioInput::Device>> inputs = std::nullopt, InputOpener opener = {},
                             QObject* parent = nullptr);
    ~VoiceoverRecordingEngine() override;

    const QList<AudioInput::Device>& availableInputs() const { return m_inputs; }
    const QByteArray& selectedInputDevice() const { return m_device; }
    void setSelectedInputDevice(const QByteArray& id);
    double inputGain() const { return m_gain; }
    /// Held to 0 … kMaxGain; not a number is refused.
    void setInputGain(double gain);
    bool countdownEnabled() const { return m_countdownEnabled; }
    void setCountdownEnabled(bool on);
    /// Names the takes "<stemPrefix><yyyyMMdd-HHmmss>.wav" and keeps them as WAV
    /// rather than compressing them.
    void keepTakesAsWav(QString stemPrefix);
    /// The length at which a take ends by itself (0 or less: none); the sound past
    /// it is not written.
    void setTakeLimitSeconds(double seconds);
    double takeLimitSeconds() const { return double(m_limitFrames) / kSampleRate; }

    /// False without an input, with `errorMessage` saying why.
    bool canRecord() const { return !m_inputs.isEmpty(); }
    bool isRecording() const { return bool(m_writer); }
    bool isEncoding() const { return m_encoding; }
    int countdown() const { return m_countdown; }
    double recordingSeconds() const { return double(m_frames) / kSampleRate; }
    float inputLevel() const { return m_level; }
    /// The finished take's m4a (empty until it is encoded).
    const QString& recordedPath() const { return m_recorded; }
    const QString& errorMessage() const { return m_error; }
    qint64 startPlayheadFrame() const { return m_startFrame; }
    /// "mm:ss.t" of the elapsed time.
    QString formattedDuration() const;

    /// Runs the 3-2-1 countdown (when enabled) and then starts a take.
    void record(qint64 playheadFrame);
    void cancelCountdown();
    /// Starts a take at once; false (with `errorMessage`) when it could not.
    bool startRecording(qint64 playheadFrame);
    /// Ends the take and starts encoding it.
    void stopRecording();
    /// Deletes the take's files (a running take is stopped first) and returns to idle.
    void discardRecording();

Q_SIGNALS:
    void changed();
    /// A stopped take is in its final file `path` (also `recordedPath`), or could not
    /// be closed (`path` empty, `errorMessage` says why).
    void takeFinished(const QString& path);

private:
    void countdownTick();
    void take(const float* mono, qint64 frames);
    void fail(const QString& message);
    void finishTake();

    QString m_folder;
    Scheduler* m_clock;
    QList<AudioInput::Device> m_inputs;
    InputOpener m_opener;
    QByteArray m_device;
    double m_gain = 1.0;
    bool m_countdownEnabled = true;
    QString m_wavStemPrefix; ///< empty: compressed "oryn_vo_" takes
    qint64 m_limitFrames = 0;
    bool m_stopQueued = false;
    int m_countdown = 0;
    quint64 m_countdownTask = 0;
    std::unique_ptr<VoiceoverInputSource> m_input;
    std::unique_ptr<WavTakeWriter> m_writer;
    QString m_stem;
    qint64 m_frames = 0;
    qint64 m_framesAtRefresh = 0;
    float m_level = 0;
    bool m_encoding = false;
    QString m_wav;
    QString m_recorded;
    QString m_error;
    qint64 m_startFrame = 0;
    std::vector<float> m_scratch;
    /// The take's final file and, for a compressed take, the WAV it came from.
    struct FinishedTake {
        QString wav;
        std::expected<QString, QString> file;
    };
    std::shared_ptr<std::atomic<bool>> m_discarded;
    JobSlot<FinishedTake> m_job;
};

} // namespace oryn
