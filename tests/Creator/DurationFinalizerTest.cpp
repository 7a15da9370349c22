/*
 * Runs DurationFinalizerModel over a brief kept in a real CreatorBriefStore backed by a temporary
 * settings file. A test first saves a brief for timeline T1, then builds the model for a timeline
 * id and reads its recommendation, range and slider bounds. apply() carries the chosen length back
 * into the store, so the results are checked both in the model and in the saved brief.
 */
#include "Core/Activity/ActivityCenter.h"
#include "Creator/CreatorBriefStore.h"
#include "Creator/DurationFinalizerModel.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class DurationFinalizer : public ::testing::Test {
protected:
    void SetUp() override { ActivityCenter::setShared(&activity); }
    // The shared pointer is cleared before the fixture's activity member is destroyed, so it never
    // dangles between tests.
    void TearDown() override { ActivityCenter::setShared(nullptr); }
    void store(BriefPlatform platform, BriefContentType type, double seconds = 0)
    {
        CreatorBrief b;
        b.platform = platform;
        b.contentType = type;
        b.durationSeconds = seconds;
        ASSERT_TRUE(briefs.save(b, QStringLiteral("T1")));
    }

    // Declaration order matters here: the directory must exist before defaults takes a path in it,
    // and defaults before briefs is built on it.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    ActivityCenter activity;
    CreatorBriefStore briefs{defaults};
};

TEST_F(DurationFinalizer, RecommendationAndRangeByPlatform)
{
    const struct {
        BriefPlatform platform;
        BriefContentType type;
        double recommended;
        // Display text drops the fraction, so 16.5 seconds shows as 16s.
        const char* shown;
        const char* range;
    } cases[] = {
        {BriefPlatform::tiktok, BriefContentType::dance, 16.5, "16s", "15s – 1m"},
        {BriefPlatform::youtubeLong, BriefContentType::tutorial, 1140, "19m", "8m – 20m"},
        {BriefPlatform::linkedin, BriefContentType::vlog, 120, "2m", "1m – 3m"},
        {BriefPlatform::xTwitter, BriefContentType::interview, 133, "2m 13s", "15s – 2m 20s"},
    };
    for (const auto& c : cases) {
        // Saving under T1 again replaces the previous row's brief, and the model is built only
        // afterwards.
        store(c.platform, c.type);
        DurationFinalizerModel model(briefs, QStringLiteral("T1"));
        EXPECT_DOUBLE_EQ(model.recommendedSeconds(), c.recommended);
        EXPECT_EQ(briefDurationText(model.recommendedSeconds()), QString::fromUtf8(c.shown));
        EXPECT_EQ(model.rangeLabel(), QString::fromUtf8(c.range));
    }
}

TEST_F(DurationFinalizer, CustomLengthRangeAndApply)
{
    store(BriefPlatform::instagramReel, BriefContentType::vlog, 0);
    DurationFinalizerModel model(briefs, QStringLiteral("T1"));
    model.appear();
    EXPECT_DOUBLE_EQ(model.userSetSeconds(), 52.5);
    model.setMode(DurationMode::userSet);
    // The lower bound is half the range's 15 s start, so 7.5 shows as 7s and lies on the slider
    // yet outside the range.
    model.setUserSetSeconds(model.sliderBounds().lower);
    EXPECT_EQ(briefDurationText(model.userSetSeconds()), QStringLiteral("7s"));
    EXPECT_FALSE(model.isWithinRange());
    model.setUserSetSeconds(90);
    EXPECT_TRUE(model.isWithinRange());

    ASSERT_TRUE(model.apply());
    EXPECT_TRUE(model.applied());
    EXPECT_EQ(briefs.brief(QStringLiteral("T1"))->durationSeconds, 90);
    EXPECT_EQ(activity.entries().first().title, QStringLiteral("Brief saved"));
    // Switching the mode withdraws the applied state, and the next apply() writes the recommended
    // 52.5 over the 90 set by hand.
    model.setMode(DurationMode::aiRecommended);
    EXPECT_FALSE(model.applied());
    ASSERT_TRUE(model.apply());
    EXPECT_EQ(briefs.brief(QStringLiteral("T1"))->durationSeconds, 52.5);
    // A second store on the same defaults sees the value too, which shows that apply() reached the
    // settings and not just the first store's memory.
    EXPECT_EQ(CreatorBriefStore(defaults).brief(QStringLiteral("T1"))->durationSeconds, 52.5);
}

TEST_F(DurationFinalizer, WithoutABriefNothingApplies)
{
    store(BriefPlatform::tiktok, BriefContentType::dance);
    DurationFinalizerModel model(briefs, QStringLiteral("other-timeline"));
    EXPECT_FALSE(model.brief());
    EXPECT_EQ(model.recommendedSeconds(), 60);
    EXPECT_EQ(model.rangeLabel(), QString::fromUtf8("15s – 10m"));
    // The bounds are half the lower end and one and a half times the upper: 15 / 2 = 7.5 and 600 ×
    // 1.5 = 900.
    EXPECT_EQ(model.sliderBounds(), (BriefTargetRange{7.5, 900}));
    const auto entries = activity.entries().size();
    EXPECT_FALSE(model.apply());
    EXPECT_FALSE(model.applied());
    EXPECT_EQ(activity.entries().size(), entries);
}

} // namespace
} // namespace oryn
