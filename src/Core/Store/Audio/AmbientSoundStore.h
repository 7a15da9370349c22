#pragma once

#include "Core/Models/Audio/AmbientLayer.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class JobRegistry;
class LibrarySoundMaker;
class Scheduler;
class VoiceoverRecordingEngine;

/// The ambient sound panel's state: the stack of layers in the order they were
/// added, the master level, the room-tone settings and the selected (expanded)
/// layer. The preview plays the stack's mix through the sound output, one at a
/// time, with its real progress; the insert makes the mix's file. Room tone is
/// recorded through a voice-over recording engine, when one is given, for the
/// room-tone length. Nothing is saved: a new store starts empty. GUI thread.
class AmbientSoundStore : public QObject {
    Q_OBJECT
public:
    /// The longest preview, in seconds.
    static constexpr double kPreviewSeconds = 10.0;

    /// A stack only (nothing is heard or made).
    explicit AmbientSoundStore(QObject* parent = nullptr);
    AmbientSoundStore(JobRegistry& jobs, Scheduler& clock, QString cacheFolder, QObject* parent = nullptr);
    ~AmbientSoundStore() override;

    /// The presets the picker offers: all but `custom`, in order.
    static QList<AmbientPreset> pickable();
    /// The row's curve for a preset: 60 values in 0.15 … 0.5.
    static QList<float> waveformFor(AmbientPreset preset);

    const QList<AmbientLayer>& layers() const { return m_layers; }
    QList<AmbientLayer> enabledLayers() const;
    const std::optional<QString>& selectedLayerID() const { return m_selected; }
    double masterVolume() const { return m_master; }
    bool roomToneEnabled() const { return m_roomTone; }
    double roomToneDurationSeconds() const { return m_roomToneSeconds; }
    bool insertAtGaps() const { return m_insertAtGaps; }
    bool isPlaying() const { return m_playing; }
    double previewProgress() const;
    const QString& status() const { return m_status; }
    /// True while the mix for an insert is being made.
    bool isMakingMix() const { return m_making; }

    void addLayer(AmbientPreset preset);
    void removeLayer(const QString& id);
    void selectLayer(const QString& id);
    void setLayerVolume(const QString& id, double volume);
    void setLayerPan(const QString& id, double pan);
    void setLayerEnabled(const QString& id, bool enabled);
    void setMasterVolume(double volume);
    void setRoomToneEnabled(bool on);
    /// Held to 1 … 30 whole seconds.
    void setRoomToneDurationSeconds(double seconds);
    void setInsertAtGaps(bool on);

    /// Starts the stack's preview, or stops the one playing.
    void togglePlay();
    void stopPlaying();
    /// Makes the mix of the enabled layers `seconds` long, then `ready(path)`; a
    /// failure goes to the status line. One mix at a time: a second call while one is
    /// made does nothing.
    void makeMix(double seconds, std::function<void(const QString& path)> ready);

    /// Room tone is recorded through `recorder` (taken over; its takes are kept as
    /// WAV files named "Room Tone …").
    void setRoomToneRecorder(VoiceoverRecordingEngine* recorder);
    /// False without a recorder or an input; `roomToneUnavailableReason` says why.
    bool canRecordRoomTone() const;
    QString roomToneUnavailableReason() const;
    bool isRecordingRoomTone() const;
    double roomToneRecordedSeconds() const;
    /// Records `roomToneDurationSeconds` of room tone, then `ready(path, seconds)`
    /// once its file is whole; what went wrong goes to the status line. While one is
    /// recorded, the call stops it and drops it.
    void recordRoomTone(std::function<void(const QString& path, double seconds)> ready);

Q_SIGNALS:
    void changed();

private:
    AmbientLayer* find(const QString& id);
    void setStatus(const QString& status);

    LibrarySoundMaker* m_maker = nullptr;
    VoiceoverRecordingEngine* m_recorder = nullptr;
    std::function<void(const QString& path, double seconds)> m_roomToneReady;
    double m_roomToneTaken = 0;
    QList<AmbientLayer> m_layers;
    std::optional<QString> m_selected;
    double m_master = 0.7;
    bool m_roomTone = false;
    double m_roomToneSeconds = 5.0;
    bool m_insertAtGaps = true;
    bool m_playing = false;
    bool m_making = false;
    QString m_status;
};

} // namespace oryn
