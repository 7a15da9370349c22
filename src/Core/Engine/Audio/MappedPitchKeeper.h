#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"

#include <QtGlobal>

#include <memory>

namespace oryn {

class ClipTimeMap;
class RubberBandPitchShifter;

/// Keeps the pitch of a clip whose speed changes over it: the sound read through
/// the clip's time map is raised by the speed at each moment (as tape is), and
/// this shifter takes that back block by block with the ratio 1 / |speed| there.
/// `blockStart` is where the voice's current block begins (clip samples), written
/// by the voice before the chain runs. Held stretches keep the last ratio.
class MappedPitchKeeper : public AudioProcessor {
public:
    MappedPitchKeeper(std::shared_ptr<const ClipTimeMap> map, double framesPerSample,
                      std::shared_ptr<const qint64> blockStart);
    ~MappedPitchKeeper() override;

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override;
    void reset() override;

    /// The ratio that takes the pitch change of `velocity` back (1/8 … 8).
    static double compensation(double velocity);

private:
    std::shared_ptr<const ClipTimeMap> m_map;
    double m_framesPerSample;
    std::shared_ptr<const qint64> m_blockStart;
    std::unique_ptr<RubberBandPitchShifter> m_shifter;
    double m_scale = 1.0;
};

} // namespace oryn
