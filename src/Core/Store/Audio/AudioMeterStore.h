#pragma once

#include "Core/Engine/Audio/AudioMeterTap.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace oryn {

class Scheduler;

/// One channel bar of the audio meter.
struct AudioMeterChannel {
    int id = 0;
    double level = -60.0; ///< dB on the −60…0 scale
    double peak = -60.0; ///< held peak, dB; −60 is the floor
    bool holding = false;
    QString label;
    bool clipping = false; ///< a sample reached −0.5 dBFS since the last peak reset

    bool operator==(const AudioMeterChannel&) const = default;
};

/// The audio meter: eight channel bars, loudness readouts and a status line, fed
/// from the audio actually being played (`AudioMeterTap`). While metering runs a
/// tick every 0.08 s reads what was played since the last tick: the level of each
/// channel by the chosen style, a peak that falls 0.3 dB a tick, and the BS.1770
/// momentary, short-term and integrated loudness and true peak since the start.
/// Without playback the bars rest at the floor and the readouts say nothing was
/// measured. Nothing leaves the machine.
///
/// Lives on the GUI thread; its clock is the injected scheduler.
class AudioMeterStore : public QObject {
    Q_OBJECT
public:
    enum class MeterStyle { rms, vu, ppm };
    static QList<MeterStyle> allMeterStyles();
    static QString rawValue(MeterStyle style); ///< "RMS", "VU", "PPM"

    static constexpr qint64 kTickMs = 80;
    static constexpr double kFloorDB = -60.0;
    /// Loudness readouts below this mean "nothing measured".
    static constexpr double kNoLoudness = -70.0;

    AudioMeterStore(AudioMeterTap& tap, Scheduler& scheduler, QObject* parent = nullptr);
    ~AudioMeterStore() override;

    const QList<AudioMeterChannel>& channels() const { return m_channels; }
    bool showPeakHold() const { return m_showPeakHold; }
    void setShowPeakHold(bool show);
    MeterStyle meterStyle() const { return m_meterStyle; }
    void setMeterStyle(MeterStyle style);
    bool isRunning() const { return m_isRunning; }
    double targetLUFS() const { return m_targetLUFS; }
    double currentLUFS() const { return m_currentLUFS; }
    double shortTermLUFS() const { return m_shortTermLUFS; }
    double integratedLUFS() const { return m_integratedLUFS; }
    double truePeak() const { return m_truePeak; } ///< dBTP; kNoLoudness until something played
    const QString& status() const { return m_status; }
    /// Channels of the audio last played (0 before any).
    int sourceChannels() const { return m_sourceChannels; }

    void startMetering();
    void stopMetering();
    void resetPeaks();
    /// One tick now (the timer calls it; tests may too).
    void updateMeters();

Q_SIGNALS:
    void changed();

private:
    void scheduleTick();

    AudioMeterTap& m_tap;
    Scheduler& m_scheduler;
    std::unique_ptr<AudioMeterTap::Listener> m_listener;
    quint64 m_tick = 0;

    QList<AudioMeterChannel> m_channels;
    bool m_showPeakHold = true;
    MeterStyle m_meterStyle = MeterStyle::rms;
    bool m_isRunning = false;
    double m_targetLUFS = -23.0;
    double m_currentLUFS = kNoLoudness;
    double m_shortTermLUFS = kNoLoudness;
    double m_integratedLUFS = kNoLoudness;
    double m_truePeak = kNoLoudness;
    QString m_status;
    int m_sourceChannels = 0;
};

} // namespace oryn
