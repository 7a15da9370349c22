// The viewer's sound: while the engine plays forward at 1× the mix at the playhead
// is decoded ahead and handed out through the meter tap; pause, seek, other rates
// and reverse drop it. Driven without a device, on the engine's fake clock.

#include "Media/Viewer/ViewerAudio.h"
#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Media/Composition.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn {
namespace {

constexpr qint64 kSamplesPerFrame = ViewerAudio::kSampleRate / 30;

class ViewerAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MediaFixtures fixtures(test::fixtureCacheDir());
        // A 1 kHz stereo tone at 0.2 for the first second, then at 0.6.
        path = fixtures.expressionWav(QStringLiteral("viewer_audio_steps"),
                                      QStringLiteral("if(lt(t,1),0.2,0.6)*sin(2*PI*1000*t)|"
                                                     "if(lt(t,1),0.2,0.6)*sin(2*PI*1000*t)"),
                                      3.0);
        source = std::make_shared<const Composition>(Composition::forFile(path));
        engine.configure(30, 90);
    }

    /// Waits (on the signal, not on time) until the decoder has filled the buffer.
    static bool filled(ViewerAudio& audio)
    {
        QSignalSpy spy(&audio, &ViewerAudio::bufferFilled);
        return audio.bufferedFrames() >= ViewerAudio::kBufferFrames || spy.wait(600'000);
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            clock.advance(34);
    }

    FakeScheduler clock;
    PlaybackEngine engine{clock};
    QString path;
    std::shared_ptr<const Composition> source;
};

TEST_F(ViewerAudioTest, TheMetersMeasureTheMixAtThePlayheadLikeFfmpeg)
{
    struct Case {
        qint64 start;
        double amplitude;
    };
    for (const Case c : {Case{0, 0.2}, Case{45, 0.6}, Case{28, 0.6}}) {
        ViewerAudio audio(engine, ViewerAudio::Output::none);
        audio.setSource(source);
        const auto meter = AudioMeterTap::shared().listen(false);
        engine.seek(c.start);
        engine.togglePlayPause();
        ASSERT_TRUE(audio.isActive());
        ASSERT_FALSE(audio.hasDevice());
        ASSERT_TRUE(filled(audio)) << c.start;
        meter->take();
        ticks(12);
        ASSERT_EQ(engine.playheadFrame(), c.start + 12);
        const MeterReading reading = meter->take();
        engine.pause();

        EXPECT_EQ(reading.frames, 12 * kSamplesPerFrame) << c.start;
        ASSERT_EQ(reading.channels, 2);
        const auto ffmpeg =
            test::MediaFixtures::ffmpegLevels(path, c.start * kSamplesPerFrame, (c.start + 12) * kSamplesPerFrame);
        ASSERT_TRUE(ffmpeg.ok);
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_NEAR(reading.rmsDB(ch), ffmpeg.rmsDB, 0.05) << c.start << " channel " << ch;
            EXPECT_NEAR(reading.peakDB(ch), ffmpeg.peakDB, 0.05) << c.start << " channel " << ch;
        }
        EXPECT_NEAR(reading.peakDB(0), 20 * std::log10(c.amplitude), 0.1) << c.start;
        engine.seek(0);
    }
}

TEST_F(ViewerAudioTest, PauseSeekAndOtherRatesDropTheSound)
{
    ViewerAudio audio(engine, ViewerAudio::Output::none);
    audio.setSource(source);
    const auto meter = AudioMeterTap::shared().listen(false);

    engine.togglePlayPause();
    ASSERT_TRUE(filled(audio));
    ticks(3);
    EXPECT_EQ(audio.playedFrames(), 3 * kSamplesPerFrame);

    // Pause: nothing buffered, nothing more handed out.
    engine.pause();
    EXPECT_FALSE(audio.isActive());
    EXPECT_EQ(audio.bufferedFrames(), 0);
    meter->take();
    ticks(3);
    EXPECT_EQ(meter->take().frames, 0);

    // Play again, then seek while playing: the sound starts again at the new playhead.
    engine.togglePlayPause();
    ASSERT_TRUE(filled(audio));
    ticks(2);
    engine.seek(60);
    EXPECT_TRUE(audio.isActive());
    EXPECT_EQ(audio.startSample(), 60 * kSamplesPerFrame);
    EXPECT_EQ(audio.playedFrames(), 0);
    ASSERT_TRUE(filled(audio));
    meter->take();
    ticks(1);
    const MeterReading afterSeek = meter->take();
    EXPECT_EQ(afterSeek.frames, kSamplesPerFrame);
    EXPECT_NEAR(afterSeek.peakDB(0), 20 * std::log10(0.6), 0.1) << "the sound of second 2, not of second 0";

    // Faster shuttle and reverse play no sound.
    engine.shuttleForward();
    ASSERT_NE(engine.playbackRate(), 1.0);
    EXPECT_FALSE(audio.isActive());
    EXPECT_EQ(audio.bufferedFrames(), 0);
    engine.pause();
    engine.seek(60);
    engine.shuttleReverse();
    ASSERT_TRUE(engine.isPlaying());
    ASSERT_LT(engine.playbackRate(), 0);
    EXPECT_FALSE(audio.isActive());
    meter->take();
    ticks(3);
    EXPECT_EQ(meter->take().frames, 0);
    EXPECT_LT(engine.playheadFrame(), 60) << "the picture still moves";

    // Stepping while paused (scrubbing) is silent too.
    engine.pause();
    engine.step(5);
    EXPECT_EQ(meter->take().frames, 0);
}

TEST_F(ViewerAudioTest, AChangeOfSourceStartsAgainAtThePlayhead)
{
    ViewerAudio audio(engine, ViewerAudio::Output::none);
    audio.setSource(source);
    engine.seek(45);
    engine.togglePlayPause();
    ASSERT_TRUE(filled(audio));
    ticks(2);
    audio.setSource(std::make_shared<const Composition>(Composition::forFile(path)));
    EXPECT_EQ(audio.startSample(), 47 * kSamplesPerFrame);
    EXPECT_EQ(audio.playedFrames(), 0);
    audio.setSource(nullptr);
    EXPECT_FALSE(audio.isActive());
    EXPECT_EQ(audio.bufferedFrames(), 0);
}

TEST_F(ViewerAudioTest, ALoopStartsTheSoundAgainAndTheEndStopsDecoding)
{
    ViewerAudio audio(engine, ViewerAudio::Output::none);
    audio.setSource(source);
    engine.setLoop(40, 44);
    engine.seek(42);
    engine.togglePlayPause();
    ASSERT_TRUE(engine.loopEnabled());
    ASSERT_TRUE(filled(audio));
    ticks(2); // 43, then 44 wraps to 40
    ASSERT_EQ(engine.playheadFrame(), 40);
    EXPECT_EQ(audio.startSample(), 40 * kSamplesPerFrame);
    EXPECT_EQ(audio.playedFrames(), 0);
    engine.pause();
    engine.toggleLoop();
    ASSERT_FALSE(engine.loopEnabled());

    // Near the end less than a full buffer is left: the decoder stops there.
    engine.seek(88);
    engine.togglePlayPause();
    ASSERT_TRUE(filled(audio));
    EXPECT_EQ(audio.bufferedFrames(), 3 * ViewerAudio::kSampleRate - 88 * kSamplesPerFrame);
}

TEST_F(ViewerAudioTest, APulledOutputGetsWhatTheMetersSawAndFollowsThePictureClock)
{
    ViewerAudio audio(engine, ViewerAudio::Output::pulled);
    audio.setSource(source);
    const auto meter = AudioMeterTap::shared().listen(false);
    engine.seek(45);
    engine.togglePlayPause();
    ASSERT_TRUE(audio.isPulled());
    ASSERT_TRUE(filled(audio));
    ticks(1);
    EXPECT_EQ(meter->take().frames, 0) << "the clock hands nothing out when a device pulls";

    std::vector<float> block(2 * 4800);
    ASSERT_EQ(audio.pull(block.data(), 4800), 4800);
    const MeterReading reading = meter->take();
    EXPECT_EQ(reading.frames, 4800);
    double peak = 0;
    for (const float s : block)
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    EXPECT_NEAR(20 * std::log10(peak), reading.peakDB(0), 1e-6) << "the tap saw the buffer the device got";
    EXPECT_NEAR(reading.peakDB(0), 20 * std::log10(0.6), 0.1);

    // A device running far ahead of the picture's clock (more than three quarters of
    // a second) is brought back to the playhead.
    ticks(1);
    while (audio.playedFrames() <= ViewerAudio::kSampleRate * 3 / 4 + 2 * kSamplesPerFrame) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return audio.bufferedFrames() > 0; }, 600'000));
        audio.pull(block.data(), 4800);
    }
    ticks(1);
    EXPECT_EQ(audio.startSample(), engine.playheadFrame() * kSamplesPerFrame);
    EXPECT_EQ(audio.playedFrames(), 0);
}

TEST_F(ViewerAudioTest, WithoutADevicePlaybackGoesOnSilentlyAndTheMetersStillMeasure)
{
    // Whatever this machine has: opening never fails loudly, and the player copes
    // with no output at all.
    const auto output = AudioOutput::openDefault(ViewerAudio::kSampleRate, 2, [](float*, qint64) { return 0; });
    ViewerAudio audio(engine, ViewerAudio::Output::device);
    audio.setSource(source);
    const auto meter = AudioMeterTap::shared().listen(false);
    engine.togglePlayPause();
    ASSERT_TRUE(audio.isActive());
    EXPECT_EQ(audio.hasDevice(), output != nullptr);
    ASSERT_TRUE(filled(audio));
    ticks(6);
    EXPECT_EQ(engine.playheadFrame(), 6) << "the clock is not held up by the missing device";
    if (!audio.hasDevice()) { // with a device, the device pulls on its own schedule
        const MeterReading reading = meter->take();
        EXPECT_EQ(reading.frames, 6 * kSamplesPerFrame);
        EXPECT_NEAR(reading.peakDB(1), 20 * std::log10(0.2), 0.1);
    }
    engine.pause();
    EXPECT_EQ(audio.bufferedFrames(), 0);
}

TEST_F(ViewerAudioTest, AnOutputDelayPlaysTheSoundThatMuchAfterThePicture)
{
    // The tone steps from 0.2 to 0.6 at 1 s. Played from 1 s with no delay the
    // first sample is already loud; 120 ms late, the step comes 120 ms in.
    const auto stepAt = [&](double delayMs) -> qint64 {
        ViewerAudio audio(engine, ViewerAudio::Output::pulled);
        audio.setSource(source);
        audio.setOutputDelay(delayMs);
        engine.seek(30);
        engine.togglePlayPause();
        EXPECT_TRUE(filled(audio));
        std::vector<float> block(2 * 9600);
        EXPECT_EQ(audio.pull(block.data(), 9600), 9600);
        engine.pause();
        // The first 1 ms (48 samples) whose peak is loud: where the louder part starts.
        for (qint64 at = 0; at + 48 <= 9600; ++at) {
            float peak = 0;
            for (qint64 i = at; i < at + 48; ++i)
                peak = std::max(peak, std::fabs(block[size_t(2 * i)]));
            if (peak > 0.45f)
                return at;
        }
        return -1;
    };
    EXPECT_LE(stepAt(0), 48);
    const qint64 late = stepAt(120);
    EXPECT_NEAR(double(late), 0.120 * ViewerAudio::kSampleRate - 24, 48.0) << late;

    // From the very start a delay begins with silence, then the programme's first sample.
    ViewerAudio audio(engine, ViewerAudio::Output::pulled);
    audio.setSource(source);
    audio.setOutputDelay(50);
    EXPECT_EQ(audio.outputDelayFrames(), 2400);
    engine.seek(0);
    engine.togglePlayPause();
    ASSERT_TRUE(filled(audio));
    std::vector<float> start(2 * 4800);
    ASSERT_EQ(audio.pull(start.data(), 4800), 4800);
    EXPECT_EQ(*std::max_element(start.begin(), start.begin() + 2 * 2400), 0.0f);
    EXPECT_GT(*std::max_element(start.begin() + 2 * 2400, start.end()), 0.15f);
    audio.setOutputDelay(9999);
    EXPECT_EQ(audio.outputDelayFrames(), ViewerAudio::kSampleRate / 2) << "at most 500 ms";
}

} // namespace
} // namespace oryn
