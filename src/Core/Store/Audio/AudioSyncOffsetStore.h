#pragma once

#include "Core/Engine/Audio/SyncOffsetAnalysis.h"
#include "Core/Models/Audio/ChannelDelay.h"
#include "Core/Models/Audio/SyncOffsetUnit.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <optional>

namespace oryn {

class EditorStore;
class JobRegistry;

/// The audio sync offset panel's state: the offset of a clip's sound against its
/// picture (milliseconds), its display unit, four per-channel delays, the drift and
/// timecode settings shown beside them, and one automatic detection.
///
/// A detection runs as a job (progress, cancel); a new one or the store's end
/// cancels the one running. It leaves a detected offset with its confidence, or, when
/// the sound does not match, no offset and the reason (`detectionFailure`), so a
/// failure is never offered for applying. Values that are not finite numbers are
/// refused. Lives on the GUI thread; nothing is saved.
class AudioSyncOffsetStore : public QObject {
    Q_OBJECT
public:
    static constexpr double kFrameRateFPS = 29.97;
    static constexpr int kSampleRate = 48000;
    static constexpr double kDetectRangeMs = 500.0;

    explicit AudioSyncOffsetStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~AudioSyncOffsetStore() override;

    double videoToAudioOffsetMs() const { return m_offsetMs; }
    SyncOffsetUnit offsetUnit() const { return m_unit; }
    const QList<ChannelDelay>& channelDelays() const { return m_delays; }
    bool enableDriftCompensation() const { return m_drift; }
    double driftPPM() const { return m_driftPPM; }
    bool lockToTimecode() const { return m_lock; }
    bool isAutoDetecting() const { return m_detecting; }
    std::optional<double> detectedOffsetMs() const { return m_detected; }
    double detectionConfidence() const { return m_confidence; }
    float detectionProgress() const { return m_progress; }
    const QString& detectionFailure() const { return m_failure; }

    void setVideoToAudioOffsetMs(double ms);
    void setOffsetUnit(SyncOffsetUnit unit);
    void setChannelEnabled(int index, bool enabled);
    void setChannelDelayMs(int index, double ms);
    void setEnableDriftCompensation(bool on);
    void setDriftPPM(double ppm);
    void setLockToTimecode(bool on);

    double offsetInSelectedUnit() const;
    /// "+12.3 ms", "+0.37 fr" or "+592 smp".
    QString offsetLabel() const;
    /// Offset, the four delays and the drift rate to 0; the rest stays.
    void resetAll();
    /// Copies the detected offset into the offset (nothing without one).
    void applyDetected();

    /// Compares the two files (either may be empty: no match, with the reason).
    void autoDetect(const QString& referencePath, const QString& targetPath);
    void cancelDetection();

    /// The reference and target files of a detection: the selected clip's file and
    /// that of the clip before it in the storyline-then-connected order (the first
    /// clip's own file when it is the first). Empty strings where there is none.
    static std::pair<QString, QString> detectionFiles(const EditorStore& store);

    /// The system's audio cross-correlation (see SyncOffsetAnalysis); blocks.
    static SyncOffsetAnalysis crossCorrelateOffset(const QString& referencePath, const QString& targetPath,
                                                   double maxOffsetMs, int sampleRate,
                                                   const std::atomic<bool>* cancel = nullptr);

Q_SIGNALS:
    void changed();

private:
    void set(auto& field, auto value);

    double m_offsetMs = 0;
    SyncOffsetUnit m_unit = SyncOffsetUnit::milliseconds;
    QList<ChannelDelay> m_delays;
    bool m_drift = false;
    double m_driftPPM = 0;
    bool m_lock = false;
    bool m_detecting = false;
    std::optional<double> m_detected;
    double m_confidence = 0;
    float m_progress = 0;
    QString m_failure;
    JobSlot<SyncOffsetAnalysis> m_job;
};

} // namespace oryn
