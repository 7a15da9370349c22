/*
 * Drives the playback engine on a fake clock, so playback moves only when a test advances the time
 * and the results are exact. Most tests share a fixture that records the playheads the engine
 * publishes; they set a rate and length, start playback, run some ticks and compare the recorded
 * list. The static rate functions are checked as tables without an engine. The tests at the end
 * make their own clock and engine to check timer lifetime and real frame rates, where a tick is no
 * longer one millisecond.
 */
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/FrameTimer.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace oryn {
namespace {

// At 1000 frames per second the tick interval is exactly one millisecond, so
// advance(1) is one tick; the rate tests further down use real frame rates.
constexpr double kOneTickPerMs = 1000.0;

class PlaybackEngineTest : public ::testing::Test {
protected:
    PlaybackEngineTest()
    {
        // Records every playhead signal, so a tick that moves the playhead twice leaves two
        // entries and one that does not move it leaves none.
        QObject::connect(&engine, &PlaybackEngine::playheadFrameChanged,
                         [this](qint64 frame) { published.push_back(frame); });
    }

    /// Runs `count` ticks and returns the playheads they published.
    std::vector<qint64> ticks(int count)
    {
        // Dropping earlier entries keeps seeks and previous ticks out of the result. The clock
        // advances by count milliseconds, which equals count ticks only while the timer runs at
        // kOneTickPerMs.
        published.clear();
        clock.advance(count);
        return published;
    }

    // The clock must be declared before the engine that is built on it: members are destroyed in
    // reverse order, and the engine cancels its pending tick in the clock when it goes.
    FakeScheduler clock;
    PlaybackEngine engine{clock};
    std::vector<qint64> published;
};

TEST(PlaybackEngineTables, ShuttleRatesDependOnlyOnTheCurrentRate)
{
    struct Row {
        double current;
        double forward;
        double reverse;
    };
    // Going forward, rates from 1 up to 2 give 2, rates from 2 up to 4 give 4, and the rest return
    // to 1; reverse mirrors this. Rates between the steps count too: 1.5 goes to 2 and 3.9 to 4. A
    // rate in the opposite direction starts again at single speed.
    const Row rows[] = {
        {-5, 1, -1},  {-4, 1, -1}, {-3, 1, -4},  {-2, 1, -4}, {-1.5, 1, -2}, {-1, 1, -2}, {-0.5, 1, -1}, {0, 1, -1},
        {0.5, 1, -1}, {1, 2, -1},  {1.5, 2, -1}, {2, 4, -1},  {3.9, 4, -1},  {4, 1, -1},  {8, 1, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlaybackEngine::shuttleForwardRate(row.current), row.forward) << row.current;
        EXPECT_EQ(PlaybackEngine::shuttleReverseRate(row.current), row.reverse) << row.current;
    }
    // A rate that is not a number counts as no shuttle at all and gives single speed in the
    // direction asked for.
    EXPECT_EQ(PlaybackEngine::shuttleForwardRate(std::nan("")), 1);
    EXPECT_EQ(PlaybackEngine::shuttleReverseRate(std::nan("")), -1);
}

TEST(PlaybackEngineTables, FramesPerTickRoundsTheRateHalfAwayFromZero)
{
    struct Row {
        double rate;
        qint64 frames;
    };
    // The result is never zero, so a tick always moves: 0.25 rounds to 0 but gives 1, and −0.25
    // gives −1. The row 2.5 to 3 tells rounding away from zero from rounding to even, which would
    // give 2.
    const Row rows[] = {
        {0, 1},   {0.25, 1}, {0.5, 1},    {1, 1},   {1.49, 1},  {1.5, 2}, {2, 2},
        {2.5, 3}, {4, 4},    {-0.25, -1}, {-1, -1}, {-1.5, -2}, {-4, -4},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlaybackEngine::framesPerTick(row.rate), row.frames) << row.rate;
    EXPECT_EQ(PlaybackEngine::framesPerTick(std::nan("")), 1);
    // An infinite rate saturates at the largest qint64, as converting it directly would be
    // undefined.
    EXPECT_EQ(PlaybackEngine::framesPerTick(std::numeric_limits<double>::infinity()),
              std::numeric_limits<qint64>::max());
}

TEST_F(PlaybackEngineTest, ShuttleForwardGoesOneTwoFourAndBackToOne)
{
    engine.configure(kOneTickPerMs, 1000);
    engine.seek(100);

    // The step is taken from the stored rate, not from whether playback runs, so the first press
    // already gives 2 and not 1.
    engine.shuttleForward(); // paused at the default rate 1
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_EQ(engine.playbackRate(), 2);
    EXPECT_EQ(ticks(3), (std::vector<qint64>{102, 104, 106}));

    engine.shuttleForward();
    EXPECT_EQ(engine.playbackRate(), 4);
    EXPECT_EQ(ticks(2), (std::vector<qint64>{110, 114}));

    engine.shuttleForward();
    EXPECT_EQ(engine.playbackRate(), 1);
    EXPECT_EQ(ticks(2), (std::vector<qint64>{115, 116}));
}

TEST_F(PlaybackEngineTest, ShuttleReverseGoesOneTwoFourAndBackToOne)
{
    engine.configure(kOneTickPerMs, 1000);
    engine.seek(500);

    engine.shuttleReverse(); // from rate 1: backwards one frame per tick
    EXPECT_EQ(engine.playbackRate(), -1);
    EXPECT_EQ(ticks(2), (std::vector<qint64>{499, 498}));
    // The rate is now −2, and the next press makes it −4: 498 goes to 496 and 494, then to 490 and
    // 486.
    engine.shuttleReverse();
    EXPECT_EQ(ticks(2), (std::vector<qint64>{496, 494}));
    engine.shuttleReverse();
    EXPECT_EQ(ticks(2), (std::vector<qint64>{490, 486}));
    engine.shuttleReverse();
    EXPECT_EQ(engine.playbackRate(), -1);
    EXPECT_EQ(ticks(1), (std::vector<qint64>{485}));
}

TEST_F(PlaybackEngineTest, PlayPauseAfterAShuttleResumesAtNormalSpeed)
{
    // No time passes during the two presses, so the rate reaches 4 while the playhead is still at
    // its start.
    engine.configure(kOneTickPerMs, 1000);
    engine.shuttleForward();
    engine.shuttleForward();
    ASSERT_EQ(engine.playbackRate(), 4);

    engine.togglePlayPause();
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_FALSE(engine.hasTimer());
    EXPECT_EQ(engine.playbackRate(), 4); // pausing keeps the rate
    EXPECT_TRUE(ticks(5).empty());

    // Resuming drops the shuttle rate that the pause kept.
    engine.togglePlayPause();
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_EQ(engine.playbackRate(), 1);
    const qint64 from = engine.playheadFrame();
    EXPECT_EQ(ticks(2), (std::vector<qint64>{from + 1, from + 2}));
}

TEST_F(PlaybackEngineTest, ForwardLoopPublishesTheUpperBoundAndAtOnceTheLowerOne)
{
    engine.configure(kOneTickPerMs, 100);
    engine.setLoop(10, 20);
    engine.seek(15);
    engine.togglePlayPause();
    // Seven ticks publish eight frames: the fifth reaches 20 and wraps to 10 within the same tick,
    // so 20 is still shown once before the loop restarts.
    EXPECT_EQ(ticks(7), (std::vector<qint64>{16, 17, 18, 19, 20, 10, 11, 12}));
    EXPECT_EQ(engine.playheadFrame(), 12);
    EXPECT_TRUE(engine.isPlaying());
}

TEST_F(PlaybackEngineTest, ReverseLoopWrapsToTheUpperBoundAtOrBelowTheLowerOne)
{
    engine.configure(kOneTickPerMs, 100);
    engine.setLoop(10, 20);
    engine.seek(12);
    engine.shuttleReverse();
    // The second tick publishes both 10 and 20, so three ticks give four frames.
    EXPECT_EQ(ticks(3), (std::vector<qint64>{11, 10, 20, 19}));
}

TEST_F(PlaybackEngineTest, LoopingNeverStopsAtTheEndsOfTheTimeline)
{
    engine.configure(kOneTickPerMs, 30);
    engine.toggleLoop(); // loops 0 … 30
    engine.seek(29);
    engine.togglePlayPause();
    // The first tick reaches 30 and wraps to 0; without the loop playback would pause there.
    EXPECT_EQ(ticks(2), (std::vector<qint64>{30, 0, 1}));
    EXPECT_TRUE(engine.isPlaying());

    // Reverse at frame 0 with a loop wraps instead of pausing; the wrap target
    // is kept inside the timeline even when the loop reaches past it.
    engine.setLoop(0, 50);
    engine.seek(1);
    engine.shuttleReverse();
    // The loop's upper bound of 50 is cut to the timeline's 30 before it is published.
    EXPECT_EQ(ticks(2), (std::vector<qint64>{0, 30, 29}));
    EXPECT_TRUE(engine.isPlaying());
}

TEST_F(PlaybackEngineTest, ForwardPlaybackPausesAtTheEnd)
{
    engine.configure(kOneTickPerMs, 10);
    engine.seek(8);
    engine.togglePlayPause();
    // The pause comes with the tick that reaches frame 10, so the other three milliseconds publish
    // nothing.
    EXPECT_EQ(ticks(5), (std::vector<qint64>{9, 10}));
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_FALSE(engine.hasTimer());

    // Starting at the end: the first tick keeps the playhead there and pauses.
    engine.togglePlayPause();
    EXPECT_TRUE(ticks(1).empty());
    EXPECT_EQ(engine.playheadFrame(), 10);
    EXPECT_FALSE(engine.isPlaying());
}

TEST_F(PlaybackEngineTest, FourTimesShuttleStopsExactlyAtTheEnd)
{
    engine.configure(kOneTickPerMs, 10);
    engine.seek(3);
    engine.shuttleForward();
    engine.shuttleForward();
    // The second tick would land on 11 and is cut to 10, so the last frame is shown even when the
    // step does not divide the distance.
    EXPECT_EQ(ticks(3), (std::vector<qint64>{7, 10}));
    EXPECT_FALSE(engine.isPlaying());
}

TEST_F(PlaybackEngineTest, ReversePlaybackPausesAtFrameZero)
{
    engine.configure(kOneTickPerMs, 100);
    engine.seek(3);
    engine.shuttleReverse();
    engine.shuttleReverse(); // −2 per tick
    // From 1 the next step would be −1; it is cut to 0 and playback pauses there.
    EXPECT_EQ(ticks(4), (std::vector<qint64>{1, 0}));
    EXPECT_FALSE(engine.isPlaying());
}

TEST_F(PlaybackEngineTest, PlayOnceStopsAtItsEndFrameAndClearsIt)
{
    engine.configure(kOneTickPerMs, 100);
    // A leftover reverse shuttle rate must not affect playOnce(), which sets the rate back to 1.
    engine.setPlaybackRate(-4);
    engine.playOnce(10, 13);
    EXPECT_EQ(engine.playbackRate(), 1);
    EXPECT_EQ(engine.playOnceEnd(), 13);
    EXPECT_EQ(ticks(6), (std::vector<qint64>{11, 12, 13}));
    EXPECT_FALSE(engine.isPlaying());
    // The end has to be cleared on stopping, or the next ordinary playback would stop there as
    // well.
    EXPECT_FALSE(engine.playOnceEnd());
    EXPECT_FALSE(engine.hasTimer());
}

TEST_F(PlaybackEngineTest, PlayOnceWinsOverTheLoopAndClampsOnlyItsStart)
{
    engine.configure(kOneTickPerMs, 100);
    engine.setLoop(0, 20);

    // The end is tested after the move: frame 51 is already past 40, so playback stops. Frame 51
    // is also past the loop's end at 20, yet it does not wrap.
    engine.playOnce(50, 40); // end before start: one frame, then pause
    EXPECT_EQ(ticks(3), (std::vector<qint64>{51}));
    EXPECT_FALSE(engine.isPlaying());

    // The start is raised to 0, while the end stays at 2 as given.
    engine.playOnce(-7, 2);
    EXPECT_EQ(engine.playheadFrame(), 0);
    EXPECT_EQ(ticks(5), (std::vector<qint64>{1, 2}));

    // With looping off, the timeline's own end is what stops playback short of 500.
    engine.setLoopEnabled(false);
    engine.playOnce(98, 500); // an end beyond the timeline stops at the timeline's end
    EXPECT_EQ(ticks(5), (std::vector<qint64>{99, 100}));
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_FALSE(engine.playOnceEnd());
}

TEST_F(PlaybackEngineTest, PauseDuringPlayOnceClearsItsEnd)
{
    engine.configure(kOneTickPerMs, 100);
    engine.playOnce(10, 20);
    ticks(2);
    engine.pause();
    EXPECT_FALSE(engine.playOnceEnd());
    engine.togglePlayPause();
    // Playback resumes from 12, where the pause left it, and twelve ticks lead to 24, past the old
    // end of 20.
    EXPECT_EQ(ticks(12).back(), 24); // plays on past the old end
}

TEST_F(PlaybackEngineTest, LoopSettings)
{
    engine.configure(kOneTickPerMs, 240);

    // No range has been set yet, so turning looping on takes the whole timeline.
    engine.toggleLoop();
    EXPECT_TRUE(engine.loopEnabled());
    EXPECT_EQ(engine.loopRange(), (ClosedFrameRange{0, 240}));
    engine.toggleLoop();
    EXPECT_FALSE(engine.loopEnabled());
    EXPECT_EQ(engine.loopRange(), (ClosedFrameRange{0, 240})); // kept

    engine.setLoop(-10, 900); // not clamped
    EXPECT_TRUE(engine.loopEnabled());
    EXPECT_EQ(engine.loopRange(), (ClosedFrameRange{-10, 900}));
    engine.toggleLoop();
    engine.toggleLoop(); // an existing range is kept when looping turns back on
    EXPECT_EQ(engine.loopRange(), (ClosedFrameRange{-10, 900}));

    // An end before the start clears the range and turns looping off, instead of swapping the two.
    engine.setLoop(20, 10);
    EXPECT_FALSE(engine.loopEnabled());
    EXPECT_FALSE(engine.loopRange());

    // Both ends belong to the range, so equal ends are a valid loop of one frame.
    engine.setLoop(7, 7);
    EXPECT_EQ(engine.loopRange(), (ClosedFrameRange{7, 7}));

    engine.setLoopRange(ClosedFrameRange{9, 3}); // a holder cannot store a reversed range
    EXPECT_FALSE(engine.loopRange());
}

TEST_F(PlaybackEngineTest, EditJumps)
{
    engine.configure(kOneTickPerMs, 300);
    struct Row {
        qint64 playhead;
        QList<qint64> edits;
        qint64 previous;
        qint64 next;
    };
    // Without an earlier edit the jump goes to 0, without a later one to the end at 300.
    // Duplicates and the order of the list make no difference. In the last row 500 is cut to 300,
    // where the playhead already is, so it stays.
    const Row rows[] = {
        {100, {0, 100, 100, 250}, 0, 250},
        {100, {}, 0, 300},
        {100, {250, 40, 90, 250, 180}, 90, 180}, // any order
        {100, {100}, 0, 300}, // the playhead's own frame is never chosen
        {100, {-20, 400}, 0, 300}, // negative and beyond-the-end edits are clamped
        {0, {0, 0}, 0, 300},
        {300, {300, 500}, 0, 300},
    };
    for (const Row& row : rows) {
        engine.seek(row.playhead);
        engine.jumpToPreviousEdit(row.edits);
        EXPECT_EQ(engine.playheadFrame(), row.previous) << row.playhead;
        engine.seek(row.playhead);
        engine.jumpToNextEdit(row.edits);
        EXPECT_EQ(engine.playheadFrame(), row.next) << row.playhead;
    }

    // A playhead written directly past the end is pulled back by a jump.
    engine.setPlayheadFrame(1000);
    engine.jumpToPreviousEdit({600});
    EXPECT_EQ(engine.playheadFrame(), 300);

    engine.seek(50);
    engine.togglePlayPause();
    engine.jumpToNextEdit({120});
    EXPECT_TRUE(engine.isPlaying()); // jumps do not change the play state
}

TEST_F(PlaybackEngineTest, SeekAndStepStayInsideTheTimeline)
{
    engine.configure(kOneTickPerMs, 100);
    struct Row {
        qint64 from;
        qint64 by;
        qint64 expected;
    };
    // The last two rows would overflow if the step were simply added to 50 or subtracted from it;
    // the result has to saturate at the ends of the timeline.
    const Row rows[] = {
        {50, 1, 51},
        {50, -1, 49},
        {50, 10, 60},
        {50, -10, 40},
        {0, -1, 0},
        {5, -10, 0},
        {100, 1, 100},
        {95, 10, 100},
        {50, std::numeric_limits<qint64>::max(), 100},
        {50, std::numeric_limits<qint64>::min(), 0},
    };
    for (const Row& row : rows) {
        engine.seek(row.from);
        engine.step(row.by);
        EXPECT_EQ(engine.playheadFrame(), row.expected) << row.from << " + " << row.by;
    }
    engine.seek(-3);
    EXPECT_EQ(engine.playheadFrame(), 0);
    engine.seek(std::numeric_limits<qint64>::max());
    EXPECT_EQ(engine.playheadFrame(), 100);
}

TEST_F(PlaybackEngineTest, BeforeConfigureTheTimelineIsEmpty)
{
    // The defaults are 30 fps and a length of zero, so every seek is cut back to frame 0.
    EXPECT_EQ(engine.frameRate(), 30);
    engine.seek(50);
    EXPECT_EQ(engine.playheadFrame(), 0);
    engine.togglePlayPause();
    // A frame at 30 fps is due after 33.3 ms, rounded up to 34. That tick finds the playhead at
    // the end and pauses.
    clock.advance(34); // the first tick at 30 fps
    EXPECT_EQ(engine.playheadFrame(), 0);
    EXPECT_FALSE(engine.isPlaying());
}

TEST_F(PlaybackEngineTest, ConfigureKeepsTheRateAndLengthUsable)
{
    engine.configure(kOneTickPerMs, 500);
    engine.seek(400);
    // A rate of 0 becomes 1 and a negative length becomes 0, and the shorter timeline pulls the
    // playhead from 400 to 0.
    engine.configure(0, -5);
    EXPECT_EQ(engine.frameRate(), 1);
    EXPECT_EQ(engine.timelineDurationFrames(), 0);
    EXPECT_EQ(engine.playheadFrame(), 0);

    // Infinities and NaN also fall back to 1, so the rate can always be divided by.
    for (const double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        engine.configure(bad, 10);
        EXPECT_EQ(engine.frameRate(), 1) << bad;
    }

    engine.configure(24, 48);
    engine.seek(30);
    engine.configure(25, 100); // a shorter timeline would pull the playhead in; a longer one leaves it
    EXPECT_EQ(engine.playheadFrame(), 30);
}

TEST_F(PlaybackEngineTest, ARunningTimerKeepsItsIntervalUntilRestarted)
{
    engine.configure(kOneTickPerMs, 100000);
    engine.togglePlayPause();
    // configure() changes the rate the engine reports but leaves the running timer alone, so ticks
    // still come once per millisecond.
    engine.configure(10, 100000);
    EXPECT_EQ(engine.timerRate(), kOneTickPerMs);
    EXPECT_EQ(ticks(10).size(), 10u);
    engine.shuttleForward(); // restarts at the new rate: one tick per 100 ms
    EXPECT_EQ(engine.timerRate(), 10);
    // The argument counts milliseconds here: 99 of them are too few for the 100 ms interval, and
    // one more brings the tick.
    EXPECT_EQ(ticks(99).size(), 0u);
    EXPECT_EQ(ticks(1).size(), 1u);
}

TEST_F(PlaybackEngineTest, ClearingIsPlayingDirectlyHoldsThePlayheadButKeepsTheTimer)
{
    engine.configure(kOneTickPerMs, 100);
    engine.togglePlayPause();
    ticks(3);
    // This writes the flag alone. The timer keeps ticking, but its ticks do not move the playhead
    // while the flag is off.
    engine.setIsPlaying(false);
    EXPECT_TRUE(ticks(5).empty());
    EXPECT_TRUE(engine.hasTimer());

    // Setting it back directly starts no timer of its own: the old one moves on.
    engine.setIsPlaying(true);
    // The playhead stopped at 3, so two ticks give 4 and 5; a second timer would have moved it
    // twice as far.
    EXPECT_EQ(ticks(2), (std::vector<qint64>{4, 5}));
}

TEST_F(PlaybackEngineTest, ADirectPlayheadWriteIsClampedByTheNextTick)
{
    engine.configure(kOneTickPerMs, 100);
    engine.togglePlayPause();
    engine.setPlayheadFrame(-40);
    EXPECT_EQ(engine.playheadFrame(), -40);
    // The step is added first, giving −39, and the result is then raised to 0.
    EXPECT_EQ(ticks(1), (std::vector<qint64>{0}));
}

TEST(PlaybackEngineLifetime, ReleasingTheEngineStopsItsTimerAndPendingTicks)
{
    FakeScheduler clock;
    auto engine = std::make_unique<PlaybackEngine>(clock);
    engine->configure(kOneTickPerMs, 100);
    engine->togglePlayPause();
    // A running timer keeps a single tick scheduled rather than queuing several ahead.
    EXPECT_EQ(clock.pendingCount(), 1);
    // A tick left in the clock would later call into a destroyed engine, so the destructor has to
    // cancel it.
    engine.reset();
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(10); // nothing left to run
}

// Frame stepping at real rates: after T ms exactly ⌊T × rate ÷ 1000⌋ ticks ran.
TEST(PlaybackEngineRates, TicksAtNtscAndFilmRatesLandOnExactFrames)
{
    struct Row {
        double fps;
        qint64 elapsedMs;
        qint64 frames;
    };
    // The pairs around a boundary matter most: at 30 fps, 33 ms is 0.99 of a frame and gives none,
    // while 34 ms gives one. At 30000/1001 fps, 1001 ms is exactly 30 frames, and floating-point
    // error must not lose the last one.
    const Row rows[] = {
        {30, 33, 0},
        {30, 34, 1},
        {30, 100, 3},
        {30, 1000, 30},
        {30, 60000, 1800},
        {29.97, 1000, 29},
        {29.97, 1001, 29},
        {29.97, 10000, 299},
        {29.97, 100000, 2997},
        {30000.0 / 1001.0, 1001, 30},
        {30000.0 / 1001.0, 100100, 3000},
        {23.976, 1000, 23},
        {23.976, 1000000, 23976},
        {24000.0 / 1001.0, 1001, 24},
        {24000.0 / 1001.0, 1001000, 24000},
        {24, 125, 3},
    };
    for (const Row& row : rows) {
        FakeScheduler clock(5000);
        PlaybackEngine engine(clock);
        // The length is far beyond the largest row, so the end of the timeline never limits a
        // result.
        engine.configure(row.fps, 10'000'000);
        engine.togglePlayPause();
        clock.advance(row.elapsedMs);
        EXPECT_EQ(engine.playheadFrame(), row.frames) << row.fps << " fps after " << row.elapsedMs << " ms";
    }
}

TEST(PlaybackEngineRates, AFrameIsNeverDueBeforeItsExactTime)
{
    for (const double fps : {23.976, 24000.0 / 1001.0, 24.0, 25.0, 29.97, 30000.0 / 1001.0, 30.0, 59.94, 60.0}) {
        for (qint64 k = 1; k <= 200000; k += 997) {
            // The two checks together say that the due time is the exact time rounded up to a
            // whole millisecond: frame 1 at 30 fps is due at 33.33 ms, so 34 passes while 33 and
            // 35 fail.
            const qint64 due = FrameTimer::dueOffsetMs(k, fps);
            const double exact = static_cast<double>(k) * 1000.0 / fps;
            // The small allowance covers an exact time that floating-point division puts slightly
            // above a whole millisecond.
            EXPECT_GE(static_cast<double>(due) + 1e-6, exact) << fps << " #" << k;
            EXPECT_LT(static_cast<double>(due) - 1.0, exact) << fps << " #" << k;
        }
    }
}

TEST(PlaybackEngineRates, AnAdvanceThatCoversManyTicksRunsEachOnce)
{
    FakeScheduler clock;
    PlaybackEngine engine(clock);
    engine.configure(29.97, 100000);
    engine.togglePlayPause();
    qint64 moves = 0;
    QObject::connect(&engine, &PlaybackEngine::playheadFrameChanged, [&](qint64) { ++moves; });
    // A slice is shorter than a frame of about 33.4 ms, so many slices contain no tick. In total
    // 10 s × 29.97 = 299.7, which makes 299 ticks.
    for (int i = 0; i < 1000; ++i)
        clock.advance(10); // uneven slices of the same 10 s
    // As many signals as frames means that no tick was lost, repeated or merged with another.
    EXPECT_EQ(moves, 299);
    EXPECT_EQ(engine.playheadFrame(), 299);
}

} // namespace
} // namespace oryn
