#pragma once

#include "Core/Engine/Audio/Dynamics/CompressorSettings.h"
#include "Core/Models/Audio/APSLoudnessTarget.h"
#include "Core/Models/Audio/ClipAudioAnalysis.h"
#include "Core/Models/Audio/LoudnessMeasurement.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/AudioInspectorCallbacks.h"
#include "Core/Store/Inspector/AudioInspectorMedia.h"
#include "Core/Store/Inspector/AudioInspectorRules.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

template <class T>
class JobSlot;

/// The audio tab's state for one inspected clip and its three debounced commits.
///
/// Made for one clip and seeded from it (and from the clip's analysis) once. The
/// level, pan, mute, solo, polarity and channel edits leave through one audio
/// commit, the three enhancement values through one enhancement commit and the five
/// bands through one equaliser commit: each waits 0.25 s after its last change
/// (a trailing debounce on the scheduler), so a drag or a burst of toggles is one
/// report carrying the latest values. Presets, AI recommendations, the channel
/// buttons and Reset EQ report at once. The compressor, limiter and gate are the
/// clip's dynamics stage (its "compressor" record, which the mix runs): seeded from
/// it, and sent whole through their own 0.25 s commit. The loudness target is view
/// state only.
///
/// The sync check and the loudness read-out are measured from the files (the sync
/// against the paired video's sound, the loudness over the clip's source range) on
/// workers; results come back on the main thread and are dropped when the model
/// is gone. Main thread only.
class AudioInspectorModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kCommitDelayMs = 250;
    static constexpr qint64 kAIRunningMs = 300;

    AudioInspectorModel(std::optional<Clip> clip, std::optional<ClipAudioAnalysis> autoAudio,
                        AudioInspectorCallbacks callbacks, Scheduler& scheduler = Scheduler::shared(),
                        QObject* parent = nullptr);
    ~AudioInspectorModel() override;

    const std::optional<Clip>& clip() const { return m_clip; }
    /// The inspected clip as the document holds it now: the base of the next audio
    /// commit and what the role menus show. When its audio settings changed by other
    /// means than this tab (undo, redo, another panel) and no audio commit is
    /// pending, the level, pan, mute, solo, polarity and channels are read again, so
    /// the next commit never brings back an undone edit.
    void clipChanged(const std::optional<Clip>& clip);
    const AudioInspectorCallbacks& callbacks() const { return m_callbacks; }
    const std::optional<ClipAudioAnalysis>& autoAudio() const { return m_autoAudio; }
    bool isAnalyzingAudio() const { return m_analyzing; }
    void setAnalyzingAudio(bool analyzing);
    /// A new analysis (or none): adopted into untouched enhancement values.
    void setAutoAudio(std::optional<ClipAudioAnalysis> analysis);

    // Volume and pan (the volume is an offset from unity in percent, −100 silence).
    double volume() const { return m_volume; }
    void setVolume(double value);
    double pan() const { return m_pan; }
    void setPan(double value);
    bool muted() const { return m_muted; }
    void setMuted(bool on);
    bool solo() const { return m_solo; }
    void setSolo(bool on);
    bool phaseInverted() const { return m_phaseInverted; }
    void setPhaseInverted(bool on);
    const QString& channelConfig() const { return m_channelConfig; }
    /// The volume section's menu: sets the value and schedules the audio commit.
    void chooseChannelFromMenu(const QString& value);
    /// The channel configuration buttons: sets the value and sends the clip's stored
    /// settings with that configuration at once (nothing without a clip).
    void chooseChannelConfiguration(const QString& value);

    // Enhancement (0…100, loudness on/off).
    double noiseRemoval() const { return m_noise; }
    void setNoiseRemoval(double value);
    double hum() const { return m_hum; }
    void setHum(double value);
    bool loudnessEnhance() const { return m_loudness; }
    void setLoudnessEnhance(bool on);
    /// A preset of the strip: the three values set and reported at once.
    void applyPreset(double noise, double hum, bool loudness);

    // Equaliser.
    const EQBandGains& eq() const { return m_eq; }
    void setEQ(const EQBandGains& gains);
    bool showEQ() const { return m_showEQ; }
    void setShowEQ(bool shown);
    /// Every band to 0, reported at once.
    void resetEQ();

    // AI audio.
    bool aiAudioRunning() const { return m_aiRunning; }
    /// The analysis' recommendations (or 40 / 15 / on without one), reported at once.
    void applyAIRecommendations();
    void duckMusic();

    // Dynamics: the clip's dynamics stage.
    struct AudioDynamicsViewState {
        bool compressorEnabled = false;
        double compressorThreshold = -12;
        double compressorRatio = 3;
        double compressorAttack = 5;
        double compressorRelease = 50;
        double compressorMakeupGain = 0;
        bool limiterEnabled = false;
        double limiterThreshold = -1;
        bool noiseGateEnabled = false;
        double noiseGateThreshold = -40;
        bool operator==(const AudioDynamicsViewState&) const = default;
    };
    const AudioDynamicsViewState& dynamics() const { return m_dynamics; }
    /// Each value held to its row's range (a value that is not a number changes
    /// nothing); schedules the dynamics commit.
    void setDynamics(const AudioDynamicsViewState& dynamics);
    /// The record the dynamics commit sends: the clip's stored one (its knee and gate
    /// range kept) with the section's switches and values.
    CompressorSettings dynamicsRecord() const;

    // A/V sync.
    double syncOffsetFrames() const { return m_syncOffset; }
    void setSyncOffsetFrames(double frames);
    /// Sends "sync audio offset N" (when bound) and sets the offset back to 0.
    void applySyncOffset();
    bool syncAnalysisRunning() const { return m_syncRunning; }
    const QString& lastSyncResult() const { return m_lastSyncResult; }
    /// Measures the clip's sound against the paired video's on a worker.
    void autoDetectSync();

    // Loudness.
    APSLoudnessTarget loudnessTarget() const { return m_target; }
    void setLoudnessTarget(APSLoudnessTarget target);
    /// The clip's range measured after EBU R128; none until measured (or unreadable).
    const std::optional<LoudnessMeasurement>& loudness() const { return m_loudnessReading; }
    bool measuringLoudness() const { return m_measuringLoudness; }

    const AudioInspectorMedia& media() const { return m_media; }
    /// The files to measure; a change measures the loudness again (while an analysis is there).
    void setMedia(AudioInspectorMedia media);

Q_SIGNALS:
    void changed();

private:
    void scheduleAudioCommit();
    void scheduleEnhanceCommit();
    void scheduleEQCommit();
    void scheduleDynamicsCommit();
    struct PendingCommit {
        Scheduler::TaskId task = 0;
        bool pending = false;
    };
    void restart(PendingCommit& commit, void (AudioInspectorModel::*action)());
    void sendAudio();
    void seedAudio(const AudioSettings& audio);
    void sendEnhance();
    void sendEQ();
    void sendDynamics();
    void seedDynamics(const std::optional<Clip>& clip);
    void measureLoudness();
    template <class T>
    void assign(T& field, T value, void (AudioInspectorModel::*schedule)());

    std::optional<Clip> m_clip;
    std::optional<ClipAudioAnalysis> m_autoAudio;
    AudioInspectorCallbacks m_callbacks;
    Scheduler& m_scheduler;
    bool m_analyzing = false;

    double m_volume = 0;
    double m_pan = 0;
    bool m_muted = false;
    bool m_solo = false;
    bool m_phaseInverted = false;
    QString m_channelConfig = QStringLiteral("stereo");
    double m_noise = 0;
    double m_hum = 0;
    bool m_loudness = false;
    EQBandGains m_eq;
    bool m_showEQ = false;
    bool m_aiRunning = false;
    AudioDynamicsViewState m_dynamics;
    double m_syncOffset = 0;
    bool m_syncRunning = false;
    QString m_lastSyncResult;
    APSLoudnessTarget m_target = APSLoudnessTarget::streaming;
    std::optional<LoudnessMeasurement> m_loudnessReading;
    bool m_measuringLoudness = false;
    AudioInspectorMedia m_media;

    PendingCommit m_audioCommit;
    /// The audio settings the document held when seeded or last sent.
    std::optional<AudioSettings> m_documentAudio;
    PendingCommit m_enhanceCommit;
    PendingCommit m_eqCommit;
    PendingCommit m_dynamicsCommit;
    /// The clip's dynamics record as seeded or last sent (defaults without one).
    CompressorSettings m_documentDynamics;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<JobSlot<QString>> m_syncJob;
    std::unique_ptr<JobSlot<std::optional<LoudnessMeasurement>>> m_loudnessJob;
};

} // namespace oryn
