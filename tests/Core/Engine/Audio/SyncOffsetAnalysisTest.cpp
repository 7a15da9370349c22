/*
 * Tests both halves of lining up two recordings: measuring the offset between them and applying a
 * stored offset to a clip. For measuring, SyncOffsetAnalysis::correlate gets one speech file and a
 * copy delayed by a known number of samples, or a pair that must not match. For applying,
 * syncOffset() packs an offset and channel delays into an effect, and a rendered click shows where
 * the sound ended up. The signs fit together: a late target measures negative, and a negative
 * offset moves a clip's sound earlier.
 */
#include "Core/Engine/Audio/SyncOffsetAnalysis.h"
#include "Core/Engine/Audio/ClipSoundShift.h"
#include "Core/Models/Audio/ChannelDelay.h"
#include "Core/Models/Effects/Effect.h"
#include "MixTestTimeline.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

// About 0.021 ms, the tolerance for delays that need not land on a whole step of the search or of
// the target's rate.
constexpr double kOneSampleMs = 1000.0 / 48000.0;

class SyncOffsetAnalysisTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};

    /// Ten seconds of espeak-ng speech over faint room noise, 48 kHz mono.
    QString speech()
    {
        // Speech is synthesised into a side file first, and ffmpeg runs only if that worked. apad
        // extends the words without end, so the ten-second noise decides the length and also fills
        // the time after the last word. The fixed seed makes the noise repeatable, and normalize=0
        // sums the inputs without scaling them down.
        return fixtures.make(QStringLiteral("sync_speech10_v1.wav"), [this](const QString& out) {
            const QString words = fixtures.folder() + QStringLiteral("/sync_speech_words.wav");
            return MediaFixtures::run(
                       QStringLiteral("espeak-ng"),
                       {QStringLiteral("-w"), words,
                        QStringLiteral("The quick brown fox jumps over the lazy dog while seven bright birds sing. "
                                       "Nobody expected the parade to start so early on a Tuesday morning.")})
                && MediaFixtures::ffmpeg(
                       {"-i", words, "-f", "lavfi", "-i", "anoisesrc=d=10:c=pink:seed=3:a=0.01", "-filter_complex",
                        "[0]aresample=48000,apad[s];[s][1]amix=inputs=2:duration=shortest:normalize=0", "-ar", "48000",
                        "-ac", "1", "-t", "10", "-c:a", "pcm_s16le", out});
        });
    }

    /// The speech delayed by `samples` frames at 48 kHz, then stored at `rate`.
    QString delayed(int samples, int rate)
    {
        const QString source = speech();
        // Delay and rate are both part of the name, so each variant has its own cached file.
        return fixtures.make(
            QStringLiteral("sync_speech10_d%1_r%2_v1.wav").arg(samples).arg(rate), [&](const QString& out) {
                // The S suffix makes adelay count samples. The filter runs before the conversion
                // to the output rate, so 100 samples are 2.083 ms in the 44100 Hz file as well.
                // The ten-second limit cuts off the end that the delay pushed out.
                return MediaFixtures::ffmpeg({"-i", source, "-af", QStringLiteral("adelay=%1S:all=1").arg(samples),
                                              "-ar", QString::number(rate), "-t", "10", "-c:a", "pcm_s16le", out});
            });
    }

    QString silence()
    {
        return fixtures.make(QStringLiteral("sync_silence10_v1.wav"), [](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "10", "-c:a", "pcm_s16le", out});
        });
    }
};

TEST_F(SyncOffsetAnalysisTest, DelaysOnAndOffAnyLagGridReadBackToTheSample)
{
    struct Case {
        int delaySamples;
        int targetRate;
        double expectedMs;
        double toleranceMs;
    };
    // The expected value is minus the delay divided by 48 samples per millisecond: 240 gives -5 ms
    // and 2400 gives -50 ms.
    const Case cases[] = {
        {0, 48000, 0.0, 0.001},
        {240, 48000, -5.000, 0.001},
        {100, 48000, -2.083, kOneSampleMs},
        {100, 44100, -2.083, kOneSampleMs},
        {2400, 44100, -50.0, kOneSampleMs},
    };
    const QString reference = speech();
    ASSERT_FALSE(reference.isEmpty());
    for (const Case& c : cases) {
        const QString target = delayed(c.delaySamples, c.targetRate);
        ASSERT_FALSE(target.isEmpty());
        const SyncOffsetAnalysis found = SyncOffsetAnalysis::correlate(reference, target, 500, 48000);
        ASSERT_TRUE(found.matched()) << c.delaySamples << ": " << found.failure.toStdString();
        EXPECT_NEAR(found.offsetMs, c.expectedMs, c.toleranceMs) << c.delaySamples << " at " << c.targetRate;
        EXPECT_GT(found.confidence, 0.8) << c.delaySamples;
        EXPECT_LE(found.confidence, 1.0);
    }
}

TEST_F(SyncOffsetAnalysisTest, NoMatchIsAResultWithAReasonNotAnOffsetOfZero)
{
    const QString talk = speech();
    const QString quiet = silence();
    const QString noise = fixtures.make(QStringLiteral("sync_other_noise_v1.wav"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "anoisesrc=d=10:c=white:seed=41:a=0.2", "-ar", "48000", "-c:a", "pcm_s16le", out});
    });
    // The name says WAV but the content is plain text, so the failure has to come from reading it.
    const QString text = fixtures.textFile(QStringLiteral("sync_not_audio.wav"), "not a sound file");
    struct Case {
        const char* name;
        QString reference, target;
        const char* reason;
    };
    const Case cases[] = {
        {"two silent files", quiet, quiet, "is silent"},
        {"unrelated noise", talk, noise, "No matching sound"},
        {"not a sound file", talk, text, "no sound that can be read"},
        {"no target", talk, QString(), "Select a clip"},
    };
    for (const Case& c : cases) {
        const SyncOffsetAnalysis found = SyncOffsetAnalysis::correlate(c.reference, c.target, 500, 48000);
        // matched() is what tells a failure from a true offset of zero, which the undelayed pair
        // in the test above produces.
        EXPECT_FALSE(found.matched()) << c.name;
        EXPECT_TRUE(found.failure.contains(QLatin1String(c.reason))) << c.name << ": " << found.failure.toStdString();
        EXPECT_EQ(found.confidence, 0.0) << c.name;
    }
}

TEST_F(SyncOffsetAnalysisTest, ACancelledSearchEndsWithoutAResult)
{
    // Set before the call, so the outcome does not depend on timing. The same pair matches at -5
    // ms when it is not cancelled.
    std::atomic<bool> cancel{true};
    const SyncOffsetAnalysis found = SyncOffsetAnalysis::correlate(speech(), delayed(240, 48000), 500, 48000, &cancel);
    EXPECT_FALSE(found.matched());
}

Effect syncOffset(double offsetMs, const QList<ChannelDelay>& delays)
{
    // The delays travel as JSON text inside one string parameter, while the offset is stored as a
    // number.
    Json array = Json::array();
    for (const ChannelDelay& d : delays)
        array.push_back(toJson(d));
    Effect e;
    e.id = QStringLiteral("e");
    e.type = ClipSoundShift::kEffectType;
    e.parameters.insert(QStringLiteral("offsetMs"), CodableValue(offsetMs));
    e.parameters.insert(QStringLiteral("channelDelaysJSON"), CodableValue(QString::fromStdString(array.dump())));
    return e;
}

/// The first sample of `channel` above half scale, in samples.
qint64 onset(const QList<float>& interleaved, int channel)
{
    // Steps through stereo frames, so the result is a frame index, equal to the time in samples.
    // If nothing is loud enough the result is -1, which no case expects.
    for (qsizetype i = 0; i * 2 + channel < interleaved.size(); ++i) {
        if (std::abs(interleaved[i * 2 + channel]) > 0.5f)
            return i;
    }
    return -1;
}

TEST_F(SyncOffsetAnalysisTest, TheAppliedOffsetAndSideDelaysMoveTheClipsSoundInTheMix)
{
    // A click at 1 s on both sides.
    QList<float> click(48000 * 3 * 2, 0.0f);
    // 48 frames, or 1 ms, at 0.7, which is above the 0.5 that onset() looks for.
    for (int i = 48000; i < 48000 + 48; ++i)
        click[2 * i] = click[2 * i + 1] = 0.7f;
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("s"), click);
    struct Case {
        const char* name;
        double offsetMs;
        double leftMs, rightMs;
        bool rightEnabled;
        qint64 left, right; ///< expected onsets
    };
    // One millisecond is 48 samples, and the clip's offset adds to each side's delay. -20.5 ms is
    // -984 samples, so 47016. In "sides apart" the left moves by 10 - 4 = 6 ms to 48288 and the
    // right by 10 + 6 = 16 ms to 48768.
    const Case cases[] = {
        {"no shift", 0, 0, 0, true, 48000, 48000},
        {"sound later", 10, 0, 0, true, 48480, 48480},
        {"sound earlier", -20.5, 0, 0, true, 47016, 47016},
        {"sides apart", 10, -4, 6, true, 48288, 48768},
        {"a disabled side delays nothing", 0, 5, 7, false, 48240, 48000},
    };
    for (const Case& c : cases) {
        Clip clip = test::soundClip(QStringLiteral("c"), NLEClipType::audio, 0, 90, QStringLiteral("s"));
        // The third entry belongs to neither side of the stereo sound. Its 50 ms would shift an
        // onset by 2400 samples, and no expected value contains that.
        clip.editDetails().effects = {
            syncOffset(c.offsetMs,
                       {{QStringLiteral("1"), QStringLiteral("Left (Ch 1)"), c.leftMs, true},
                        {QStringLiteral("2"), QStringLiteral("Right (Ch 2)"), c.rightMs, c.rightEnabled},
                        {QStringLiteral("3"), QStringLiteral("Mic (Ch 3)"), 50, true}})};
        Timeline t;
        t.id = QStringLiteral("T");
        t.frameRate = 30;
        t.durationFrames = 90;
        t.primaryStoryline = {clip};
        auto mix = test::makeMix(t, sounds);
        ASSERT_NE(mix, nullptr) << c.name;
        // The mix must count this effect as handled rather than report it as left out.
        EXPECT_TRUE(mix->report().notProcessedEffects.isEmpty()) << c.name;
        mix->prepare(4096);
        QList<float> out;
        // Blocks follow each other from frame 0, so an index into out is a timeline position. None
        // exceeds the 4096 given to prepare(); the last one holds the remaining 1792 frames.
        for (qint64 at = 0; at < 96000; at += 4096)
            out.append(test::renderMix(*mix, at, std::min<qint64>(4096, 96000 - at)));
        EXPECT_EQ(onset(out, 0), c.left) << c.name;
        EXPECT_EQ(onset(out, 1), c.right) << c.name;
    }
}

TEST_F(SyncOffsetAnalysisTest, StoredValuesThatAreNotNumbersShiftNothing)
{
    Effect e = syncOffset(0, {});
    // An infinite offset and cut-off JSON must both come out as the default shift, without an
    // exception.
    e.parameters.insert(QStringLiteral("offsetMs"), CodableValue(std::numeric_limits<double>::infinity()));
    e.parameters.insert(QStringLiteral("channelDelaysJSON"), CodableValue(QStringLiteral("[{\"broken\"")));
    EXPECT_EQ(ClipSoundShift::of({e}, 48000), ClipSoundShift{});
    e.enabled = false;
    // The disabled effect is passed over and the enabled one still counts: 100 ms at 48000 Hz is
    // 4800 samples.
    EXPECT_EQ(ClipSoundShift::of({syncOffset(100, {}), e}, 48000).sourceDelay, 4800);
}

} // namespace
} // namespace oryn
