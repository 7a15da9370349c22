#pragma once

#include "Core/Engine/Audio/AudioMeterTap.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include <memory>

namespace oryn {

class Scheduler;

/// The phase meter's state, measured from the audio being played (`AudioMeterTap`):
/// every 0.08 s the stereo correlation ΣLR / √(ΣL²·ΣR²) of what was played since
/// the last tick, the mid and side levels, the balance and the goniometer's dots
/// (real sample pairs, x = (L − R)/2, y = (L + R)/2). Without sound the values hold
/// and `hasSignal` is false. Nothing leaves the machine.
///
/// Lives on the GUI thread; its clock is the injected scheduler.
class PhaseMeterStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kTickMs = 80;

    PhaseMeterStore(AudioMeterTap& tap, Scheduler& scheduler, QObject* parent = nullptr);
    ~PhaseMeterStore() override;

    double correlationValue() const { return m_correlation; }
    const QList<QPointF>& lissajousPoints() const { return m_points; }
    bool isRunning() const { return m_isRunning; }
    double midLevel() const { return m_midLevel; } ///< 0…1 over −60…0 dBFS
    double sideLevel() const { return m_sideLevel; } ///< 0…1 over −60…0 dBFS
    double channelBalance() const { return m_balance; } ///< (left dB − right dB) / 30
    bool hasSignal() const { return m_hasSignal; }

    /// "In Phase", "Slight Spread", "Wide Spread", "Phase Issues", "Out of Phase!";
    /// "No Signal" before any sound.
    QString correlationLabel() const;
    /// Correlation of `frames` interleaved stereo frames; 0 when a side is silent.
    static double correlation(double sumLR, double sumLL, double sumRR);

    void start();
    void stop();
    /// One tick now (the timer calls it; tests may too).
    void tick();

Q_SIGNALS:
    void changed();

private:
    void scheduleTick();

    AudioMeterTap& m_tap;
    Scheduler& m_scheduler;
    std::unique_ptr<AudioMeterTap::Listener> m_listener;
    quint64 m_timer = 0;

    double m_correlation = 0;
    QList<QPointF> m_points;
    bool m_isRunning = false;
    double m_midLevel = 0;
    double m_sideLevel = 0;
    double m_balance = 0;
    bool m_hasSignal = false;
};

} // namespace oryn
