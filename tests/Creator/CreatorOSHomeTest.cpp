/*
 * Checks the card list and texts that CreatorOSHome derives from a CreatorOSCounts value, with no
 * store or window involved. The first test goes from default counts to a plan in progress and then
 * to a decided one. The second covers the singular, plural and zero wording.
 */
#include "Creator/CreatorOSHome.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(CreatorOS, CatalogueFollowsThePlanAndRoutesEveryAvailableCardToTheBriefLab)
{
    const QList<DashboardFeatureCard> empty = CreatorOSHome::featureCards({});
    // Stops the test here on a wrong size, because the checks below index up to 9.
    ASSERT_EQ(empty.size(), 10);
    EXPECT_EQ(empty[0].id, QStringLiteral("plan-room"));
    EXPECT_EQ(empty[0].subtitle, QString::fromUtf8("No plan yet — create a brief"));
    EXPECT_EQ(empty[0].badgeCount, 0);
    int available = 0;
    for (const DashboardFeatureCard& card : empty) {
        EXPECT_EQ(CreatorOSHome::opensBriefLab(card.id), card.isAvailable) << card.id.toStdString();
        available += card.isAvailable;
    }
    EXPECT_EQ(available, 7);
    EXPECT_EQ(empty[9].id, QStringLiteral("creator-health"));
    EXPECT_EQ(empty[9].phase, 5);

    // Five cards: two approved, one applied, one rejected, one pending.
    const CreatorOSCounts plan{.pendingApprovals = 0, .planTotal = 5, .planApproved = 3, .planPending = 1};
    // The card reads planPending: pendingApprovals is 0 here, yet subtitle and badge both show 1.
    EXPECT_EQ(CreatorOSHome::featureCards(plan)[0].subtitle, QStringLiteral("1 card pending"));
    EXPECT_EQ(CreatorOSHome::featureCards(plan)[0].badgeCount, 1);
    EXPECT_EQ(CreatorOSHome::planTitle(plan), QStringLiteral("Plan: 3/5 approved"));
    EXPECT_EQ(CreatorOSHome::planDetail(plan), QStringLiteral("1 card awaiting your review"));
    const CreatorOSCounts decided{.pendingApprovals = 0, .planTotal = 2, .planApproved = 2, .planPending = 0};
    // A fully decided plan still counts as a plan, so it says zero pending instead of inviting a
    // new brief.
    EXPECT_EQ(CreatorOSHome::featureCards(decided)[0].subtitle, QStringLiteral("0 cards pending"));
    EXPECT_EQ(CreatorOSHome::planTitle({}), QStringLiteral("No active plan"));
}

TEST(CreatorOS, ApprovalTextsCountAsTheyShould)
{
    EXPECT_EQ(CreatorOSHome::approvalTitle(1), QStringLiteral("1 action requires your approval"));
    EXPECT_EQ(CreatorOSHome::approvalTitle(3), QStringLiteral("3 actions require your approval"));
    EXPECT_EQ(CreatorOSHome::bellTooltip(0), QString::fromUtf8("Approval queue — 0 pending"));
}

} // namespace
} // namespace oryn
