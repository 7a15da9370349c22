#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Platform/Dsp/ReverbNetwork.h"

#include <memory>
#include <vector>

namespace oryn {

struct Effect;

/// A reverb on the comb and all-pass network (ReverbNetwork):
/// out = (1 − mix)·x + mix·reverb(x).
///
/// The registry makes it for the effect chain's "audio_reverb": "dryWet" (0 … 1),
/// "size" (0 … 1, the decay by ReverbNetwork::decayForSize and the room's scale
/// 0.5 … 1.5) and "damping" (0 … 1); missing or damaged numbers take 0.15, 0.4 and 0.5.
/// Other features (the sound design sheet, the effects rack) build one from a
/// size or a decay of their own through `forSize` / the constructor.
class ReverbProcessor : public AudioProcessor {
public:
    ReverbProcessor(const ReverbNetwork::Tuning& tuning, double mix);
    /// The reverb of a room of `size` 0 … 1 mixed in by `mix`.
    static std::unique_ptr<ReverbProcessor> forSize(double size, double damping, double mix);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    void reset() override;

    const ReverbNetwork::Tuning& tuning() const { return m_tuning; }
    double mix() const { return m_mix; }

    static std::unique_ptr<AudioProcessor> make(const Effect& effect);

private:
    ReverbNetwork::Tuning m_tuning;
    double m_mix = 0.15;
    int m_channels = 2;
    ReverbNetwork m_network;
    std::vector<float> m_stereo, m_wet;
};

} // namespace oryn
