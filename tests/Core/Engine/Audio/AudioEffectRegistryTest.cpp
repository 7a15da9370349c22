/*
 * Checks the registry that turns a stored effect record into an audio processor. A small builder
 * makes records with one parameter or none, the registry makes a processor from each, and a
 * constant block run through that processor shows the gain that would be heard. The processed flag
 * is checked beside the sound, because a record that is merely passed through still yields a
 * usable processor.
 */
#include "Core/Engine/Audio/AudioEffectRegistry.h"

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Models/Effects/Effect.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace oryn {
namespace {

Effect effect(const char* type, const char* key, double value, bool enabled = true)
{
    Effect e;
    e.id = QStringLiteral("e");
    e.type = test::storedEffectType(QString::fromLatin1(type));
    e.enabled = enabled;
    // A null key leaves the parameters empty, which is how the cases express a record that carries
    // no value at all; value is then ignored.
    if (key)
        e.parameters.insert(QString::fromLatin1(key), CodableValue(value));
    return e;
}

// Measures gain as the first output sample over the 0.5 put in: at -6 dB, 0.2506 / 0.5 = 0.501.
// The 128 floats are 64 interleaved stereo frames. Because the very first sample is read, a gain
// that fades in from another level would fail.
float processedLevel(AudioProcessor& p)
{
    p.prepare({48000, 2, 64});
    std::vector<float> block(128, 0.5f);
    p.process(block.data(), 64);
    return block[0] / 0.5f;
}

struct RegistryCase {
    const char* tag;
    Effect effect;
    bool processed;
    float gain;
};

TEST(AudioEffectRegistry, MakesTheGainStagesAndPassesTheRestThrough)
{
    const RegistryCase cases[] = {
        {"audio_gain", effect("audio_gain", "gainDB", -6.0), true, float(std::pow(10.0, -6.0 / 20))},
        {"gain_staging", effect("gain_staging", "gainAdjustDB", 6.0), true, float(std::pow(10.0, 6.0 / 20))},
        {"integer gain", effect("audio_gain", "gainDB", 0.0), true, 1.0f},
        {"disabled gain", effect("audio_gain", "gainDB", -20.0, false), false, 1.0f},
        {"unknown type", effect("audio_reverb_unbuilt", "size", 0.4), false, 1.0f},
        {"gain without value", effect("audio_gain", nullptr, 0.0), true, 1.0f},
        {"the assistant's gain key", effect("audio_gain", "gain_db", -6.0), true, float(std::pow(10.0, -6.0 / 20))},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.tag);
        auto made = AudioEffectRegistry::shared().make(c.effect);
        ASSERT_NE(made.processor, nullptr);
        EXPECT_EQ(made.processed, c.processed);
        EXPECT_NEAR(processedLevel(*made.processor), c.gain, 1e-6);
        EXPECT_EQ(made.processor->latencyFrames(), 0);
        EXPECT_EQ(made.processor->gainReductionDB(), 0.0f);
    }
}

TEST(AudioEffectRegistry, TypesSharedWithOtherWritersAreHeardOnlyWithTheChainsKeys)
{
    struct Case {
        Effect effect;
        bool processed;
    };
    const Case cases[] = {
        {effect("audio_denoise", "reduction", 0.5), true},
        {effect("audio_denoise", "sensitivity", 0.2), true},
        {effect("audio_denoise", "aggressiveness", 0.5), true}, // the assistant's own record
        {effect("audio_denoise", "aggressiveness", 0.0), false}, // lowers nothing
        {effect("audio_denoise", nullptr, 0.0), false}, // no keys: nothing to go by
        {effect("audio_eq", "midGain", 3.0), true},
        {effect("audio_eq", "mid", 3.0), true},
        {effect("audio_eq", "bands", 1.0), false},
    };
    for (const Case& c : cases) {
        // value(0) gives an empty string for the record without parameters, so the failure message
        // needs no index into an empty list.
        const QString key = c.effect.parameters.keys().value(0);
        EXPECT_EQ(AudioEffectRegistry::shared().make(c.effect).processed, c.processed)
            << c.effect.type.name().toStdString() << " " << key.toStdString();
    }
}

TEST(AudioEffectRegistry, ARegisteredTypeIsMadeByItsFactory)
{
    // A registry of its own keeps the added type out of shared(), which the other tests use.
    AudioEffectRegistry registry;
    EXPECT_FALSE(registry.contains(test::storedEffectType(QStringLiteral("audio_invert"))));
    struct Invert : AudioProcessor {
        int channels = 2;
        void prepare(const AudioProcessSetup& setup) override { channels = setup.channels; }
        void process(float* x, int frames) override
        {
            for (int i = 0; i < frames * channels; ++i)
                x[i] = -x[i];
        }
    };
    registry.add(test::storedEffectType(QStringLiteral("audio_invert")),
                 [](const Effect&) { return std::make_unique<Invert>(); });
    auto made = registry.make(effect("audio_invert", nullptr, 0));
    EXPECT_TRUE(made.processed);
    EXPECT_FLOAT_EQ(processedLevel(*made.processor), -1.0f);
    // A non-finite gain from a damaged document never reaches the samples.
    auto broken = registry.make(effect("audio_gain", "gainDB", std::nan("")));
    // A NaN passed on would turn the block into NaN, which compares equal to nothing, so this
    // holds only if the gain falls back to unity.
    EXPECT_FLOAT_EQ(processedLevel(*broken.processor), 1.0f);
}

} // namespace
} // namespace oryn
