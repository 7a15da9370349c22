/*
 * Keeps a level, held peak and loudness for the master and each bus, refreshed by a repeating
 * timer. start() attaches listeners to the mix's taps and arms the timer; each tick takes what
 * arrived, applies the fall and hold rules and emits changed() if something visible moved. stop()
 * detaches the listeners and returns the meters to their defaults. An offline loudness pass runs
 * beside this with its own state and signal.
 */
#include "Core/Store/Audio/AudioMixMeters.h"

#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Platform/Foundation/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Zero, negative and NaN input fail the test and give the floor, which keeps log10 away from them.
// A linear 0.5 gives about -6 dB.
double toDB(double linear)
{
    return linear > 0 ? std::max(20.0 * std::log10(linear), MixMeterLevel::kFloorDB) : MixMeterLevel::kFloorDB;
}

/// Live loudness from a reading: -70 LUFS (nothing measured) for what the library
/// could not tell yet.
double lufs(double value)
{
    return std::isfinite(value) ? std::max(value, -70.0) : -70.0;
}

} // namespace

AudioMixMeters::AudioMixMeters(std::shared_ptr<MixMeterTaps> taps, Scheduler& scheduler, JobRegistry* jobs,
                               QObject* parent)
    : QObject(parent)
    , m_taps(std::move(taps))
    , m_scheduler(scheduler)
    , m_measureJobs(jobs ? *jobs : JobRegistry::shared())
{
    // Creates the master's entry, which master() reads with at() and which would throw if it were
    // missing; setBusIDs therefore spares this key.
    m_meters[QString::fromLatin1(kMasterKey)];
    m_measureJobs.setProgressHandler([this](float fraction) {
        m_measureProgress = fraction;
        Q_EMIT measurementChanged();
    });
}

AudioMixMeters::~AudioMixMeters()
{
    if (m_tick)
        m_scheduler.cancel(m_tick);
}

// Makes the listener match the running state, so it can be called for a new meter at any time.
// While stopped, or without taps, the meter has none and start() attaches it later.
void AudioMixMeters::listen(const QString& key, Meter& meter)
{
    if (!m_running || !m_taps) {
        meter.listener.reset();
        return;
    }
    AudioMeterTap& tap = key == QLatin1String(kMasterKey) ? m_taps->master() : m_taps->bus(key);
    meter.listener = tap.listen(true);
}

void AudioMixMeters::setBusIDs(const QStringList& ids)
{
    if (ids == m_busIDs)
        return;
    m_busIDs = ids;
    // Buses that stay keep their level and hold, so reordering or adding a bus does not make the
    // other meters jump.
    for (auto it = m_meters.begin(); it != m_meters.end();) {
        if (it->first != QLatin1String(kMasterKey) && !ids.contains(it->first))
            it = m_meters.erase(it);
        else
            ++it;
    }
    for (const QString& id : ids) {
        if (m_meters.count(id) == 0)
            listen(id, m_meters[id]);
    }
    Q_EMIT changed();
}

MixMeterLevel AudioMixMeters::bus(const QString& id) const
{
    if (id == QLatin1String(kMasterKey))
        return {};
    const auto it = m_meters.find(id);
    return it != m_meters.end() ? it->second.level : MixMeterLevel{};
}

MixMeterLevel AudioMixMeters::master() const
{
    return m_meters.at(QString::fromLatin1(kMasterKey)).level;
}

void AudioMixMeters::start()
{
    if (m_running)
        return;
    m_running = true;
    for (auto& [key, meter] : m_meters)
        listen(key, meter);
    scheduleTick();
    Q_EMIT changed();
}

void AudioMixMeters::stop()
{
    if (!m_running)
        return;
    m_running = false;
    // The pending tick is cancelled and its handle cleared, so a later start() arms a fresh one.
    if (m_tick)
        m_scheduler.cancel(m_tick);
    m_tick = 0;
    for (auto& [key, meter] : m_meters) {
        meter.listener.reset();
        meter.level = MixMeterLevel{};
        meter.holdTicks = 0;
    }
    Q_EMIT changed();
}

void AudioMixMeters::scheduleTick()
{
    // A one-shot timer that arms itself again; 1000 / 24 in whole numbers is 41 ms. m_running is
    // read after tick() because a slot on changed() may have called stop().
    m_tick = scheduleFor(m_scheduler, kTickMs, this, [this] {
        m_tick = 0;
        tick();
        if (m_running)
            scheduleTick();
    });
}

bool AudioMixMeters::step(Meter& meter)
{
    const MixMeterLevel before = meter.level;
    MixMeterLevel& level = meter.level;
    double arrived = MixMeterLevel::kFloorDB;
    if (meter.listener) {
        const MeterReading reading = meter.listener->take();
        if (reading.frames > 0) {
            double peak = 0;
            // The loudest channel sets the level, and the bound keeps the index inside the
            // reading's array.
            for (int c = 0; c < std::min(reading.channels, MeterReading::kMaxChannels); ++c)
                peak = std::max(peak, reading.peak[size_t(c)]);
            arrived = toDB(peak);
        }
        if (reading.channels > 0) {
            level.loudness.momentaryLUFS = lufs(reading.momentaryLUFS);
            level.loudness.shortTermLUFS = lufs(reading.shortTermLUFS);
            level.loudness.integratedLUFS = lufs(reading.integratedLUFS);
            level.loudness.truePeakDBFS = reading.truePeak > 0 ? 20.0 * std::log10(reading.truePeak) : -120.0;
        }
    }
    // From -10 dB with -20 arriving, the level goes to -10.5, not straight to -20; with -3
    // arriving it jumps to -3.
    level.levelDB = std::max(arrived, std::max(level.levelDB - kFallDBPerTick, MixMeterLevel::kFloorDB));
    // A new peak loads 48 ticks. The next 48 ticks without a higher level count down to 0, and the
    // peak falls by 0.5 from the one after.
    if (level.levelDB > level.peakDB) {
        level.peakDB = level.levelDB;
        meter.holdTicks = kHoldTicks;
    } else if (meter.holdTicks > 0) {
        --meter.holdTicks;
    } else {
        level.peakDB = std::max(level.peakDB - kFallDBPerTick, MixMeterLevel::kFloorDB);
    }
    level.peakHeld = meter.holdTicks > 0;
    return !(level == before);
}

void AudioMixMeters::tick()
{
    bool moved = false;
    // step() stands first because `||` would otherwise skip the remaining meters once one had
    // moved.
    for (auto& [key, meter] : m_meters)
        moved = step(meter) || moved;
    if (moved)
        Q_EMIT changed();
}

void AudioMixMeters::resetPeaks()
{
    for (auto& [key, meter] : m_meters) {
        // The peak drops to the present level, not to the floor. Loudness restarts in the
        // listener, and the values shown follow with a later tick.
        meter.level.peakDB = meter.level.levelDB;
        meter.holdTicks = 0;
        meter.level.peakHeld = false;
        if (meter.listener)
            meter.listener->resetLoudness();
    }
    Q_EMIT changed();
}

void AudioMixMeters::measure(const AudioMixdownRequest& request)
{
    m_measuring = true;
    m_measureProgress = 0;
    m_measureError.clear();
    Q_EMIT measurementChanged();
    m_measureJobs.start(
        [request](JobContext& job) -> Measured {
            const auto cancel = job.cancelFlag();
            return AudioMixdown::measureBuses(
                request, [&job](double fraction) { job.setProgress(float(fraction)); }, *cancel);
        },
        [this](const Measured& measured) {
            m_measuring = false;
            m_measureProgress = 1;
            // Results are replaced only on success; a failure keeps the older ones beside the new
            // error text.
            if (measured)
                m_measurements = *measured;
            else if (!measured.error().cancelled)
                m_measureError = measured.error().message;
            Q_EMIT measurementChanged();
        });
}

void AudioMixMeters::cancelMeasure()
{
    m_measureJobs.cancel();
    if (!m_measuring)
        return;
    m_measuring = false;
    Q_EMIT measurementChanged();
}

} // namespace oryn
