/*
 * Checks the three-step brief sheet: moving between steps, the starting values, the duration
 * slider, the preview and saving. BriefLabState owns one CreatorBrief that callers edit in place
 * through brief(), and the range, the recommendation and the preview are worked out from what it
 * holds when they are called. Saving hands the brief to a CreatorBriefStore under a key, and a
 * successful save also adds an entry to the shared ActivityCenter. The last test therefore has to
 * install a centre before it saves.
 */
#include "Creator/BriefLabState.h"
#include "Core/Activity/ActivityCenter.h"
#include "Creator/CreatorBriefStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

TEST(BriefLab, StepsStayWithinOneToThreeAndKeepTheBrief)
{
    BriefLabState lab;
    EXPECT_EQ(lab.step(), 1);
    EXPECT_EQ(lab.stepCaption(), QStringLiteral("Idea"));
    EXPECT_FALSE(lab.canGoBack());
    // Going back from the first step leaves the step at 1, just as the third next() further down
    // leaves it at 3.
    lab.back();
    EXPECT_EQ(lab.step(), 1);
    // The idea names a platform and a tone on purpose: the checks after next() would fail if its
    // text were used to fill in the other fields. Its blanks and line break must survive too.
    lab.brief().rawIdea = QStringLiteral("  A video about TikTok, in a calm tone\n");
    lab.next();
    EXPECT_EQ(lab.stepCaption(), QStringLiteral("Details"));
    EXPECT_EQ(lab.brief().platform, BriefPlatform::youtubeLong) << "the idea is not analysed";
    EXPECT_EQ(lab.brief().tone, BriefTone::casual);
    lab.next();
    lab.next();
    EXPECT_EQ(lab.step(), 3);
    EXPECT_EQ(lab.stepCaption(), QStringLiteral("Preview"));
    lab.back();
    EXPECT_EQ(lab.step(), 2);
    EXPECT_EQ(lab.brief().rawIdea, QStringLiteral("  A video about TikTok, in a calm tone\n"));
}

TEST(BriefLab, ANewBriefStartsAtTheSheetsDefaults)
{
    // The brief is copied because the temporary state is gone at the end of this statement.
    const CreatorBrief b = BriefLabState().brief();
    EXPECT_EQ(b.videoGoal, BriefVideoGoal::educate);
    EXPECT_EQ(b.platform, BriefPlatform::youtubeLong);
    EXPECT_EQ(b.contentType, BriefContentType::talkingHead);
    EXPECT_EQ(b.language, BriefLanguage::english);
    EXPECT_EQ(b.tone, BriefTone::casual);
    EXPECT_EQ(b.visualStyle, BriefVisualStyle::clean);
    EXPECT_EQ(b.editingStyle, BriefEditingStyle::mediumPaced) << "the second case, not the first";
    EXPECT_EQ(b.durationSeconds, 600);
    EXPECT_FALSE(b.brandPackID);
    // A state built from an existing brief must take it over whole, without putting defaults back
    // over the changed fields.
    CreatorBrief initial = b;
    initial.brandPackID = QStringLiteral("pack-7");
    initial.platform = BriefPlatform::tiktok;
    EXPECT_EQ(BriefLabState(initial).brief(), initial);
}

TEST(BriefLab, SliderRangeFollowsThePlatformAndRecommendFillsIt)
{
    const struct {
        BriefPlatform platform;
        double lower;
        double upper;
    } ranges[] = {
        {BriefPlatform::youtubeLong, 288, 1680}, {BriefPlatform::youtubeShort, 18, 84},
        {BriefPlatform::instagramReel, 9, 126},  {BriefPlatform::instagramFeed, 18, 126},
        {BriefPlatform::tiktok, 9, 84},          {BriefPlatform::linkedin, 36, 252},
        {BriefPlatform::xTwitter, 9, 196},       {BriefPlatform::facebookFeed, 27, 252},
    };
    // One state serves all the platforms, so the range has to follow the current platform instead
    // of being fixed at construction.
    BriefLabState lab;
    for (const auto& r : ranges) {
        lab.brief().platform = r.platform;
        EXPECT_NEAR(lab.durationRange().lower, r.lower, 1e-9) << rawValue(r.platform).toStdString();
        EXPECT_NEAR(lab.durationRange().upper, r.upper, 1e-9) << rawValue(r.platform).toStdString();
    }
    BriefLabState fresh;
    fresh.recommend();
    // The default length is 600, so 840 shows that recommend() wrote a new one.
    EXPECT_EQ(fresh.brief().durationSeconds, 840);
    // Only the platform changes here. The length stays at 840 although the range for this platform
    // ends at 84, until recommend() is called again.
    fresh.brief().platform = BriefPlatform::tiktok;
    EXPECT_EQ(fresh.brief().durationSeconds, 840) << "a platform change alone keeps the length";
    fresh.brief().contentType = BriefContentType::comedy;
    fresh.recommend();
    EXPECT_EQ(fresh.brief().durationSeconds, 16.5);
    // The label drops the fraction, so 16.5 reads "16s", while the brief itself keeps the half
    // second.
    EXPECT_EQ(BriefLabState::durationLabel(fresh.brief().durationSeconds), QStringLiteral("16s"));
}

TEST(BriefLab, PreviewReadsTheBriefBack)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        // Fractions are cut towards zero, so -3.5 gives "-3s" and not "-4s". Infinity and 1e30 do
        // not fit a whole number and show a dash.
        const char* label;
    } durations[] = {{600, "600s"}, {59.9, "59s"}, {45.7, "45s"}, {-3.5, "-3s"}, {inf, "—"}, {1e30, "—"}};
    for (const auto& d : durations)
        EXPECT_EQ(BriefLabState::durationLabel(d.seconds), QString::fromUtf8(d.label)) << d.seconds;

    BriefLabState lab;
    // A field of blanks counts as filled in: the preview shows the blanks, whereas the untouched
    // audience and CTA show a dash.
    lab.brief().keyMessage = QStringLiteral("   ");
    const QList<BriefPreviewLine> lines = lab.previewLines();
    ASSERT_EQ(lines.size(), 11);
    QStringList labels;
    for (const BriefPreviewLine& l : lines)
        labels << l.label;
    EXPECT_EQ(labels,
              (QStringList{"Goal", "Platform", "Content", "Language", "Tone", "Visual", "Editing", "Audience",
                           "Key message", "CTA", "Duration"}));
    EXPECT_EQ(lines[7].value, QString::fromUtf8("—"));
    EXPECT_EQ(lines[8].value, QStringLiteral("   ")) << "spaces are shown unchanged";
    EXPECT_EQ(lines[9].value, QString::fromUtf8("—"));
    EXPECT_EQ(lines[10].value, QStringLiteral("600s"));
    EXPECT_EQ(lines[1].value, QString::fromUtf8("YouTube — long form"));
}

TEST(BriefLab, SavingStoresUnderTheKeyOrSaysWhyNot)
{
    ActivityCenter activity;
    // The shared centre is a pointer to this test's local object, so it has to be unset before
    // that object is destroyed.
    ActivityCenter::setShared(&activity);
    const auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    CreatorBriefStore store(defaults);
    BriefLabState lab;
    lab.brief().brandPackID = QStringLiteral("pack");
    ASSERT_TRUE(lab.save(store, QStringLiteral("dashboard")));
    lab.brief().cta = QStringLiteral("Subscribe");
    ASSERT_TRUE(lab.save(store, QStringLiteral("dashboard")));
    // The second save under the same key replaces the first, so there is one brief with the new
    // CTA, yet two activity entries.
    EXPECT_EQ(store.briefs().size(), 1);
    EXPECT_EQ(store.brief(QStringLiteral("dashboard")), lab.brief());
    EXPECT_EQ(activity.entries().size(), 2);

    const QString blocked = dir->filePath(QStringLiteral("blocked.ini"));
    // A directory stands where the settings file should go, so writing the file must fail.
    ASSERT_TRUE(QDir().mkpath(blocked));
    UserDefaults unwritable(blocked);
    CreatorBriefStore failing(unwritable);
    const auto result = lab.save(failing, QStringLiteral("dashboard"));
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().isEmpty());
    // The failed save adds no activity entry; the count is still 2 from the saves above.
    EXPECT_EQ(activity.entries().size(), 2);
    ActivityCenter::setShared(nullptr);
}

} // namespace
} // namespace oryn
