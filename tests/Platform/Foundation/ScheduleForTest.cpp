#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace oryn {
namespace {

TEST(ScheduleFor, RunsDueCallsInOrderAndHonoursCancel)
{
    FakeScheduler s;
    QStringList log;
    scheduleFor(s, 800, nullptr, [&] { log << QStringLiteral("b"); });
    const auto t = scheduleFor(s, 500, nullptr, [&] { log << QStringLiteral("cancelled"); });
    scheduleFor(s, 300, nullptr, [&] {
        log << QStringLiteral("a");
        scheduleFor(s, 100, nullptr, [&] { log << QStringLiteral("a2"); });
    });
    s.cancel(t);
    s.advance(790);
    EXPECT_EQ(log, QStringList({QStringLiteral("a"), QStringLiteral("a2")}));
    s.advance(10);
    EXPECT_EQ(log.last(), QStringLiteral("b"));
    {
        QObject context;
        scheduleFor(s, 1000, &context, [&] { log << QStringLiteral("gone"); });
    }
    s.advance(2000);
    EXPECT_FALSE(log.contains(QStringLiteral("gone")));
    EXPECT_EQ(s.pendingCount(), 0);
}

// The guard looks at the context when the call falls due, not when it was scheduled:
// a live context runs, one deleted by an earlier call in the same advance does not.
TEST(ScheduleFor, ChecksTheContextWhenDue)
{
    FakeScheduler s;
    auto context = std::make_unique<QObject>();
    QStringList log;
    scheduleFor(s, 10, context.get(), [&] { log << QStringLiteral("alive"); });
    scheduleFor(s, 20, nullptr, [&] { context.reset(); });
    scheduleFor(s, 30, context.get(), [&] { log << QStringLiteral("after delete"); });
    s.advance(100);
    EXPECT_EQ(log, QStringList({QStringLiteral("alive")}));
}

} // namespace
} // namespace oryn
