#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/ClipSoundWindow.h"
#include "Core/Engine/Audio/ClipTimeEffect.h"
#include "Core/Engine/Audio/Effects/AudioCreativeEffectSettings.h"
#include "Core/Engine/Audio/StereoDelay.h"
#include "Platform/Dsp/Biquad.h"
#include "Platform/Dsp/DynamicsStage.h"
#include "Platform/Dsp/ModulatedDelay.h"
#include "Platform/Dsp/ReverbNetwork.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace oryn {

struct Effect;
class RubberBandPitchShifter;

/// The creative effects a clip's "audio_creative_<name>" effect plays.
///
/// Every effect mixes its treated sound with the clip's own: out = (1 − i)·dry + i·wet
/// for the intensity i (0 … 1), the dry sound delayed as much as the wet one lags.
/// `rate` (0.1 … 10) scales the effect's time: slices are 1/rate as long, a ramp
/// runs rate times over the clip, modulation runs rate times as fast.
///
/// - Reverse: the clip's sound backwards (its last frame first).
/// - Stutter: the beat (at the timeline's tempo; one second without one) is cut into
///   `stutterDivision` slices; every slice replays the beat's first one, its last
///   `gap` fraction silent (2 ms ramps at the edges).
/// - Pitch Ramp: librubberband's pitch scale moved from `startSemitone` to
///   `endSemitone` over the clip, the length unchanged.
/// - Reverse Reverb: the reverb of the sound played backwards, turned forwards again,
///   so each sound is preceded by its swelling tail (1.5 s decay).
/// - Vinyl Scratch: a varispeed wobble: the sound read through a delay swept by a
///   3 Hz sine of 60 ms depth, fast enough to run backwards for a moment.
/// - Bit Crush: `bits` levels per polarity (1 … 24) and the rate divided by
///   1 / (1 − `sampleRateReduction`) by holding each sample.
/// - Telephone: 2nd-order high-pass at `lowCut` and low-pass at `highCut`, then a
///   soft clip of drive 1 + 4 × `distortion` (tanh(d·x)/d).
/// - Underwater: a resonant low-pass at `lowPass` (Q 0.707 + 4 × `resonance`) and a
///   chorus mixed by `chorus`.
/// - Radio Voice: the band 1.2 kHz × 2^±(0.5 + 2.5 × `bandwidth`), hiss at
///   `noise` × 0.05, soft clip of drive 1 + 6 × `distortion`.
/// - Megaphone: band 600 Hz … 4.5 kHz, a bell at 1.8 kHz of `midBoost` dB, the
///   compressor (threshold −10 − 20 × `compression` dB, ratio 1 + 7 × `compression`).
///
/// Reverse, Stutter and Reverse Reverb read the clip's sound from elsewhere in the
/// clip through the mix's window (ClipTimeEffect); without one they pass the sound.
class CreativeAudioProcessor : public AudioProcessor, public ClipTimeEffect {
public:
    explicit CreativeAudioProcessor(const AudioCreativeEffectSettings& settings);
    ~CreativeAudioProcessor() override;

    void setWindow(const ClipSoundWindow& window) override;
    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override { return m_latency; }
    void reset() override;
    float gainReductionDB() const override { return m_dynamics.gainReductionDB(); }

    const AudioCreativeEffectSettings& settings() const { return m_s; }
    /// A parameter with every stored value finite; missing ones take the effect's default.
    double param(const char* key) const;

    /// "audio_creative_<name>": the entry in "settingsJSON" (else the effect's name
    /// from the type, "intensity" and the defaults). Null for an entry that does not
    /// read, names another effect than the type or is switched off.
    static std::unique_ptr<AudioProcessor> make(const Effect& effect);
    static constexpr const char* kTypePrefix = "audio_creative_";

private:
    void treat(float* wet, int frames, qint64 at);
    void readReversed(float* wet, int frames, qint64 at);
    void stutter(float* wet, int frames, qint64 at);
    void pitchRamp(float* wet, int frames, qint64 at);
    void reverseReverb(float* wet, int frames, qint64 at);
    void filterAndClip(float* wet, int frames, float drive);
    void bitCrush(float* wet, int frames);
    float noise();

    AudioCreativeEffectSettings m_s;
    double m_intensity = 0.7;
    double m_rate = 1.0;
    ClipSoundWindow m_window;
    AudioProcessSetup m_setup;
    int m_latency = 0;
    std::vector<float> m_wet, m_mono;
    std::vector<Biquad> m_filters;
    DynamicsStage m_dynamics;
    ModulatedDelay m_mod;
    StereoDelay m_dryDelay;
    std::unique_ptr<RubberBandPitchShifter> m_shifter;
    // Reverse reverb: the chunk of wet sound made last.
    ReverbNetwork m_reverb;
    std::vector<float> m_chunk, m_reversed;
    qint64 m_chunkIndex = -1;
    // The entry's parameters as the audio thread reads them, read once.
    float m_drive = 0.0f; ///< soft clip (telephone, radio voice); 0 for none
    float m_hiss = 0.0f;
    int m_division = 8;
    double m_gap = 0.3;
    double m_fromSemitone = -6.0, m_toSemitone = 6.0;
    float m_levels = 128.0f;
    int m_hold = 2;
    // Bit crush: the held frame.
    int m_holdLeft = 0;
    float m_held[2] = {0.0f, 0.0f};
    std::uint32_t m_noise = 0x9E3779B9u;
};

} // namespace oryn
