// A stabilised clip played before its camera motion is measured starts the pass
// from the viewer: the pass shows on the editor's analysis strip with its
// progress, and the strip's Stop cancels it.

#include "App/Editor/StabilizationStrip.h"

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Analysis/StabilizationPasses.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Platform/Foundation/JobRegistry.h"
#include "SessionHandlerFixture.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QSemaphore>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

constexpr int kFrames = 30;

class StabilizationStripTest : public ::testing::Test {
protected:
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    StabilizationPasses passes{JobRegistry::media(), QString()};
    BackgroundProgress progress;
    StabilizationStrip strip{passes, progress};
    /// Each measured frame of a held pass takes one permit.
    QSemaphore frames;

    void TearDown() override
    {
        frames.release(1 << 20);
        JobRegistry::media().waitForIdle();
    }

    StabilizationPassSource source()
    {
        const QString path =
            fixtures.make(QStringLiteral("stabilization_strip_pattern_v1.mkv"), [](const QString& out) {
                return test::MediaFixtures::ffmpeg(
                    {"-f", "lavfi", "-i", "testsrc2=s=160x90:r=30:d=1", "-c:v", "ffv1", out});
            });
        StabilizationPassSource s;
        s.filePath = path;
        s.durationSeconds = double(kFrames) / 30.0;
        return s;
    }
    void holdPasses()
    {
        passes.setFrameGate([this] { frames.acquire(); });
    }
};

TEST_F(StabilizationStripTest, AViewerPassShowsItsProgressOnTheStripAndLeavesItWhenDone)
{
    const StabilizationPassSource s = source();
    ASSERT_FALSE(s.filePath.isEmpty());
    holdPasses();
    QSignalSpy moved(&passes, &StabilizationPasses::requestProgressed);
    QSignalSpy ended(&passes, &StabilizationPasses::requestEnded);
    passes.request(s);
    // The first frame is measured; the pass waits before the next one.
    ASSERT_TRUE(moved.wait(600'000));
    EXPECT_TRUE(progress.analysisRunning());
    EXPECT_EQ(progress.analysisLabel(), QStringLiteral("Stabilizing stabilization_strip_pattern_v1.mkv\u2026"));
    EXPECT_NEAR(progress.analysisProgress(), 1.0 / kFrames, 1e-9);
    frames.release(4);
    while (progress.analysisProgress() < 5.0 / kFrames - 1e-9)
        ASSERT_TRUE(moved.wait(600'000));
    EXPECT_NEAR(progress.analysisProgress(), 5.0 / kFrames, 1e-9);

    frames.release(1 << 20);
    ASSERT_TRUE(ended.wait(600'000));
    EXPECT_FALSE(progress.analysisRunning());
    EXPECT_TRUE(passes.find(s)) << "the pass was measured";
}

TEST_F(StabilizationStripTest, StopCancelsThePassWhichALaterRequestStartsAgain)
{
    const StabilizationPassSource s = source();
    ASSERT_FALSE(s.filePath.isEmpty());
    holdPasses();
    QSignalSpy moved(&passes, &StabilizationPasses::requestProgressed);
    QSignalSpy ended(&passes, &StabilizationPasses::requestEnded);
    QSignalSpy finished(&passes, &StabilizationPasses::passFinished);
    passes.request(s);
    ASSERT_TRUE(moved.wait(600'000));
    ASSERT_TRUE(progress.analysisRunning());

    progress.endAnalysis(); // the strip's Stop
    EXPECT_TRUE(passes.isStopped(s));
    frames.release(1 << 20);
    ASSERT_TRUE(ended.wait(600'000));
    ASSERT_TRUE(finished.count() > 0 || finished.wait(600'000));
    EXPECT_FALSE(progress.analysisRunning());
    EXPECT_FALSE(passes.find(s)) << "a stopped pass keeps no track";
    EXPECT_FALSE(passes.failure(s)) << "a stopped pass is no failure";

    // The viewer asks again on its next frame: the stopped pass stays stopped.
    passes.request(s);
    EXPECT_FALSE(passes.progress(s));
    EXPECT_FALSE(progress.analysisRunning());

    // Playback started again: the next request runs the pass to its end.
    passes.setFrameGate({});
    passes.allowStopped();
    EXPECT_FALSE(passes.isStopped(s));
    passes.request(s);
    EXPECT_TRUE(passes.progress(s));
    ended.clear();
    ASSERT_TRUE(ended.wait(600'000));
    EXPECT_TRUE(passes.find(s));
}

// An export that waits for the viewer's pass still gets the clip's motion when
// the user stops that pass: it measures the clip itself.
TEST_F(StabilizationStripTest, AnExportWaitingForAStoppedPassMeasuresTheClipItself)
{
    const StabilizationPassSource s = source();
    ASSERT_FALSE(s.filePath.isEmpty());
    holdPasses();
    QSignalSpy moved(&passes, &StabilizationPasses::requestProgressed);
    passes.request(s);
    ASSERT_TRUE(moved.wait(600'000));
    JobRegistry exportJobs(1);
    QSemaphore waiting;
    auto exported = exportJobs.start([&](JobContext&) {
        waiting.release();
        return passes.measureHere(s);
    });
    waiting.acquire();
    progress.endAnalysis();
    frames.release(1 << 20);
    exported.future().waitForFinished();
    const auto track = exported.future().result();
    ASSERT_TRUE(track.has_value()) << track.error().toStdString();
    EXPECT_EQ((*track)->motions.size(), kFrames);
}

// Another run holding the strip keeps it; the pass takes the strip when it is free.
TEST_F(StabilizationStripTest, APassWaitsForTheStripWhileAnotherRunHoldsIt)
{
    const StabilizationPassSource s = source();
    ASSERT_FALSE(s.filePath.isEmpty());
    holdPasses();
    progress.startAnalysis(QStringLiteral("Detecting scene cuts\u2026"));
    const quint64 other = progress.analysisRun();
    QSignalSpy moved(&passes, &StabilizationPasses::requestProgressed);
    passes.request(s);
    ASSERT_TRUE(moved.wait(600'000));
    EXPECT_EQ(progress.analysisLabel(), QStringLiteral("Detecting scene cuts\u2026"));
    progress.endAnalysis(other);
    EXPECT_TRUE(progress.analysisRunning());
    EXPECT_TRUE(progress.analysisLabel().startsWith(QStringLiteral("Stabilizing ")));
    EXPECT_NEAR(progress.analysisProgress(), 1.0 / kFrames, 1e-9);
    EXPECT_FALSE(passes.isStopped(s)) << "the other run's end stops nothing";
}

// The editor's session shows the application's passes on its strip; a pass stopped
// there runs again once playback starts again.
class StabilizationStripSession : public test::SessionHandlerTest {
protected:
    std::unique_ptr<QTemporaryDir> cache = test::makeTempDir();
    QSemaphore frames;

    void SetUp() override
    {
        StabilizationPasses::shared().setCacheFolder(cache->path());
        StabilizationPasses::shared().forgetMemory();
        StabilizationPasses::shared().setFrameGate([this] { frames.acquire(); });
    }
    void TearDown() override
    {
        StabilizationPasses::shared().setFrameGate({});
        frames.release(1 << 20);
        JobRegistry::media().waitForIdle();
        StabilizationPasses::shared().setCacheFolder({});
        StabilizationPasses::shared().forgetMemory();
    }
};

TEST_F(StabilizationStripSession, TheSessionsStripShowsAndStopsTheViewersPass)
{
    const QString path = fixtures.make(QStringLiteral("stabilization_strip_pattern_v1.mkv"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x90:r=30:d=1", "-c:v", "ffv1", out});
    });
    ASSERT_FALSE(path.isEmpty());
    StabilizationPassSource s;
    s.filePath = path;
    s.durationSeconds = 1.0;
    StabilizationPasses& passes = StabilizationPasses::shared();
    QSignalSpy moved(&passes, &StabilizationPasses::requestProgressed);
    QSignalSpy ended(&passes, &StabilizationPasses::requestEnded);
    passes.request(s);
    ASSERT_TRUE(moved.wait(600'000));
    BackgroundProgress& strip = session->progress();
    EXPECT_TRUE(strip.analysisRunning());
    EXPECT_EQ(strip.analysisLabel(), StabilizationStrip::labelFor(path));
    EXPECT_GT(strip.analysisProgress(), 0.0);

    strip.endAnalysis(); // Stop
    frames.release(1 << 20);
    ASSERT_TRUE(ended.wait(600'000));
    EXPECT_TRUE(passes.isStopped(s));
    EXPECT_FALSE(passes.find(s));

    session->playbackEngine().setIsPlaying(true);
    EXPECT_FALSE(passes.isStopped(s)) << "playing again lets the viewer ask for the pass once more";
    session->playbackEngine().setIsPlaying(false);
}

} // namespace
} // namespace oryn
