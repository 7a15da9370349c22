/*
 * Checks the recommended length as a pure function of platform, content type, and optional footage
 * and retention seconds. The first test covers the base value for the listed platform and type
 * pairs, and the second shows how the two optional inputs move that base and where the result is
 * held.
 */
#include "Creator/DurationRecommender.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(DurationRecommender, BaseValuesForEveryPlatformAndRhythm)
{
    // Short end, middle, long end per platform, with neither footage nor retention.
    const struct {
        BriefPlatform platform;
        // The columns follow from each platform's range: 1.1 times its lower end, the midpoint,
        // and 0.95 times its upper end. For a range of 15 to 60 seconds that gives 16.5, 37.5 and
        // 57.
        double shortEnd, middle, longEnd;
    } rows[] = {
        {BriefPlatform::youtubeLong, 528, 840, 1140},     {BriefPlatform::youtubeShort, 33, 45, 57},
        {BriefPlatform::instagramReel, 16.5, 52.5, 85.5}, {BriefPlatform::instagramFeed, 33, 60, 85.5},
        {BriefPlatform::tiktok, 16.5, 37.5, 57},          {BriefPlatform::linkedin, 66, 120, 171},
        {BriefPlatform::xTwitter, 16.5, 77.5, 133},       {BriefPlatform::facebookFeed, 49.5, 112.5, 171},
    };
    const struct {
        BriefContentType type;
        // Picks the column of the platform row: 0 for the short end, 1 for the middle, 2 for the
        // long end.
        int column;
    } types[] = {
        {BriefContentType::story, 0},     {BriefContentType::montage, 0},       {BriefContentType::react, 0},
        {BriefContentType::dance, 0},     {BriefContentType::comedy, 0},        {BriefContentType::talkingHead, 1},
        {BriefContentType::vlog, 1},      {BriefContentType::productReview, 1}, {BriefContentType::tutorial, 2},
        {BriefContentType::interview, 2}, {BriefContentType::documentary, 2},   {BriefContentType::explainer, 2}};
    for (const auto& row : rows) {
        for (const auto& t : types) {
            const double expected = t.column == 0 ? row.shortEnd : t.column == 1 ? row.middle : row.longEnd;
            EXPECT_DOUBLE_EQ(DurationRecommender::recommend({row.platform, t.type}), expected)
                << rawValue(row.platform).toStdString() << " " << rawValue(t.type).toStdString();
        }
    }
}

TEST(DurationRecommender, FootageRetentionAndClamp)
{
    const struct {
        BriefPlatform platform;
        BriefContentType type;
        // An empty optional means the figure is unknown. Footage of zero or below gives the same
        // result as no footage.
        std::optional<double> footage, retention;
        double expected;
    } cases[] = {
        {BriefPlatform::tiktok, BriefContentType::comedy, {}, {}, 16.5},
        {BriefPlatform::youtubeLong, BriefContentType::tutorial, 300.0, {}, 384},
        {BriefPlatform::youtubeShort, BriefContentType::vlog, {}, 100.0, 72},
        {BriefPlatform::instagramFeed, BriefContentType::documentary, 0.0, {}, 85.5},
        {BriefPlatform::instagramFeed, BriefContentType::documentary, -5.0, {}, 85.5},
        {BriefPlatform::linkedin, BriefContentType::interview, {}, 10.0, 171},
        {BriefPlatform::tiktok, BriefContentType::talkingHead, 20.0, 30.0, 39},
        {BriefPlatform::tiktok, BriefContentType::talkingHead, 1000.0, {}, 37.5},
    };
    // Short footage lowers the base, but 300 s on a 480 to 1200 range stops at 384, which is 0.8 ×
    // 480. Retention of 100 on a 30 to 60 range stops at 72, which is 1.2 × 60. Retention of 30
    // gives 39, or 30 × 1.3, above the 37.5 base even with only 20 s of footage, while retention
    // of 10 leaves 171 as it was.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DurationRecommender::recommend({c.platform, c.type, c.footage, c.retention}), c.expected)
            << rawValue(c.platform).toStdString() << " " << rawValue(c.type).toStdString();
}

} // namespace
} // namespace oryn
