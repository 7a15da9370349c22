/*
 * Checks a scheduler with a hand-driven clock: schedule only queues a callback, and advance runs
 * what falls due while stepping the time to each callback's moment. The fixture's recorder notes a
 * name and the time seen during the call, so one comparison covers order, timing and callbacks
 * that should not have run.
 */
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace oryn {
namespace {

struct Ran {
    const char* name;
    qint64 at;
    // Compares the names as text, since equal literals need not share one address.
    bool operator==(const Ran& other) const { return std::string_view(name) == other.name && at == other.at; }
};

std::ostream& operator<<(std::ostream& out, const Ran& ran)
{
    return out << ran.name << "@" << ran.at;
}

class FakeSchedulerTest : public testing::Test {
protected:
    // The time is read when the callback runs, not when it is recorded for scheduling, so it shows
    // the clock as callbacks see it in the middle of an advance.
    std::function<void()> record(const char* name)
    {
        return [this, name] { m_ran.push_back({name, m_scheduler.now()}); };
    }
    FakeScheduler m_scheduler;
    std::vector<Ran> m_ran;
};

TEST_F(FakeSchedulerTest, RunsDueCallbacksInTimeOrderThenInSchedulingOrder)
{
    m_scheduler.schedule(30, record("c"));
    m_scheduler.schedule(10, record("a"));
    m_scheduler.schedule(10, record("b"));
    // A negative delay counts as due at once: it is recorded at 0, ahead of "a", though scheduled
    // after it.
    m_scheduler.schedule(-5, record("now"));
    m_scheduler.schedule(31, record("late"));
    EXPECT_TRUE(m_ran.empty()); // nothing runs inside schedule()

    m_scheduler.advance(30);
    EXPECT_EQ(m_ran, (std::vector<Ran>{{"now", 0}, {"a", 10}, {"b", 10}, {"c", 30}}));
    EXPECT_EQ(m_scheduler.now(), 30);
    EXPECT_EQ(m_scheduler.pendingCount(), 1);

    m_scheduler.advance(1);
    EXPECT_EQ(m_ran.back(), (Ran{"late", 31}));
    EXPECT_EQ(m_scheduler.pendingCount(), 0);
}

TEST_F(FakeSchedulerTest, CallbacksScheduledDuringAnAdvanceRunWhenTheyFallDue)
{
    // Delays given inside a callback count from its own moment, 10, and not from the 20 the
    // advance is heading for: 0, 5 and 50 fall due at 10, 15 and 60. "between" at 12 therefore
    // runs ahead of "within".
    m_scheduler.schedule(10, [this] {
        record("first")();
        m_scheduler.schedule(0, record("same time"));
        m_scheduler.schedule(5, record("within"));
        m_scheduler.schedule(50, record("beyond"));
    });
    m_scheduler.schedule(12, record("between"));
    m_scheduler.advance(20);
    EXPECT_EQ(m_ran, (std::vector<Ran>{{"first", 10}, {"same time", 10}, {"between", 12}, {"within", 15}}));
    EXPECT_EQ(m_scheduler.now(), 20);
    m_scheduler.advance(40);
    EXPECT_EQ(m_ran.back(), (Ran{"beyond", 60}));
}

TEST_F(FakeSchedulerTest, CancelledCallbacksNeverRun)
{
    const auto dropped = m_scheduler.schedule(10, record("dropped"));
    Scheduler::TaskId later = 0;
    // Holds later by reference because that id is only known after the next call. It runs at 5, in
    // time to cancel the task due at 8.
    m_scheduler.schedule(5, [&] { m_scheduler.cancel(later); });
    later = m_scheduler.schedule(8, record("cancelled by a callback"));
    const auto kept = m_scheduler.schedule(10, record("kept"));
    m_scheduler.cancel(dropped);
    m_scheduler.cancel(dropped); // twice is harmless
    m_scheduler.cancel(12345); // unknown too
    m_scheduler.advance(100);
    EXPECT_EQ(m_ran, (std::vector<Ran>{{"kept", 10}}));
    m_scheduler.cancel(kept); // after it ran
    EXPECT_NE(dropped, 0u);
}

TEST_F(FakeSchedulerTest, TheClockNeverRunsBackwardsOrOverflows)
{
    m_scheduler.advance(-100);
    EXPECT_EQ(m_scheduler.now(), 0);
    m_scheduler.schedule(std::numeric_limits<qint64>::max(), record("end of time"));
    m_scheduler.advance(std::numeric_limits<qint64>::max());
    EXPECT_EQ(m_scheduler.now(), std::numeric_limits<qint64>::max());
    // Already at the largest qint64, the clock stays there, and the callback that ran at that
    // moment does not run again.
    m_scheduler.advance(1);
    EXPECT_EQ(m_ran, (std::vector<Ran>{{"end of time", std::numeric_limits<qint64>::max()}}));
}

TEST_F(FakeSchedulerTest, SubstitutesForTheSharedScheduler)
{
    Scheduler::setShared(&m_scheduler);
    Scheduler::shared().schedule(5, record("shared"));
    // Put back before the fixture is destroyed, or the shared scheduler would refer to a dead
    // object. The task already queued stays with m_scheduler and runs on its advance.
    Scheduler::setShared(nullptr);
    EXPECT_NE(&Scheduler::shared(), &m_scheduler);
    m_scheduler.advance(5);
    EXPECT_EQ(m_ran, (std::vector<Ran>{{"shared", 5}}));
}

} // namespace
} // namespace oryn
