/*
 * Drives a clock whose time moves by calls alone, never by real time passing. A wait jumps
 * straight to its due moment unless a limit set with holdAt lies before it; then the waiting
 * thread blocks until the limit moves, is lifted, or the stop flag is set.
 */
#include "Platform/Foundation/FakePacingClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace oryn {
namespace {

using namespace std::chrono_literals;
using Duration = FakePacingClock::Duration;

// Builds the moment from the zero of the clock's time scale, which is where a new FakePacingClock
// starts.
PacingClock::Time at(Duration sinceStart)
{
    return PacingClock::Time(sinceStart);
}

// Runs waitUntil(due) on a thread of its own and returns once it blocks at the
// limit (the clock says so: the test never guesses how long that takes).
std::thread blockedWait(FakePacingClock& clock, Duration due, const std::atomic<bool>* stop)
{
    // The thread refers to the caller's clock and flag, so the caller has to release the wait and
    // join before either goes away.
    std::thread waiting([&clock, due, stop] { clock.waitUntil(at(due), stop); });
    // Ends only if due lies past the limit; otherwise the wait returns without being held and this
    // loop could spin forever.
    while (!clock.isHeld())
        std::this_thread::yield();
    return waiting;
}

TEST(FakePacingClock, WaitsJumpToTheirMomentAndAdvanceMakesWhatIsDueLate)
{
    struct Step {
        enum Kind { wait, advance } kind;
        Duration by;
        Duration now;
    };
    FakePacingClock clock;
    EXPECT_EQ(clock.elapsed(), 0ns);
    // Traced: 40 ms, still 40 (30 is past), 40 + 25 = 65, still 65 (60 is past), still 65 (a
    // negative advance is ignored), then 2 s.
    for (const Step& s : {Step{Step::wait, 40ms, 40ms}, Step{Step::wait, 30ms, 40ms} /* past: no wait */,
                          Step{Step::advance, 25ms, 65ms}, Step{Step::wait, 60ms, 65ms} /* late */,
                          Step{Step::advance, -5ms, 65ms}, Step{Step::wait, 2s, 2s}}) {
        if (s.kind == Step::wait)
            clock.waitUntil(at(s.by), nullptr);
        else
            clock.advance(s.by);
        EXPECT_EQ(clock.elapsed(), s.now) << s.kind << " " << s.by.count();
        EXPECT_EQ(clock.now(), at(s.now));
        EXPECT_FALSE(clock.isHeld());
    }
}

TEST(FakePacingClock, AWaitPastTheLimitBlocksUntilTimeMayRunOnOrItIsStopped)
{
    using Release = std::function<void(FakePacingClock&, std::atomic<bool>&)>;
    struct Case {
        const char* name;
        Release release;
        // The time once the wait is over: its due moment of 3 s, or the 1 s limit if stopped,
        // since stopping ends a wait without moving time.
        Duration after;
    };
    const Release runFreely = [](FakePacingClock& clock, std::atomic<bool>&) { clock.runFreely(); };
    const Release laterLimit = [](FakePacingClock& clock, std::atomic<bool>&) { clock.holdAt(3s); };
    const Release stopped = [](FakePacingClock&, std::atomic<bool>& stop) { stop = true; };
    for (const Case& c :
         {Case{"runs freely", runFreely, 3s}, Case{"a later limit", laterLimit, 3s}, Case{"stopped", stopped, 1s}}) {
        SCOPED_TRACE(c.name);
        FakePacingClock clock;
        std::atomic<bool> stop{false};
        clock.holdAt(1s);
        clock.waitUntil(at(1s), &stop); // up to the limit: no wait
        EXPECT_EQ(clock.elapsed(), 1s);
        std::thread waiting = blockedWait(clock, 3s, &stop);
        EXPECT_EQ(clock.elapsed(), 1s) << "time stands at the limit";
        c.release(clock, stop);
        waiting.join();
        EXPECT_FALSE(clock.isHeld());
        EXPECT_EQ(clock.elapsed(), c.after);
    }
}

} // namespace
} // namespace oryn
