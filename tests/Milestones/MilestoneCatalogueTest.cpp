#include "Core/Style/ZODColor.h"
#include "Milestones/RoadmapFeatureMeta.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace oryn;

TEST(MilestoneCatalogue, EveryKeyHasThreeBulletsAndEveryField)
{
    const QList<RoadmapFeatureKey> keys = allCases<RoadmapFeatureKey>();
    ASSERT_EQ(keys.size(), 20);
    int primary = 0;
    QSet<QString> months;
    for (RoadmapFeatureKey key : keys) {
        const RoadmapFeatureMeta meta = RoadmapFeatureMeta::lookup(key);
        SCOPED_TRACE(rawValue(key).toStdString());
        EXPECT_EQ(meta.bullets.size(), 3);
        for (const QString& field : {meta.title, meta.month, meta.icon, meta.description, meta.status, meta.statusIcon})
            EXPECT_FALSE(field.isEmpty());
        for (const QString& bullet : meta.bullets)
            EXPECT_FALSE(bullet.isEmpty());
        EXPECT_NE(meta.title, rawValue(key)); // the short title, never the milestone text
        const bool live = meta.status == RoadmapFeatureMeta::liveStatus();
        EXPECT_EQ(meta.statusColor, live ? ZODColor::primary() : ZODColor::warning());
        primary += live ? 1 : 0;
        months.insert(meta.month);
    }
    EXPECT_EQ(primary, 11);
    EXPECT_EQ(months.size(), 10); // two features each month, from 3 to 12
}

TEST(MilestoneCatalogue, RowsAsTheSheetShowsThem)
{
    struct Row {
        RoadmapFeatureKey key;
        const char* title;
        const char* month;
        const char* status;
        const char* statusIcon;
    };
    using K = RoadmapFeatureKey;
    const Row rows[] = {
        {K::m35_sceneMood, "Scene mood inference", "MONTH 3 · Q1", "Live in closed beta", "checkmark.seal.fill"},
        {K::m48_voiceover, "AI voiceover library", "MONTH 4 · Q2", "Requires cloud render queue", "cloud.fill"},
        {K::m611_variantExport, "Variant export", "MONTH 6 · Q2", "Live in closed beta", "checkmark.seal.fill"},
        {K::m917_voiceAssistant, "Voice-trained AI assistant", "MONTH 9 · Q3", "Closed-beta text-only", "mic.slash"},
        {K::m1019_cloudQueue, "Cloud render queue", "MONTH 10 · Q4", "Stub queue simulation", "cloud.fill"},
        {K::m1020_collabCursor, "Real-time collab cursor", "MONTH 10 · Q4", "Stub session", "person.2"},
        {K::m1122_teamLearning, "Shared team learning", "MONTH 11 · Q4", "Stub team module", "person.3"},
        {K::m1223_mobileHandoff, "Mobile capture handoff", "MONTH 12 · Q4", "Awaiting transport", "iphone.slash"},
        {K::m1224_publish, "Public publish + analytics", "MONTH 12 · Q4", "Closed-beta simulated",
         "chart.line.uptrend.xyaxis"},
    };
    for (const Row& row : rows) {
        const RoadmapFeatureMeta meta = RoadmapFeatureMeta::lookup(row.key);
        EXPECT_EQ(meta.title, QString::fromUtf8(row.title));
        EXPECT_EQ(meta.month, QString::fromUtf8(row.month));
        EXPECT_EQ(meta.status, QString::fromUtf8(row.status));
        EXPECT_EQ(meta.statusIcon, QString::fromUtf8(row.statusIcon));
    }
    EXPECT_TRUE(RoadmapFeatureMeta::lookup(K::m917_voiceAssistant)
                    .description.contains(QStringLiteral("\"trim the silences in the interview clip\"")));
}
