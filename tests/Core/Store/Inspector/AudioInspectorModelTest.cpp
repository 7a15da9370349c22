// The audio tab's state for one clip: seeding from the clip and its analysis, the
// three 0.25 s commits on a fake clock, adopting a late analysis, presets, the
// channel buttons, Reset EQ, and the tab's pure rules (EQ curve, waveform stride,
// sync command).

#include "Core/Store/Inspector/AudioInspectorModel.h"

#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

// Records what the model sends. Each callback appends to its own list, so a test can check how
// many reports came as well as their values. The callbacks hold this object's address, and a model
// still sends a pending commit while it is destroyed, so a Reports must be declared before the
// model that uses it and must stay in place.
struct Reports {
    QList<AudioSettings> audio;
    QList<std::tuple<double, double, bool>> enhance;
    QList<EQBandGains> eq;
    QStringList commands;

    AudioInspectorCallbacks callbacks()
    {
        AudioInspectorCallbacks c;
        c.onAudioChange = [this](const AudioSettings& a) { audio.append(a); };
        c.onAudioEnhanceChange = [this](double n, double h, bool l) { enhance.append({n, h, l}); };
        c.onAudioEQChange = [this](double a, double b, double m, double d, double e) { eq.append({a, b, m, d, e}); };
        c.onAICommand = [this](const QString& t) { commands.append(t); };
        return c;
    }
};

// Takes volume and pan in the stored scale, where 1.0 is unchanged level and pan runs from -1 to
// 1. The model shows both as percentages, so a stored volume of 0.5 reads as -50.
Clip audioClip(double volume = 1.0, double pan = 0.0)
{
    Clip c = test::clip(QStringLiteral("a"), 0, 60, NLEClipType::audio);
    c.editDetails().audio.volume = volume;
    c.editDetails().audio.pan = pan;
    return c;
}

// Uses the type's name as the id too, so two effects of one type on a clip would share an id.
Effect effect(const QString& type, QMap<QString, CodableValue> parameters)
{
    Effect e;
    e.id = type;
    e.type = test::storedEffectType(type);
    e.parameters = std::move(parameters);
    return e;
}

// Builds an analysis from its recommendations alone. The gains in `eq` run from the low band to
// the high one.
ClipAudioAnalysis recommending(double noise, double hum, bool loudness, EQBandGains eq)
{
    ClipAudioAnalysis a;
    a.label = QStringLiteral("Clean dialogue");
    a.recNoiseRemoval = noise;
    a.recHumRemoval = hum;
    a.recLoudness = loudness;
    a.recEQLow = eq.low;
    a.recEQLowMid = eq.lowMid;
    a.recEQMid = eq.mid;
    a.recEQHighMid = eq.highMid;
    a.recEQHigh = eq.high;
    return a;
}

TEST(AudioInspectorModel, SeedsLevelPanAndChannelsFromTheClip)
{
    // Shown volume is (stored - 1) * 100 and shown pan is stored * 100: 0.5 gives -50, 1.2 gives
    // 20 and -0.25 gives -25. A pan of 7 would be 700 and is held to 100, and NaN falls back to 0
    // for both.
    struct Case {
        double volume, pan;
        double shownVolume, shownPan;
    } cases[] = {{1.0, 0.0, 0, 0}, {0.5, -0.25, -50, -25}, {std::nan(""), std::nan(""), 0, 0}, {1.2, 7, 20, 100}};
    for (const Case& c : cases) {
        FakeScheduler clock;
        Reports r;
        AudioInspectorModel m(audioClip(c.volume, c.pan), std::nullopt, r.callbacks(), clock);
        EXPECT_DOUBLE_EQ(m.volume(), c.shownVolume);
        EXPECT_DOUBLE_EQ(m.pan(), c.shownPan);
        EXPECT_EQ(m.channelConfig(), QStringLiteral("stereo"));
    }
    FakeScheduler clock;
    Reports r;
    AudioInspectorModel none(std::nullopt, std::nullopt, r.callbacks(), clock);
    EXPECT_EQ(none.volume(), 0);
    none.setVolume(-6);
    // 300 ms is past the 250 ms commit delay, so an empty list means that no report is coming, not
    // that it is still waiting.
    clock.advance(300);
    EXPECT_TRUE(r.audio.isEmpty()) << "without a clip nothing is sent";
}

TEST(AudioInspectorModel, EnhancementAndEqualiserSeedFromStoredEffectsElseTheAnalysis)
{
    const ClipAudioAnalysis analysis = recommending(20, 30, true, {-5, 0, 2, 0, 1});
    // Enhancement and equaliser choose their source separately, each as a whole group. A stored
    // noise value of 40 makes hum 0 and loudness false even though the analysis recommends 30 and
    // true, while the equaliser still takes the analysis. A stored loudness value alone does not
    // count, so 20 and 30 stay. Once the low band is stored, the bands come from the effect: high
    // reads 3, and mid, which holds text, reads 0.
    struct Case {
        const char* name;
        QList<Effect> effects;
        bool withAnalysis;
        double noise, hum;
        bool loudness;
        EQBandGains eq;
    } cases[] = {
        {"nothing stored", {}, true, 20, 30, true, {-5, 0, 2, 0, 1}},
        {"nothing at all", {}, false, 0, 0, false, {}},
        {"loudness only",
         {effect("ai_audio_enhance", {{"loudness_enhance", 1.0}})},
         true,
         20,
         30,
         true,
         {-5, 0, 2, 0, 1}},
        {"integer noise",
         {effect("ai_audio_enhance", {{"noise_removal", CodableValue(qint64(40))}})},
         true,
         40,
         0,
         false,
         {-5, 0, 2, 0, 1}},
        {"high band only is not stored", {effect("audio_eq", {{"high", 3.0}})}, false, 0, 0, false, {}},
        {"stored bands",
         {effect("audio_eq", {{"low", 2.0}, {"high", 3.0}, {"mid", CodableValue(QStringLiteral("x"))}})},
         true,
         20,
         30,
         true,
         {2, 0, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        Clip clip = audioClip();
        // The effects have to be on the clip before the model is built, because the model takes
        // its starting values in its constructor.
        clip.editDetails().effects = c.effects;
        FakeScheduler clock;
        Reports r;
        AudioInspectorModel m(clip, c.withAnalysis ? std::optional(analysis) : std::nullopt, r.callbacks(), clock);
        EXPECT_EQ(m.noiseRemoval(), c.noise) << c.name;
        EXPECT_EQ(m.hum(), c.hum) << c.name;
        EXPECT_EQ(m.loudnessEnhance(), c.loudness) << c.name;
        EXPECT_EQ(m.eq(), c.eq) << c.name;
        clock.advance(1000);
        EXPECT_TRUE(r.enhance.isEmpty() && r.eq.isEmpty() && r.audio.isEmpty())
            << c.name << ": seeding reports nothing";
    }
}

TEST(AudioInspectorModel, EachCommitWaitsAQuarterSecondAfterItsLastChange)
{
    FakeScheduler clock;
    Reports r;
    AudioInspectorModel m(audioClip(), std::nullopt, r.callbacks(), clock);
    // Every change restarts the wait. The last ones fall at 200 ms, so nothing has been sent at
    // 440 ms, and at 450 ms a single report carries all of them. The volume is the latest, -20,
    // stored as 1 - 20 / 100 = 0.8.
    m.setVolume(-10);
    clock.advance(100);
    m.setVolume(-20);
    clock.advance(100);
    m.setMuted(true);
    m.setSolo(true);
    clock.advance(240);
    EXPECT_TRUE(r.audio.isEmpty());
    clock.advance(10);
    ASSERT_EQ(r.audio.size(), 1);
    EXPECT_DOUBLE_EQ(r.audio[0].volume, 0.8);
    EXPECT_TRUE(r.audio[0].muted && r.audio[0].solo);
    EXPECT_EQ(r.audio[0].channelConfig, QStringLiteral("stereo"));
    EXPECT_EQ(r.audio[0].phaseInverted, false);

    // Noise removal is held to 100, which is why the report below reads 100 and not 150. The
    // enhancement and the equaliser each send their own report when the same 250 ms have passed.
    m.setNoiseRemoval(150);
    m.setHum(10);
    m.setEQ({1, 2, 3, 4, 5});
    clock.advance(250);
    ASSERT_EQ(r.enhance.size(), 1);
    EXPECT_EQ(r.enhance[0], std::make_tuple(100.0, 10.0, false));
    ASSERT_EQ(r.eq.size(), 1);
    EXPECT_EQ(r.eq[0], (EQBandGains{1, 2, 3, 4, 5}));
    EXPECT_EQ(r.audio.size(), 1) << "the enhancement and equaliser never send the audio settings";

    // Dynamics, the loudness target and the sync slider are view state only.
    auto d = m.dynamics();
    d.compressorEnabled = true;
    d.limiterThreshold = -6;
    m.setDynamics(d);
    m.setLoudnessTarget(APSLoudnessTarget::podcast);
    m.setSyncOffsetFrames(4);
    clock.advance(1000);
    // The sum is one audio, one enhancement and one equaliser report, all from the steps above, so
    // these last changes added to none of the three lists.
    EXPECT_EQ(r.audio.size() + r.enhance.size() + r.eq.size(), 3u);
}

TEST(AudioInspectorModel, APendingCommitIsSentWhenTheTabGoesAway)
{
    FakeScheduler clock;
    Reports r;
    {
        // The inner block ends with no time passed on the clock, so the report can only come from
        // the model's destruction. The later advance of 1000 ms checks that the commit does not
        // fire a second time once the model is gone.
        AudioInspectorModel m(audioClip(), std::nullopt, r.callbacks(), clock);
        m.setPan(40);
    }
    ASSERT_EQ(r.audio.size(), 1);
    EXPECT_DOUBLE_EQ(r.audio[0].pan, 0.4);
    clock.advance(1000);
    EXPECT_EQ(r.audio.size(), 1);
}

TEST(AudioInspectorModel, ALateAnalysisIsAdoptedOnlyIntoUntouchedValues)
{
    {
        FakeScheduler clock;
        Reports r;
        AudioInspectorModel m(audioClip(), std::nullopt, r.callbacks(), clock);
        // Adopting the analysis also commits it: after the usual delay the enhancement and the
        // equaliser report once each. The low gain of -5 is what opens the equaliser.
        m.setAutoAudio(recommending(20, 0, true, {-5, 0, 0, 0, 0}));
        EXPECT_EQ(m.noiseRemoval(), 20);
        EXPECT_TRUE(m.showEQ());
        clock.advance(250);
        EXPECT_EQ(r.enhance.size(), 1);
        EXPECT_EQ(r.eq.size(), 1);
    }
    {
        FakeScheduler clock;
        Reports r;
        AudioInspectorModel m(audioClip(), std::nullopt, r.callbacks(), clock);
        // Touching hum alone keeps out the whole analysis, the equaliser's part included. The
        // user's commit has already been sent when the analysis arrives, so a sent value still
        // counts as touched.
        m.setHum(10);
        clock.advance(250);
        m.setAutoAudio(recommending(20, 30, true, {-5, 0, 0, 0, 0}));
        clock.advance(250);
        EXPECT_EQ(m.hum(), 10);
        EXPECT_EQ(r.enhance.size(), 1) << "only the user's own change";
        EXPECT_TRUE(r.eq.isEmpty());
    }
    {
        // Nothing recommended: values stay 0, one enhancement commit, no equaliser one.
        FakeScheduler clock;
        Reports r;
        AudioInspectorModel m(audioClip(), std::nullopt, r.callbacks(), clock);
        // The low-mid gain of 3 on its own does not count as an equaliser recommendation, so there
        // is no equaliser report and `showEQ` stays false.
        m.setAutoAudio(recommending(0, 0, false, {0, 3, 0, 0, 0}));
        clock.advance(250);
        EXPECT_EQ(r.enhance.size(), 1);
        EXPECT_TRUE(r.eq.isEmpty());
        EXPECT_FALSE(m.showEQ());
    }
}

TEST(AudioInspectorModel, AIRecommendationsPresetsAndResetReportAtOnce)
{
    FakeScheduler clock;
    Reports r;
    AudioInspectorModel m(audioClip(), std::nullopt, r.callbacks(), clock);
    // Without an analysis the recommendations fall back to noise 40, hum 15 and loudness on. They
    // are checked before the clock moves, so they do not go through the 250 ms wait. The running
    // state does need the clock and is over by 300 ms.
    m.applyAIRecommendations();
    ASSERT_EQ(r.enhance.size(), 1);
    EXPECT_EQ(r.enhance[0], std::make_tuple(40.0, 15.0, true));
    EXPECT_TRUE(m.aiAudioRunning());
    m.applyAIRecommendations(); // a second tap while running does nothing
    EXPECT_EQ(r.enhance.size(), 1);
    clock.advance(300);
    EXPECT_FALSE(m.aiAudioRunning());
    EXPECT_TRUE(r.eq.isEmpty());

    // The values are no longer untouched, so this analysis is not adopted by itself. It takes the
    // explicit apply below to bring in its high gain of 2.
    m.setAutoAudio(recommending(0, 0, false, {0, 0, 0, 0, 2}));
    m.applyAIRecommendations();
    EXPECT_EQ(m.eq().high, 2);
    EXPECT_FALSE(m.showEQ()) << "a high band alone does not open the equaliser";
    clock.advance(300);
    EXPECT_EQ(r.eq.size(), 1);

    m.applyPreset(65, 35, true);
    EXPECT_EQ(r.enhance.last(), std::make_tuple(65.0, 35.0, true));
    EXPECT_EQ(m.noiseRemoval(), 65);

    // Reset reports in the call itself. The count is checked again after 1000 ms because a commit
    // left waiting would send the same gains twice.
    const qsizetype before = r.eq.size();
    m.resetEQ();
    ASSERT_EQ(r.eq.size(), before + 1);
    EXPECT_EQ(r.eq.last(), EQBandGains{});
    clock.advance(1000);
    EXPECT_EQ(r.eq.size(), before + 1);

    m.duckMusic();
    EXPECT_EQ(r.commands, QStringList{QStringLiteral("duck music")});

    AudioInspectorModel noClip(std::nullopt, std::nullopt, r.callbacks(), clock);
    noClip.applyAIRecommendations();
    EXPECT_FALSE(noClip.aiAudioRunning()) << "disabled without a clip";
}

TEST(AudioInspectorModel, ChannelButtonsSendTheStoredSettingsAndTheMenuDebounces)
{
    FakeScheduler clock;
    Reports r;
    // The clip stores 0.5 and the edit to 0 means 1.0, so the volume in a report tells which of
    // the two it was built from. The button sends 0.5 at once and leaves the edit waiting, and 250
    // ms later the edit sends 1.0.
    AudioInspectorModel m(audioClip(0.5), std::nullopt, r.callbacks(), clock);
    m.setVolume(0);
    m.chooseChannelConfiguration(QStringLiteral("surround_51"));
    ASSERT_EQ(r.audio.size(), 1);
    EXPECT_EQ(r.audio[0].channelConfig, QStringLiteral("surround_51"));
    EXPECT_DOUBLE_EQ(r.audio[0].volume, 0.5) << "the clip's stored volume, not the pending edit";
    clock.advance(250);
    ASSERT_EQ(r.audio.size(), 2);
    EXPECT_DOUBLE_EQ(r.audio[1].volume, 1.0);

    m.chooseChannelFromMenu(QStringLiteral("surround_51"));
    EXPECT_EQ(r.audio.size(), 2);
    clock.advance(250);
    EXPECT_EQ(r.audio.size(), 3) << "choosing the current item still commits";

    // Without a clip the button still changes the configuration shown, but the count stays at the
    // 3 reports of the first model.
    AudioInspectorModel noClip(std::nullopt, recommending(0, 0, false, {}), r.callbacks(), clock);
    noClip.chooseChannelConfiguration(QStringLiteral("left_only"));
    EXPECT_EQ(noClip.channelConfig(), QStringLiteral("left_only"));
    EXPECT_EQ(r.audio.size(), 3);
}

TEST(AudioInspectorModel, SyncOffsetSendsTheTruncatedFramesAndResets)
{
    // Frames are cut towards zero, not rounded: 7.8 gives 7 and -4.6 gives -4. An offset of -0.4
    // must be written as 0, with no minus sign. Applying also puts the slider back to 0.
    struct Case {
        double offset;
        const char* command;
    } cases[] = {{7.8, "sync audio offset 7"}, {-4.6, "sync audio offset -4"}, {-0.4, "sync audio offset 0"}};
    for (const Case& c : cases) {
        FakeScheduler clock;
        Reports r;
        AudioInspectorModel m(audioClip(), std::nullopt, r.callbacks(), clock);
        m.setSyncOffsetFrames(c.offset);
        m.applySyncOffset();
        EXPECT_EQ(r.commands, QStringList{QString::fromLatin1(c.command)});
        EXPECT_EQ(m.syncOffsetFrames(), 0);
    }
    FakeScheduler clock;
    // No callback is set here, so the model has to check before it calls one. The offset returns
    // to 0 even though no command goes out.
    AudioInspectorModel unbound(audioClip(), std::nullopt, {}, clock);
    unbound.setSyncOffsetFrames(5);
    unbound.applySyncOffset();
    EXPECT_EQ(unbound.syncOffsetFrames(), 0);
    // With no media set there is no paired sound, so the verdict is there as soon as the call
    // returns and the test has nothing to wait for.
    unbound.autoDetectSync();
    EXPECT_EQ(unbound.lastSyncResult(), AudioInspectorRules::syncVerdict(std::nullopt, false));
}

TEST(EQCurve, ValuesAtTheMarkedFrequencies)
{
    // The curve is the equaliser's biquads (EqCurveMatchesSound measures them
    // against the mix): a bell reaches its gain at its centre, a shelf half its
    // gain at its corner, and a bell is narrow enough that +10 dB at 1 kHz is
    // nearly nothing at 100 Hz.
    struct Case {
        // With all five bands at 12, the bell at 1 kHz alone gives the full 12 and its neighbours
        // would add to it. The tight tolerance of 1e-9 holds because the total is limited to 12.
        EQBandGains gains;
        double frequency, expected, tolerance;
    } cases[] = {
        {{0, 0, 10, 0, 0}, 1000, 10, 0.01}, {{0, 10, 0, 0, 0}, 250, 10, 0.01},      {{0, 0, 0, 10, 0}, 4000, 10, 0.01},
        {{6, 0, 0, 0, 0}, 80, 3, 0.05},     {{0, 0, 0, 0, -12}, 12000, -6, 0.05},   {{0, 0, 10, 0, 0}, 100, 0.12, 0.05},
        {{6, 0, 0, 0, 0}, 1000, 0, 0.05},   {{12, 12, 12, 12, 12}, 1000, 12, 1e-9}, {{0, 0, 0, 0, 0}, 80, 0, 1e-9},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AudioInspectorRules::clampedGain(c.gains, c.frequency), c.expected, c.tolerance) << c.frequency;
    // The left edge of a curve 300 wide is 20 Hz and the right edge is 20 kHz.
    EXPECT_NEAR(AudioInspectorRules::curveFrequency(0, 300), 20, 1e-9);
    EXPECT_NEAR(AudioInspectorRules::curveFrequency(300, 300), 20000, 1e-6);
}

TEST(AudioInspectorModel, WaveformStrideAndRoleTables)
{
    // The stride is samples over width: 1000 / 250 = 4. It is at least 1 when there are fewer
    // samples than pixels, as with 100 / 250. A width of 0.5 gives 0, and a loop that stepped by
    // that would never advance, so callers have to test for it.
    EXPECT_EQ(AudioInspectorRules::waveformStride(1000, 250), 4);
    EXPECT_EQ(AudioInspectorRules::waveformStride(100, 250), 1);
    EXPECT_EQ(AudioInspectorRules::waveformStride(100, 0.5), 0);
    EXPECT_EQ(AudioInspectorRules::capitalised(QStringLiteral("voice over")), QStringLiteral("Voice Over"));
    EXPECT_EQ(AudioInspectorRules::subroles(QStringLiteral("Dialogue")), QStringList());
    EXPECT_EQ(AudioInspectorRules::subroles(QStringLiteral("music")).size(), 3);
    EXPECT_EQ(AudioInspectorRules::channelMenuLabel(QString()), QStringLiteral("Stereo"));
    EXPECT_EQ(AudioInspectorRules::channelMenuLabel(QStringLiteral("right_only")), QStringLiteral("Right Only"));
    EXPECT_EQ(AudioInspectorRules::channelConfigurations().size(), 5);
}

} // namespace
} // namespace oryn
