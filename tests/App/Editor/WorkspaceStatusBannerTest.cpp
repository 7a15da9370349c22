#include "App/Editor/WorkspaceStatusBanner.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

TEST(WorkspaceStatusBannerTest, SuccessAndBlockedClearThemselvesAfter3sTheOthersStay)
{
    struct Case {
        WorkspaceActionTone tone;
        bool clears;
    };
    for (const Case& c : {Case{WorkspaceActionTone::success, true}, Case{WorkspaceActionTone::blocked, true},
                          Case{WorkspaceActionTone::running, false}, Case{WorkspaceActionTone::warning, false},
                          Case{WorkspaceActionTone::info, false}}) {
        FakeScheduler clock;
        WorkspaceStatusBanner banner(clock);
        banner.showStatus(QStringLiteral("Done"), c.tone);
        clock.advance(2999);
        ASSERT_TRUE(banner.status());
        clock.advance(1);
        EXPECT_EQ(!banner.status(), c.clears) << int(c.tone);
    }
}

TEST(WorkspaceStatusBannerTest, ALaterMessageIsNotClearedByAnEarlierMessagesTimer)
{
    FakeScheduler clock;
    WorkspaceStatusBanner banner(clock);
    banner.showStatus(QStringLiteral("Saved"), WorkspaceActionTone::success);
    clock.advance(1000);
    banner.showStatus(QStringLiteral("Careful"), WorkspaceActionTone::warning);
    clock.advance(2000);
    ASSERT_TRUE(banner.status());
    EXPECT_EQ(banner.status()->message, QStringLiteral("Careful"));

    banner.showStatus(QStringLiteral("Blocked"), WorkspaceActionTone::blocked);
    clock.advance(1000);
    banner.showStatus(QStringLiteral("Exporting…"), WorkspaceActionTone::running);
    clock.advance(60'000);
    ASSERT_TRUE(banner.status());
    EXPECT_EQ(banner.status()->message, QStringLiteral("Exporting…"));

    // A success shown later still gets its own full 3 s.
    banner.showStatus(QStringLiteral("Saved"), WorkspaceActionTone::success);
    clock.advance(2999);
    EXPECT_TRUE(banner.status());
    clock.advance(1);
    EXPECT_FALSE(banner.status());
}

TEST(WorkspaceStatusBannerTest, TheSameTextTwiceMakesTwoStatusesAndDismissHidesAtOnce)
{
    FakeScheduler clock;
    WorkspaceStatusBanner banner(clock);
    QSignalSpy changed(&banner, &WorkspaceStatusBanner::statusChanged);
    banner.showStatus(QStringLiteral("Same"), WorkspaceActionTone::info);
    const QUuid first = banner.status()->id;
    banner.showStatus(QStringLiteral("Same"), WorkspaceActionTone::info);
    EXPECT_NE(banner.status()->id, first);
    EXPECT_EQ(changed.count(), 2);
    banner.dismiss();
    EXPECT_FALSE(banner.status());
    banner.dismiss();
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(clock.pendingCount(), 0);
}

} // namespace
