// The audio tab's DYNAMICS section drives the clip's dynamics stage: each switch and
// value, committed through the tab's 0.25 s commit into the document, is heard in
// the timeline mix that playback and the export play, at the level its static curve
// gives. Undo takes it back out of the mix and the section.

#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Inspector/AudioInspectorModel.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace oryn {
namespace {

using Dynamics = AudioInspectorModel::AudioDynamicsViewState;

constexpr qint64 kFrames = 90;

/// A 1 kHz sine of `peakDB` on both sides, three seconds.
QList<float> sine(double peakDB)
{
    const double a = std::pow(10.0, peakDB / 20);
    const qint64 n = kFrames * test::kSamplesPerFrame;
    QList<float> s(n * 2);
    for (qint64 i = 0; i < n; ++i)
        s[2 * i] = s[2 * i + 1] = float(a * std::sin(2 * std::numbers::pi * 1000 * double(i) / 48000));
    return s;
}

/// The left side's sample peak over 1.0 … 2.5 s of the timeline's mix, in dBFS.
double heardPeakDB(const Timeline& timeline, double inputPeakDB)
{
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("tone"), sine(inputPeakDB));
    auto mix = test::makeMix(timeline, sounds);
    EXPECT_TRUE(mix);
    if (!mix)
        return 0;
    const QList<float> out = test::renderMix(*mix, 0, kFrames * test::kSamplesPerFrame);
    const int channels = mix->channelCount();
    float peak = 0;
    for (qint64 i = 48000; i < 48000 * 5 / 2; ++i)
        peak = std::max(peak, std::abs(out[i * channels]));
    return 20 * std::log10(std::max(double(peak), 1e-9));
}

class AudioInspectorDynamics : public test::StoreTest {
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        freshStore();
    }
    /// One sound clip of the tone, on a store of its own.
    void freshStore()
    {
        Clip c = test::soundClip(QStringLiteral("a"), NLEClipType::audio, 0, kFrames, QStringLiteral("tone"));
        store = makeStore(test::project({test::timeline(QStringLiteral("T"), {c})}));
    }
    std::optional<Clip> inspected() const { return store->currentTimeline()->primaryStoryline.value(0); }

    std::unique_ptr<EditorStore> store;
    FakeScheduler clock;
};

struct Case {
    const char* name;
    std::function<void(Dynamics&)> edit;
    double inputDB;
    double heardDB;
    double tolerance;
};

// clang-format off
const Case kCases[] = {
    // Above the knee: threshold + (input - threshold) / ratio.
    {"compressor", [](Dynamics& d) { d.compressorEnabled = true; d.compressorThreshold = -30; d.compressorRatio = 4; },
     -6, -30 + 24.0 / 4, 1.0},
    {"compressor with make-up gain", [](Dynamics& d) {
         d.compressorEnabled = true; d.compressorThreshold = -30; d.compressorRatio = 4; d.compressorMakeupGain = 6; },
     -6, -30 + 24.0 / 4 + 6, 1.0},
    // The peak detector rides the sine's cycle between its peaks, which a high ratio makes heard.
    {"ratio twenty", [](Dynamics& d) { d.compressorEnabled = true; d.compressorThreshold = -20; d.compressorRatio = 20; },
     -4, -20 + 16.0 / 20, 1.5},
    // The limiter holds the peak at its threshold; the compressor stays out.
    {"limiter", [](Dynamics& d) { d.limiterEnabled = true; d.limiterThreshold = -12; }, -6, -12, 0.6},
    {"limiter below its threshold", [](Dynamics& d) { d.limiterEnabled = true; d.limiterThreshold = -3; }, -6, -6, 0.2},
    // The gate closes on a sound under its threshold (by the stage's range, −60 dB) and passes one above.
    {"gate closed", [](Dynamics& d) { d.noiseGateEnabled = true; d.noiseGateThreshold = -40; }, -50, -110, 6},
    {"gate open", [](Dynamics& d) { d.noiseGateEnabled = true; d.noiseGateThreshold = -40; }, -20, -20, 0.2},
    // Values moved while the switches are off reach nothing.
    {"switched off", [](Dynamics& d) { d.compressorThreshold = -50; d.compressorRatio = 20; d.limiterThreshold = -20; },
     -6, -6, 0.2},
};
// clang-format on

TEST_F(AudioInspectorDynamics, EverySwitchAndValueIsHeardInTheMixAtItsCurvesLevel)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        freshStore();
        const double plain = heardPeakDB(*store->currentTimeline(), c.inputDB);
        EXPECT_NEAR(plain, c.inputDB, 0.1);
        AudioInspectorModel model(inspected(), std::nullopt, InspectorStoreActions::audio(*store, QStringLiteral("a")),
                                  clock);
        Dynamics d = model.dynamics();
        c.edit(d);
        model.setDynamics(d);
        const qsizetype steps = store->undoStack().size();
        clock.advance(AudioInspectorModel::kCommitDelayMs);
        ASSERT_EQ(store->undoStack().size(), steps + 1);
        EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Compressor / Dynamics"));
        EXPECT_NEAR(heardPeakDB(*store->currentTimeline(), c.inputDB), c.heardDB, c.tolerance);
        model.clipChanged(inspected()); // as the inspector passes every change of its clip on
        EXPECT_EQ(model.dynamics().compressorThreshold, d.compressorThreshold);

        // A new tab over the clip shows what the clip holds.
        const AudioInspectorModel reopened(inspected(), std::nullopt, {}, clock);
        EXPECT_EQ(reopened.dynamics(), model.dynamics());

        store->undo();
        EXPECT_NEAR(heardPeakDB(*store->currentTimeline(), c.inputDB), plain, 0.1);
        model.clipChanged(inspected());
        EXPECT_EQ(model.dynamics(), Dynamics{}) << "undo shows the section as the clip now is";
    }
}

TEST_F(AudioInspectorDynamics, ADragIsOneStepAndValuesOutsideTheRowsAreHeldToThem)
{
    AudioInspectorModel model(inspected(), std::nullopt, InspectorStoreActions::audio(*store, QStringLiteral("a")),
                              clock);
    const qsizetype steps = store->undoStack().size();
    Dynamics d = model.dynamics();
    d.compressorEnabled = true;
    for (const double threshold : {-20.0, -30.0, -45.0, -90.0}) {
        d.compressorThreshold = threshold;
        model.setDynamics(d);
        clock.advance(100);
    }
    EXPECT_EQ(model.dynamics().compressorThreshold, -60) << "held to the row's range";
    d.compressorRatio = std::nan("");
    model.setDynamics(d);
    EXPECT_EQ(model.dynamics().compressorRatio, 3) << "a value that is not a number changes nothing";
    clock.advance(AudioInspectorModel::kCommitDelayMs);
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(model.dynamicsRecord().threshold, -60);
    // −6 dBFS into threshold −60, ratio 3: −60 + 54 / 3.
    EXPECT_NEAR(heardPeakDB(*store->currentTimeline(), -6), -42, 1.0);
}

} // namespace
} // namespace oryn
