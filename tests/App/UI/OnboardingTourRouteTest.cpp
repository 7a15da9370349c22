#include "App/Launch/UI/LoginGateView.h"
#include "App/ORYNApp.h"
#include "App/UI/FirstLaunchFixture.h"
#include "App/UI/MainWindow.h"
#include "Core/Store/AccountStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Onboarding/ORYNOnboardingTour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

using OnboardingTourRoute = test::FirstLaunchTest;

TEST_F(OnboardingTourRoute, ASignInThroughTheGateShowsTheTourOnceUntilSkipped)
{
    auto app = make();
    MainWindow window(*app, nullptr, accounts.get());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    app->windowContentShown();
    ASSERT_EQ(window.screenName(), QStringLiteral("Login Gate"));
    app->signInCompleted();
    scheduler.advance(299);
    EXPECT_EQ(window.onboardingTour(), nullptr); // 0.3 s after the sign-in, not at once
    scheduler.advance(1);
    auto* tour = qobject_cast<ORYNOnboardingTour*>(window.onboardingTour());
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->counter()->text(), QStringLiteral("STEP 1 OF 4"));
    EXPECT_FALSE(defaults().boolValue(QStringLiteral("oryn.onboarding.completed.v1")).value_or(false));
    tour->skipButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.onboardingTour(), nullptr);
    EXPECT_EQ(defaults().boolValue(QStringLiteral("oryn.onboarding.completed.v1")), true);

    // With the flag set, the next sign-in shows nothing.
    app->signInCompleted();
    scheduler.advance(1000);
    EXPECT_EQ(window.onboardingTour(), nullptr);
}

} // namespace
} // namespace oryn::app
