#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Platform/Dsp/DynamicsStage.h"

namespace oryn {

/// The feed-forward dynamics stage as a treatment of the mix or of a render.
class DynamicsProcessor : public AudioProcessor {
public:
    explicit DynamicsProcessor(const DynamicsStage::Settings& settings)
        : m_stage(settings)
    {
    }

    void prepare(const AudioProcessSetup& setup) override { m_stage.prepare(setup.sampleRate, setup.channels); }
    void process(float* interleaved, int frames) override { m_stage.process(interleaved, frames); }
    void reset() override { m_stage.reset(); }
    float gainReductionDB() const override { return m_stage.gainReductionDB(); }

    DynamicsStage& stage() { return m_stage; }

private:
    DynamicsStage m_stage;
};

} // namespace oryn
