#include "Core/Engine/Audio/MappedPitchKeeper.h"

#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Platform/Dsp/RubberBandPitchShifter.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Below this speed the picture holds and the sound is silent: the ratio stays.
constexpr double kHeld = 1e-3;

} // namespace

MappedPitchKeeper::MappedPitchKeeper(std::shared_ptr<const ClipTimeMap> map, double framesPerSample,
                                     std::shared_ptr<const qint64> blockStart)
    : m_map(std::move(map))
    , m_framesPerSample(framesPerSample)
    , m_blockStart(std::move(blockStart))
{
}

MappedPitchKeeper::~MappedPitchKeeper() = default;

double MappedPitchKeeper::compensation(double velocity)
{
    const double speed = std::abs(velocity);
    if (!std::isfinite(speed) || speed < kHeld)
        return 1.0;
    return std::clamp(1.0 / speed, 0.125, 8.0);
}

void MappedPitchKeeper::prepare(const AudioProcessSetup& setup)
{
    RubberBandPitchShifter::Setup s;
    s.sampleRate = setup.sampleRate;
    s.channels = setup.channels;
    s.maxBlockFrames = setup.maxBlockFrames;
    s.pitchScale = m_scale;
    s.finer = true;
    // Tape playback moved the formants with the pitch; both go back together, so
    // the sound is as recorded (kept formants would filter it by the shift).
    s.preserveFormants = false;
    s.variablePitch = true;
    m_shifter = std::make_unique<RubberBandPitchShifter>(s);
}

void MappedPitchKeeper::process(float* interleaved, int frames)
{
    if (!m_shifter || frames <= 0)
        return;
    if (m_map && m_blockStart) {
        const double middle = (double(*m_blockStart) + 0.5 * frames) * m_framesPerSample;
        const double velocity = m_map->velocityAt(middle);
        if (std::isfinite(velocity) && std::abs(velocity) >= kHeld) {
            m_scale = compensation(velocity);
            m_shifter->setPitchScale(m_scale);
        }
    }
    m_shifter->process(interleaved, frames);
}

int MappedPitchKeeper::latencyFrames() const
{
    return m_shifter ? m_shifter->latencyFrames() : 0;
}

void MappedPitchKeeper::reset()
{
    if (m_shifter)
        m_shifter->reset();
}

} // namespace oryn
