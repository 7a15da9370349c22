#include "Core/Store/Settings/OnboardingTour.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

struct TourDefaults {
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->path() + QStringLiteral("/d.ini")};
    std::optional<bool> flag() const { return defaults.boolValue(QStringLiteral("oryn.onboarding.completed.v1")); }
};

} // namespace

TEST(OnboardingTour, StepsAndCounter)
{
    TourDefaults t;
    auto& defaults = t.defaults;
    auto flag = [&] { return t.flag(); };
    const auto& steps = OnboardingTour::steps();
    ASSERT_EQ(steps.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(steps[i].id, i);
        EXPECT_EQ(steps[i].bodyLines.size(), 2);
    }
    EXPECT_EQ(steps[3].subtitle, QStringLiteral("9 categories, one place"));
    EXPECT_EQ(steps[3].bodyLines[0],
              QStringLiteral("Account · Performance · Layout · Theme · AI · Shortcuts · Privacy · Help · About."));

    OnboardingTour tour(defaults);
    EXPECT_EQ(tour.counterText(), QStringLiteral("STEP 1 OF 4"));
    EXPECT_FALSE(tour.canGoBack());
    tour.goBack(); // never below the first step
    EXPECT_EQ(tour.stepIndex(), 0);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(tour.continueLabel(), QStringLiteral("Continue"));
        tour.goForward();
        EXPECT_EQ(tour.stepIndex(), i);
    }
    EXPECT_EQ(tour.counterText(), QStringLiteral("STEP 4 OF 4"));
    EXPECT_EQ(tour.continueLabel(), QStringLiteral("Start Editing"));
    tour.goBack();
    EXPECT_EQ(tour.stepIndex(), 2);
    EXPECT_FALSE(flag()); // moving about writes nothing
}

TEST(OnboardingTour, OnlyCompletionOrSkipWritesTheFlag)
{
    TourDefaults t;
    auto& defaults = t.defaults;
    auto flag = [&] { return t.flag(); };
    EXPECT_TRUE(OnboardingTour::shouldShow(defaults));
    {
        OnboardingTour tour(defaults);
        QSignalSpy done(&tour, &OnboardingTour::completed);
        for (int i = 0; i < 3; ++i)
            tour.goForward();
        EXPECT_FALSE(flag());
        tour.goForward(); // Start Editing
        EXPECT_EQ(done.count(), 1);
        EXPECT_EQ(flag(), true);
    }
    EXPECT_FALSE(OnboardingTour::shouldShow(defaults));

    defaults.setBool(QStringLiteral("oryn.onboarding.completed.v1"), false);
    EXPECT_TRUE(OnboardingTour::shouldShow(defaults));
    OnboardingTour skipped(defaults);
    QSignalSpy done(&skipped, &OnboardingTour::completed);
    skipped.skip();
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(flag(), true);
}
