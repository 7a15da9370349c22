/*
 * Plays generated sounds into a meter tap and checks what the level and phase meters show. The
 * tone helper supplies a WAV file, and play decodes it and writes it to the tap in small buffers.
 * A meter takes up what was written on its next tick, so the tests start the meter, play, and then
 * advance the fake clock by one tick. Expected values follow from the amplitudes of the sines, and
 * for loudness from ffmpeg's measurement of the same file.
 */
#include "Core/Store/Audio/AudioMeterStore.h"
#include "Core/Store/Audio/PhaseMeterStore.h"

#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Media/AudioPcmReader.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace oryn;

namespace {

// Built on first use and then shared by all tests in the process.
test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// Plays a file into the tap as the player would hand it to the sink: decoded,
/// interleaved, in buffers of 1,024 frames. Returns the frames played.
qint64 play(AudioMeterTap& tap, const QString& path)
{
    // A file that can't be opened gives 0 frames, which some callers assert against before they
    // trust the readings.
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return 0;
    qint64 played = 0;
    const int rate = (*reader)->sampleRate();
    std::vector<float> interleaved;
    (void)(*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        const int channels = int(planes.size());
        const size_t frames = planes.front().size();
        // The buffer is kept between blocks and only resized. Its size is in samples, frames times
        // channels.
        interleaved.resize(frames * size_t(channels));
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                interleaved[f * size_t(channels) + size_t(c)] = planes[c][f];
        // Counts in frames, so the offset into the buffer is multiplied by the channel count. A
        // block of 2,500 frames goes out as 1,024, 1,024 and 452.
        for (size_t at = 0; at < frames; at += 1024) {
            const size_t count = std::min<size_t>(1024, frames - at);
            tap.write(interleaved.data() + at * size_t(channels), qint64(count), channels, rate);
        }
        played += qint64(frames);
        return true;
    });
    return played;
}

// The expression holds one formula per channel, separated by |. The tag goes with the expression:
// meter_both is asked for in several tests, each time with the same formulas.
QString tone(const char* tag, const char* expression, const QString& layout = {})
{
    return fixtures().expressionWav(QString::fromLatin1(tag), QString::fromLatin1(expression), 4, 48000, layout);
}

class MeterTest : public ::testing::Test {
protected:
    AudioMeterTap tap;
    FakeScheduler clock;
};

TEST_F(MeterTest, NothingPlayedRestsAtTheFloor)
{
    AudioMeterStore meter(tap, clock);
    meter.startMetering();
    EXPECT_EQ(meter.status(), QStringLiteral("Metering active"));
    clock.advance(AudioMeterStore::kTickMs);
    for (const AudioMeterChannel& ch : meter.channels()) {
        EXPECT_EQ(ch.level, AudioMeterStore::kFloorDB);
        EXPECT_EQ(ch.peak, AudioMeterStore::kFloorDB);
    }
    // Without any sound the loudness values carry their own "nothing measured" constant, apart
    // from the floor used for the bars.
    EXPECT_EQ(meter.integratedLUFS(), AudioMeterStore::kNoLoudness);
    EXPECT_EQ(meter.truePeak(), AudioMeterStore::kNoLoudness);
    meter.stopMetering();
    EXPECT_EQ(meter.status(), QStringLiteral("Stopped"));
    // Stopping must also cancel the scheduled tick, or the clock would go on calling the meter.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(MeterTest, LevelsAndLoudnessOfWhatWasPlayedMatchFfmpeg)
{
    // A 1 kHz sine at −20 dBFS peak in both channels: −23 dBFS RMS.
    const QString path = tone("meter_both", "0.1*sin(2*PI*1000*t)|0.1*sin(2*PI*1000*t)");
    const auto reference = test::MediaFixtures::ffmpegLoudness(path);
    ASSERT_TRUE(reference.ok);
    AudioMeterStore meter(tap, clock);
    meter.startMetering();
    ASSERT_GT(play(tap, path), 0);
    // The whole file is in the tap by now, so this single tick takes up all four seconds.
    clock.advance(AudioMeterStore::kTickMs);
    EXPECT_EQ(meter.sourceChannels(), 2);
    for (int c : {0, 1}) {
        // An amplitude of 0.1 is -20 dBFS, and the RMS of a sine lies 3.01 dB below its peak.
        EXPECT_NEAR(meter.channels()[c].level, -23.01, 0.05) << c;
        EXPECT_NEAR(meter.channels()[c].peak, -20.0, 0.05) << c;
        EXPECT_FALSE(meter.channels()[c].clipping);
    }
    // The meter has eight bars, and those without a source channel must rest at the floor.
    for (int c = 2; c < 8; ++c)
        EXPECT_EQ(meter.channels()[c].level, AudioMeterStore::kFloorDB) << c;
    EXPECT_NEAR(meter.integratedLUFS(), reference.integrated, 0.1);
    EXPECT_NEAR(meter.truePeak(), reference.truePeak, 0.2);
    // The tone is steady, so the short-term reading equals the integrated one.
    EXPECT_NEAR(meter.shortTermLUFS(), reference.integrated, 0.1);

    // Nothing more is played: levels drop, the held peak falls 0.3 dB a tick.
    clock.advance(AudioMeterStore::kTickMs);
    EXPECT_EQ(meter.channels()[0].level, AudioMeterStore::kFloorDB);
    EXPECT_NEAR(meter.channels()[0].peak, -20.3, 0.05);
}

TEST_F(MeterTest, EachChannelOfASurroundFileHasItsOwnBar)
{
    const QString path = tone(
        "meter_51",
        "0.5*sin(2*PI*400*t)|0.25*sin(2*PI*500*t)|0.125*sin(2*PI*600*t)|0|0.5*sin(2*PI*700*t)|0.05*sin(2*PI*800*t)",
        QStringLiteral("5.1(side)"));
    AudioMeterStore meter(tap, clock);
    meter.startMetering();
    ASSERT_GT(play(tap, path), 0);
    clock.advance(AudioMeterStore::kTickMs);
    EXPECT_EQ(meter.sourceChannels(), 6);
    // Each value is the amplitude in dB less 3.01 for RMS. For 0.5 that is -6.02 - 3.01 = -9.03,
    // and for 0.05 it is -26.02 - 3.01 = -29.03. The silent fourth channel shows -60.
    const double expected[] = {-9.03, -15.05, -21.07, -60.0, -9.03, -29.03};
    for (int c = 0; c < 6; ++c)
        EXPECT_NEAR(meter.channels()[c].level, expected[c], 0.1) << c;
    EXPECT_EQ(meter.channels()[6].level, AudioMeterStore::kFloorDB);
}

// An amplitude of 0.999 lies less than 0.01 dB below full scale and already counts as clipping,
// while 0.5 in the other channel does not.
TEST_F(MeterTest, ClippingLatchesUntilThePeaksAreReset)
{
    const QString path = tone("meter_full", "0.999*sin(2*PI*997*t)|0.5*sin(2*PI*997*t)");
    AudioMeterStore meter(tap, clock);
    meter.startMetering();
    play(tap, path);
    clock.advance(AudioMeterStore::kTickMs);
    EXPECT_TRUE(meter.channels()[0].clipping);
    EXPECT_FALSE(meter.channels()[1].clipping);
    // No new sound comes with this tick, so the mark has to be held from the one before.
    clock.advance(AudioMeterStore::kTickMs);
    EXPECT_TRUE(meter.channels()[0].clipping);
    meter.resetPeaks();
    EXPECT_FALSE(meter.channels()[0].clipping);
    EXPECT_EQ(meter.channels()[0].peak, AudioMeterStore::kFloorDB);
}

TEST_F(MeterTest, StylesDifferOnlyInBallistics)
{
    const QString path = tone("meter_both", "0.1*sin(2*PI*1000*t)|0.1*sin(2*PI*1000*t)");
    AudioMeterStore meter(tap, clock);
    meter.setMeterStyle(AudioMeterStore::MeterStyle::ppm);
    meter.startMetering();
    play(tap, path);
    clock.advance(AudioMeterStore::kTickMs);
    EXPECT_NEAR(meter.channels()[0].level, -20.0, 0.05); // a peak meter reads the peak
    clock.advance(AudioMeterStore::kTickMs);
    // The expected fall in one tick is 20 × 80 / 1700, about 0.94 dB, which gives -20.94. The
    // default style drops straight to the floor in the same place.
    EXPECT_NEAR(meter.channels()[0].level, -20.0 - 20.0 * 80 / 1700, 0.05); // and falls slowly
}

// One signal with the correlation it must give. A null label means that the text isn't checked,
// because the value lies on a border and rounding could tip it either way.
struct PhaseCase {
    const char* tag;
    const char* expression;
    double correlation;
    const char* label;
};

// A sine against its cosine averages to zero over whole periods. A silent right channel also gives
// 0, as there is nothing to correlate with.
const PhaseCase kPhases[] = {
    {"phase_same", "0.3*sin(2*PI*440*t)|0.3*sin(2*PI*440*t)", 1.0, "In Phase"},
    {"phase_opposite", "0.3*sin(2*PI*440*t)|-0.3*sin(2*PI*440*t)", -1.0, "Out of Phase!"},
    {"phase_quarter", "0.3*sin(2*PI*440*t)|0.3*cos(2*PI*440*t)", 0.0, nullptr}, // on the border of two labels
    {"phase_left", "0.3*sin(2*PI*440*t)|0", 0.0, "Phase Issues"},
};

class PhaseMeter : public ::testing::TestWithParam<PhaseCase> { };

TEST_P(PhaseMeter, CorrelationOfRealSamples)
{
    const PhaseCase& c = GetParam();
    AudioMeterTap tap;
    FakeScheduler clock;
    PhaseMeterStore meter(tap, clock);
    meter.start();
    play(tap, tone(c.tag, c.expression));
    clock.advance(PhaseMeterStore::kTickMs);
    ASSERT_TRUE(meter.hasSignal());
    EXPECT_NEAR(meter.correlationValue(), c.correlation, 0.01);
    if (c.label) {
        EXPECT_EQ(meter.correlationLabel(), QString::fromLatin1(c.label));
    }
    EXPECT_FALSE(meter.lissajousPoints().isEmpty());
    // Every dot is a real pair: in phase, the side is zero.
    if (c.correlation == 1.0) {
        // The side value is on the x axis. It vanishes when both channels are equal, so the figure
        // is an upright line.
        for (const QPointF& p : meter.lissajousPoints()) {
            EXPECT_NEAR(p.x(), 0.0, 1e-6);
        }
    }
}

// The tag becomes part of the test name, so tags have to be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Signals, PhaseMeter, ::testing::ValuesIn(kPhases),
                         [](const auto& p) { return std::string(p.param.tag); });

TEST(PhaseMeterStore, MidAndSideAndNoSignal)
{
    AudioMeterTap tap;
    FakeScheduler clock;
    PhaseMeterStore meter(tap, clock);
    meter.start();
    clock.advance(PhaseMeterStore::kTickMs);
    EXPECT_FALSE(meter.hasSignal());
    EXPECT_EQ(meter.correlationLabel(), QStringLiteral("No Signal"));
    // In phase at −20 dBFS peak: mid RMS −23 dBFS, no side.
    play(tap, tone("meter_both", "0.1*sin(2*PI*1000*t)|0.1*sin(2*PI*1000*t)"));
    clock.advance(PhaseMeterStore::kTickMs);
    // The level is spread over 60 dB: (-23.01 + 60) / 60 is about 0.617 of the bar.
    EXPECT_NEAR(meter.midLevel(), (-23.01 + 60) / 60, 0.005);
    // Compared exactly, as equal channels cancel to zero and the bar rests at its lower end.
    EXPECT_EQ(meter.sideLevel(), 0.0);
    EXPECT_NEAR(meter.channelBalance(), 0.0, 1e-9);
    meter.stop();
    EXPECT_EQ(clock.pendingCount(), 0);
    // A zero among the inputs must give 0 and not the NaN or infinity of a division by zero.
    EXPECT_EQ(PhaseMeterStore::correlation(1, 0, 4), 0.0);
}

} // namespace
