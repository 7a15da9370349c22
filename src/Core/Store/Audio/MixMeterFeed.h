#pragma once

#include "Core/Engine/Audio/AudioMeterTap.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace oryn {

class Scheduler;

/// Feeds a mixer view's meters from the taps the mix writes while it plays: one
/// listener per bus id, and a tick 24 times a second (the strip ballistics' rate)
/// that hands the view what each tap measured since the last tick. It runs only
/// while the view is on screen (`start` from showing, `stop` from hiding), so a
/// hidden view costs the audio thread nothing.
///
/// Main thread only; its clock is the injected scheduler.
class MixMeterFeed {
public:
    static constexpr qint64 kTickMs = 1000 / 24;
    using TapLookup = std::function<AudioMeterTap*(const QString& id)>;

    /// `onTick` runs on each tick and reads the taps through `take`.
    MixMeterFeed(Scheduler& scheduler, std::function<void()> onTick);
    ~MixMeterFeed();
    MixMeterFeed(const MixMeterFeed&) = delete;
    MixMeterFeed& operator=(const MixMeterFeed&) = delete;

    /// Listens to the taps of `ids` (`taps` may give none for an id: it reads
    /// nothing) and ticks until `stop`; the tap of `loudnessID` also measures
    /// loudness. Called again, it listens afresh (the buses changed).
    void start(const TapLookup& taps, const QStringList& ids, const QString& loudnessID = {});
    void stop();
    bool isRunning() const { return m_running; }

    /// What the tap of `id` measured since the last take; none when not listened to.
    std::optional<MeterReading> take(const QString& id);
    /// The largest sample of that reading in dBFS; none when nothing played.
    std::optional<double> takePeakDB(const QString& id);
    /// Starts the loudness of `id`'s tap afresh.
    void resetLoudness(const QString& id);

private:
    void scheduleTick();

    Scheduler& m_scheduler;
    std::function<void()> m_onTick;
    std::map<QString, std::unique_ptr<AudioMeterTap::Listener>> m_listeners;
    bool m_running = false;
    quint64 m_tick = 0;
};

} // namespace oryn
