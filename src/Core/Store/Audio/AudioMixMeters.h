#pragma once

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Models/Audio/LoudnessMeasurement.h"
#include "Core/Store/Audio/MixMeterLevel.h"
#include "Platform/Foundation/JobSlot.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace oryn {

class MixMeterTaps;
class Scheduler;

/// The measured meters of the mixer: one per bus and one for the master, fed by
/// the mix's meter taps while it plays (see MixMeterTaps), and the loudness of an
/// offline "measure" pass. Widget-free: the submix board, the bus strips, the bus
/// panel and the loudness meter view read it.
///
/// Ballistics, per tick (24 a second while running): the level jumps up to the
/// peak that arrived and falls 0.5 dB a tick (12 dB/s) when less arrives; a new
/// peak is held for 48 ticks (2 s), then falls at the same rate. A bus that sent
/// nothing (stopped playback, a muted bus) falls to the floor.
///
/// Lives on the GUI thread; its clock is the injected scheduler.
class AudioMixMeters : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kTickMs = 1000 / 24;
    static constexpr int kHoldTicks = 48;
    static constexpr double kFallDBPerTick = 0.5;
    static constexpr const char* kMasterKey = "master";

    /// Measurements run on `jobs` (the shared registry when null; not owned).
    AudioMixMeters(std::shared_ptr<MixMeterTaps> taps, Scheduler& scheduler, JobRegistry* jobs = nullptr,
                   QObject* parent = nullptr);
    ~AudioMixMeters() override;

    /// The buses to meter (the mixer's, in its order); others are dropped.
    void setBusIDs(const QStringList& ids);
    const QStringList& busIDs() const { return m_busIDs; }

    /// A bus's meter (the floor for an id not metered).
    MixMeterLevel bus(const QString& id) const;
    MixMeterLevel master() const;

    bool isRunning() const { return m_running; }
    void start();
    void stop();
    /// One meter step now (the timer calls it; tests may too).
    void tick();
    void resetPeaks();

    /// Measures every bus and the master over the whole timeline, off the GUI
    /// thread, with progress and cancel; a newer run replaces an older one.
    void measure(const AudioMixdownRequest& request);
    void cancelMeasure();
    bool isMeasuring() const { return m_measuring; }
    double measureProgress() const { return m_measureProgress; }
    /// The last pass's results by bus id and "master"; empty before one finished.
    const QHash<QString, LoudnessMeasurement>& measurements() const { return m_measurements; }
    /// Why the last pass gave nothing (empty when it worked or was cancelled).
    const QString& measureError() const { return m_measureError; }

Q_SIGNALS:
    /// Levels moved (each tick with something to show) or metering started or stopped.
    void changed();
    /// A measurement started, progressed, finished or failed.
    void measurementChanged();

private:
    struct Meter {
        std::unique_ptr<AudioMeterTap::Listener> listener;
        MixMeterLevel level;
        int holdTicks = 0;
    };
    void listen(const QString& key, Meter& meter);
    static bool step(Meter& meter);
    void scheduleTick();

    std::shared_ptr<MixMeterTaps> m_taps;
    Scheduler& m_scheduler;
    QStringList m_busIDs;
    std::map<QString, Meter> m_meters; ///< buses by id, and the master under kMasterKey
    bool m_running = false;
    quint64 m_tick = 0;

    using Measured = std::expected<QHash<QString, LoudnessMeasurement>, AudioMixdown::Error>;
    JobSlot<Measured> m_measureJobs;
    bool m_measuring = false;
    double m_measureProgress = 0;
    QHash<QString, LoudnessMeasurement> m_measurements;
    QString m_measureError;
};

} // namespace oryn
