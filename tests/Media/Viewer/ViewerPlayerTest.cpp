// The viewer's player follows the playback engine's one clock: the picture it
// publishes is the frame at the playhead, also in reverse; decoding happens on
// its worker; requests overtaken while it works are dropped.

#include "Media/Viewer/ViewerPlayer.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Media/Composition.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

namespace oryn {
namespace {

/// Waits (on signals, not on time) until the player shows the engine's playhead.
bool showsPlayhead(ViewerPlayer& player, const PlaybackEngine& engine)
{
    // Frames the playhead has since left may be published first, so up to 50 signals are awaited.
    // If the right frame is already showing, the loop does not run at all. The long timeout is
    // only an upper bound, since a signal ends the wait at once.
    QSignalSpy spy(&player, &ViewerPlayer::frameReady);
    for (int i = 0; i < 50 && player.currentFrame().frame != engine.playheadFrame(); ++i)
        spy.wait(600'000);
    // Compares once more, because the loop also ends when its 50 rounds are used up.
    return player.currentFrame().frame == engine.playheadFrame();
}

// Shares an engine run by a hand-driven clock and one indexed test video. The clock is declared
// before the engine that is built on it, so it is constructed first and destroyed last.
class ViewerPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MediaFixtures fixtures(test::fixtureCacheDir());
        source = std::make_shared<const Composition>(Composition::forFile(fixtures.indexedH264Mp4()));
        engine.configure(30, 149);
    }
    FakeScheduler clock;
    PlaybackEngine engine{clock};
    std::shared_ptr<const Composition> source;
};

TEST_F(ViewerPlayerTest, ThePictureIsTheFrameAtThePlayhead)
{
    ViewerPlayer player(engine);
    player.setSource(source);
    ASSERT_TRUE(showsPlayhead(player, engine));
    // The index is read out of the picture itself, so this checks what was decoded and not merely
    // the frame number published beside it.
    EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(player.currentFrame().picture), 0);

    // The order goes forward, back and forward again, so a decoder that could only run on from its
    // last position would fail.
    for (qint64 frame : {42, 7, 120}) {
        engine.seek(frame);
        ASSERT_TRUE(showsPlayhead(player, engine)) << frame;
        EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(player.currentFrame().picture), frame);
    }
}

TEST_F(ViewerPlayerTest, PlayingAndShuttlingInReverseMoveThePicture)
{
    ViewerPlayer player(engine);
    player.setSource(source);
    engine.seek(100);
    ASSERT_TRUE(showsPlayhead(player, engine));
    engine.shuttleReverse(); // reverse at 1×
    ASSERT_TRUE(engine.isPlaying());
    for (int tick = 0; tick < 5; ++tick) {
        clock.advance(34);
        // Lets the event loop deliver what the player's worker has queued for this thread.
        QCoreApplication::processEvents();
    }
    // Makes sure the playhead really moved; otherwise the last check could pass on the picture of
    // frame 100 that was already there.
    ASSERT_LT(engine.playheadFrame(), 100);
    engine.pause();
    ASSERT_TRUE(showsPlayhead(player, engine));
    EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(player.currentFrame().picture), engine.playheadFrame());
}

TEST_F(ViewerPlayerTest, OvertakenRequestsAreDroppedAndTheGradeSplitGetsTheOriginal)
{
    ViewerPlayer player(engine);
    player.setWantsOriginal(true);
    player.setSource(source);
    // The seeks follow each other without a turn of the event loop, so requests pile up faster
    // than they are served.
    for (qint64 f = 1; f <= 30; ++f)
        engine.seek(f);
    ASSERT_TRUE(showsPlayhead(player, engine));
    EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(player.currentFrame().picture), 30);
    // The picture and its ungraded original must belong to the same frame, or the two halves of
    // the split would show different moments.
    EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(player.currentFrame().original), 30);
    // Frame 0 and the 30 seeks make 31 possible requests; fewer renders prove that some were
    // skipped.
    EXPECT_LT(player.renderedCount(), 31);
    EXPECT_GT(player.droppedCount(), 0);

    player.setSource(nullptr);
    EXPECT_TRUE(player.currentFrame().picture.isNull());
}

// Playing a timeline forward, each frame is drawn while the next one decodes; what
// is shown is still the playhead's own frame, through a cut, after a jump back and
// after an edit.
TEST_F(ViewerPlayerTest, PlayingATimelineForwardShowsEachPlayheadsOwnFrame)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    MediaAsset asset;
    asset.id = QStringLiteral("A");
    asset.filePath = fixtures.indexedH264Mp4();
    // Builds a clip at normal speed: the source range is as long as the clip, and sourceOutFrame
    // is one past the last frame used.
    const auto clipAt = [](const QString& id, qint64 start, qint64 duration, qint64 in) {
        Clip c;
        c.id = id;
        c.assetId = QStringLiteral("A");
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceInFrame = in;
        c.sourceOutFrame = in + duration;
        return c;
    };
    Timeline timeline;
    timeline.frameRate = 30;
    // Timeline frames 0 to 5 show source frames 10 to 15, and from timeline frame 6 the source
    // continues at 100. The jump makes a frame from the wrong side of the cut easy to tell.
    timeline.primaryStoryline = {clipAt("c1", 0, 6, 10), clipAt("c2", 6, 30, 100)};
    // Builds a new graph from the given timeline, so an edit is handed to the player by another
    // call of setPictures.
    const auto graphOf = [&](const Timeline& t) {
        RenderGraphBuilder::Request request;
        request.projectSize = QSize(320, 180);
        return std::make_shared<const RenderGraph>(RenderGraphBuilder::build(t, {{asset.id, asset}}, request));
    };
    // The source frame that belongs to a timeline frame. With secondIn 100, frame 3 gives 13 and
    // frame 8 gives 102.
    const auto expected = [](qint64 frame, qint64 secondIn) { return frame < 6 ? 10 + frame : secondIn + frame - 6; };

    ViewerPlayer player(engine);
    player.setSource(source);
    player.setPictures(graphOf(timeline));
    ASSERT_TRUE(showsPlayhead(player, engine));
    engine.togglePlayPause();
    ASSERT_TRUE(engine.isPlaying());
    // Advances the clock step by step and compares after each step, with the playhead read afresh,
    // so it holds however many frames a step covers. 34 is just over the 33.3 ms that a frame
    // lasts at 30 fps.
    const auto playAndCheck = [&](int frames, qint64 secondIn) {
        for (int i = 0; i < frames; ++i) {
            clock.advance(34);
            QCoreApplication::processEvents();
            ASSERT_TRUE(showsPlayhead(player, engine));
            ASSERT_EQ(test::MediaFixtures::decodeFrameIndex(player.currentFrame().picture),
                      expected(engine.playheadFrame(), secondIn))
                << "timeline frame " << engine.playheadFrame();
        }
    };
    playAndCheck(10, 100);
    // Whatever was prepared for the frame after the old playhead is of no use now and must not be
    // shown.
    engine.seek(2); // back, while playing
    ASSERT_TRUE(showsPlayhead(player, engine));
    playAndCheck(6, 100);
    // An edit mid-play: the frame decoded ahead belonged to the old timeline.
    timeline.primaryStoryline[1].sourceInFrame = 40;
    // 40 + 30 keeps the clip's length, so only the source frames change: timeline frame 8 now
    // expects 42 instead of 102.
    timeline.primaryStoryline[1].sourceOutFrame = 70;
    player.setPictures(graphOf(timeline));
    playAndCheck(4, 40);
    engine.pause();
}

} // namespace
} // namespace oryn
