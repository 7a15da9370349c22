#include "Core/Store/StoryTools/PrompterScroll.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

constexpr qint64 kMs = 1'000'000;

struct FakeClock {
    qint64 now = 5'000 * kMs;
    PrompterScroll::Clock clock()
    {
        return [this] { return now; };
    }
    /// Advances in steps as late as a busy thread makes them.
    void run(PrompterScroll& scroll, qint64 ms, qint64 stepMs = 23)
    {
        for (qint64 t = 0; t < ms; t += stepMs) {
            now += std::min(stepMs, ms - t) * kMs;
            scroll.step();
        }
    }
};

TEST(PrompterScroll, MovesBySpeedTimesElapsedTimeWhateverTheStepRate)
{
    for (qint64 stepMs : {16, 23, 250}) {
        FakeClock fake;
        PrompterScroll scroll(40, fake.clock());
        scroll.measure(5000);
        scroll.setRunning(true);
        fake.run(scroll, 10'000, stepMs);
        EXPECT_NEAR(scroll.offset(), -400, 1) << stepMs;
    }
}

TEST(PrompterScroll, StopKeepsTheShiftAndTheSpeedIsTakenAtStart)
{
    FakeClock fake;
    PrompterScroll scroll(40, fake.clock());
    scroll.measure(5000);
    scroll.toggle();
    fake.run(scroll, 5'000);
    scroll.setSpeed(100); // takes effect at the next start
    fake.run(scroll, 5'000);
    scroll.toggle();
    EXPECT_NEAR(scroll.offset(), -400, 1);
    fake.now += 60'000 * kMs; // stopped: nothing moves
    scroll.step();
    scroll.toggle();
    fake.run(scroll, 1'000);
    EXPECT_NEAR(scroll.offset(), -500, 1);
}

TEST(PrompterScroll, WrapsOncePastTheFirstMeasuredHeight)
{
    FakeClock fake;
    PrompterScroll scroll(40, fake.clock());
    scroll.setRunning(true);
    fake.run(scroll, 1'000);
    EXPECT_EQ(scroll.offset(), 0); // not measured yet: the text stands still

    scroll.measure(1000);
    scroll.measure(50); // only the first measurement counts
    EXPECT_EQ(scroll.textHeight(), 1000);
    fake.run(scroll, 25'000, 10);
    EXPECT_NEAR(scroll.offset(), -1000, 1);
    fake.run(scroll, 20, 10);
    EXPECT_NEAR(scroll.offset(), 0, 1); // past 1000 points: back at the start
    fake.run(scroll, 2'500, 10);
    EXPECT_NEAR(scroll.offset(), -100, 1);
}

} // namespace
} // namespace oryn::test
