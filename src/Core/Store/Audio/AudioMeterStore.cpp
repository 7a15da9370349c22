/*
 * Turns readings of the played audio into bars, held peaks and loudness figures. startMetering()
 * opens a listener and schedules a tick; each tick takes a reading, updates the channels and
 * schedules the next, until stopMetering() cancels it and drops the listener. The bars carry state
 * between ticks, since the VU and PPM styles and the held peak start from the value shown before.
 * Their rates are per tick and so assume an update every kTickMs.
 */
#include "Core/Store/Audio/AudioMeterStore.h"

#include "Platform/Foundation/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// At 80 ms a tick this is 3.75 dB a second. Unlike the two rates below it is not derived from
// kTickMs, so another tick length would change its speed.
constexpr double kPeakFallPerTick = 0.3;
// A peak programme meter falls 20 dB in 1.7 s; a VU meter integrates over 300 ms.
constexpr double kPpmFallPerTick = 20.0 * AudioMeterStore::kTickMs / 1700.0;
// About 0.234: a bar at −60 with a steady −20 moves to −50.6 on the first tick, then covers the
// same share of what remains.
const double kVuSmoothing = 1.0 - std::exp(-double(AudioMeterStore::kTickMs) / 300.0);
constexpr double kClipLinear = 0.9440608762859234; // −0.5 dBFS

double onScale(double db)
{
    // Silence gives a level of minus infinity, which goes to the floor, as does NaN, which the
    // clamp alone would let through.
    return std::isfinite(db) ? std::clamp(db, AudioMeterStore::kFloorDB, 0.0) : AudioMeterStore::kFloorDB;
}

double loudnessOrNothing(double lufs)
{
    return std::isfinite(lufs) && lufs > AudioMeterStore::kNoLoudness ? lufs : AudioMeterStore::kNoLoudness;
}

} // namespace

QList<AudioMeterStore::MeterStyle> AudioMeterStore::allMeterStyles()
{
    return {MeterStyle::rms, MeterStyle::vu, MeterStyle::ppm};
}

QString AudioMeterStore::rawValue(MeterStyle style)
{
    switch (style) {
    case MeterStyle::rms: return QStringLiteral("RMS");
    case MeterStyle::vu: return QStringLiteral("VU");
    case MeterStyle::ppm: return QStringLiteral("PPM");
    }
    return {};
}

AudioMeterStore::AudioMeterStore(AudioMeterTap& tap, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_tap(tap)
    , m_scheduler(scheduler)
{
    // L and R occur twice, so a channel is told apart by its id, which is also its index in the
    // reading.
    const char* labels[] = {"L", "R", "C", "LFE", "Ls", "Rs", "L", "R"};
    for (int i = 0; i < 8; ++i)
        m_channels.push_back(AudioMeterChannel{i, kFloorDB, kFloorDB, false, QString::fromLatin1(labels[i]), false});
}

AudioMeterStore::~AudioMeterStore()
{
    // The pending tick captures this object and must not fire after it is gone.
    if (m_tick)
        m_scheduler.cancel(m_tick);
}

void AudioMeterStore::setShowPeakHold(bool show)
{
    if (show == m_showPeakHold)
        return;
    m_showPeakHold = show;
    Q_EMIT changed();
}

void AudioMeterStore::setMeterStyle(MeterStyle style)
{
    if (style == m_meterStyle)
        return;
    m_meterStyle = style;
    Q_EMIT changed();
}

void AudioMeterStore::startMetering()
{
    // A second start would begin a second chain of ticks, and m_tick can hold only one of them for
    // cancelling.
    if (m_isRunning)
        return;
    m_isRunning = true;
    m_status = QStringLiteral("Metering active");
    m_listener = m_tap.listen(true);
    scheduleTick();
    Q_EMIT changed();
}

void AudioMeterStore::stopMetering()
{
    if (m_tick)
        m_scheduler.cancel(m_tick);
    m_tick = 0;
    m_listener.reset();
    const QString stopped = QStringLiteral("Stopped");
    // The first stop of a store that never ran still sets the status and emits; repeated ones do
    // nothing. The bars keep their last values.
    if (!m_isRunning && m_status == stopped)
        return;
    m_isRunning = false;
    m_status = stopped;
    Q_EMIT changed();
}

void AudioMeterStore::resetPeaks()
{
    for (AudioMeterChannel& channel : m_channels) {
        channel.peak = kFloorDB;
        channel.clipping = false;
    }
    Q_EMIT changed();
}

void AudioMeterStore::scheduleTick()
{
    m_tick = m_scheduler.schedule(kTickMs, [this] {
        m_tick = 0;
        // Ends the chain when a slot on changed() stopped the metering during the tick before, as
        // that tick still scheduled this one.
        if (!m_isRunning)
            return;
        updateMeters();
        scheduleTick();
    });
}

void AudioMeterStore::updateMeters()
{
    if (!m_listener)
        return;
    const MeterReading reading = m_listener->take();
    m_sourceChannels = reading.channels;
    for (AudioMeterChannel& channel : m_channels) {
        const int c = channel.id;
        // For a stereo source ids 2 to 7 are absent and head for the floor. This check also guards
        // the index into reading.peak below.
        const bool present = c < reading.channels && reading.frames > 0;
        const double rms = present ? onScale(reading.rmsDB(c)) : kFloorDB;
        const double peak = present ? onScale(reading.peakDB(c)) : kFloorDB;
        double level = rms;
        switch (m_meterStyle) {
        case MeterStyle::rms: break;
        case MeterStyle::vu: level = channel.level + (rms - channel.level) * kVuSmoothing; break;
        // Rises to a new peak at once but falls by at most 20 × 80 / 1700 = 0.94 dB a tick: from
        // −10, silence gives −10.94.
        case MeterStyle::ppm: level = std::max(peak, channel.level - kPpmFallPerTick); break;
        }
        channel.level = std::clamp(level, kFloorDB, 0.0);
        channel.peak = channel.peak < peak ? peak : std::max(channel.peak - kPeakFallPerTick, kFloorDB);
        // Tested on the linear sample value and only ever switched on here; resetPeaks() clears
        // it.
        if (present && reading.peak[size_t(c)] >= kClipLinear)
            channel.clipping = true;
    }
    m_currentLUFS = loudnessOrNothing(reading.momentaryLUFS);
    m_shortTermLUFS = loudnessOrNothing(reading.shortTermLUFS);
    m_integratedLUFS = loudnessOrNothing(reading.integratedLUFS);
    // Zero has no logarithm, hence the test. There is no upper limit, unlike the bars: a true peak
    // of 1.12 reads about +0.98 dB.
    m_truePeak = reading.truePeak > 0 ? std::max(kNoLoudness, 20.0 * std::log10(reading.truePeak)) : kNoLoudness;
    Q_EMIT changed();
}

} // namespace oryn
