#include "Core/Models/MacAccountSession.h"
#include "Core/Models/MediaAsset.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/Browser/CreatorDashboardSummary.h"
#include "Media/Browser/SidebarCatalog.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(SidebarCatalog, BadgesTable)
{
    using S = ORYNSidebarSection;
    struct Case {
        S section;
        qint64 shots;
        std::optional<qint64> badge;
    };
    for (const Case& c : QList<Case>{{S::libraries, 0, 6},
                                     {S::photos, 0, 13},
                                     {S::audio, 0, 24},
                                     {S::titles, 0, 36},
                                     {S::generators, 0, 32},
                                     {S::analysis, 0, std::nullopt},
                                     {S::analysis, 12, 12},
                                     {S::plugins, 0, 4},
                                     {S::transitions, 5, std::nullopt},
                                     {S::generative, 0, std::nullopt},
                                     {S::aiPlanRoom, 0, std::nullopt}})
        EXPECT_EQ(SidebarCatalog::badgeCount(c.section, c.shots), c.badge) << rawValue(c.section).toStdString();
    // The Plugins section lists seven items, yet its badge stays 4.
    qint64 pluginItems = 0;
    for (const auto& g : SidebarCatalog::groups(S::plugins, {}))
        pluginItems += g.items.size();
    EXPECT_EQ(pluginItems, 7);
}

TEST(SidebarCatalog, KeywordsGroupAndTaps)
{
    MediaAsset a, b;
    a.assetKeywords = {"b-roll", "Interview"};
    b.assetKeywords = {"b-roll", ""};
    const QStringList keywords = SidebarCatalog::assetKeywords({a, b});
    EXPECT_EQ(keywords, (QStringList{"Interview", "b-roll"}));
    const auto libs = SidebarCatalog::groups(ORYNSidebarSection::libraries, keywords);
    ASSERT_EQ(libs.size(), 3);
    EXPECT_EQ(libs[2], (SidebarGroupSpec{"Keywords", "tag.fill", keywords}));
    EXPECT_EQ(SidebarCatalog::groups(ORYNSidebarSection::libraries, {}).size(), 2);

    EXPECT_EQ(SidebarCatalog::filterForTap(ORYNSidebarSection::libraries, "All Video"), QString());
    EXPECT_EQ(SidebarCatalog::filterForTap(ORYNSidebarSection::photos, "All Video"), QStringLiteral("All Video"));
    EXPECT_EQ(SidebarCatalog::filterForTap(ORYNSidebarSection::libraries, "Favorites"), QStringLiteral("Favorites"));
    EXPECT_EQ(SidebarCatalog::filterForTap(ORYNSidebarSection::photos, "Favorites"), QStringLiteral("Favorites"));
}

TEST(SidebarCatalog, FilteringAndMatches)
{
    const QStringList dissolves{"Cross Dissolve", "Fade to Black", "Fade to White", "Dip to Color"};
    EXPECT_EQ(SidebarCatalog::filteredItems(dissolves, "dis"), QStringList{"Cross Dissolve"});
    EXPECT_EQ(SidebarCatalog::filteredItems(dissolves, ""), dissolves);
    EXPECT_EQ(SidebarCatalog::filteredItems(dissolves, "jazz"), QStringList{});
    EXPECT_TRUE(SidebarCatalog::isMatch("Cross Dissolve", "cross"));
    EXPECT_FALSE(SidebarCatalog::isMatch("Cross Dissolve", ""));
    EXPECT_TRUE(SidebarCatalog::groupsFollowFilter(ORYNSidebarSection::titles));
    EXPECT_FALSE(SidebarCatalog::groupsFollowFilter(ORYNSidebarSection::plugins));
    EXPECT_FALSE(SidebarCatalog::groupsFollowFilter(ORYNSidebarSection::generative));
}

TEST(CreatorDashboardSummary, HealthScoreTable)
{
    struct Case {
        bool active;
        std::optional<qint64> clips, assets;
        std::optional<QString> name;
        int score;
    };
    for (const Case& c : QList<Case>{{true, 12, 1, "Film", 99},
                                     {false, 3, 0, "", 68},
                                     {true, 5, std::nullopt, std::nullopt, 78},
                                     {false, 10, 0, "Named", 82},
                                     {false, std::nullopt, std::nullopt, std::nullopt, 60},
                                     {true, 2, std::nullopt, std::nullopt, 70}}) {
        const int s = CreatorDashboardSummary::scoreOf(c.active, c.clips, c.assets, c.name);
        EXPECT_EQ(s, c.score);
    }
    EXPECT_EQ(CreatorDashboardSummary::healthColor(78), QColor::fromRgbF(0.95f, 0.68f, 0.14f));
    EXPECT_EQ(CreatorDashboardSummary::healthColor(82), QColor::fromRgbF(0.25f, 0.78f, 0.42f));
}

TEST(CreatorDashboardSummary, HandleTable)
{
    struct Case {
        std::optional<QString> displayName, email;
        const char* handle;
    };
    for (const Case& c : QList<Case>{{"My Channel", "x@y.z", "@my_channel"},
                                     {"", "jo@example.com", "@jo"},
                                     {std::nullopt, "no-at-sign", "@no-at-sign"},
                                     {std::nullopt, "", "@"},
                                     {std::nullopt, std::nullopt, "@creator"},
                                     {QString::fromUtf8("\u00c9mile Zola"), std::nullopt, "@\u00e9mile_zola"}}) {
        MacAccountSession s;
        s.displayName = c.displayName;
        s.email = c.email;
        EXPECT_EQ(CreatorDashboardSummary::handleOf(s), QString::fromUtf8(c.handle));
    }
}

TEST(CreatorDashboardSummary, ReadsTheStore)
{
    MacAccountSession active;
    active.syncState = AccountSyncState::active;
    const auto none = CreatorDashboardSummary::of(nullptr, active);
    EXPECT_EQ(none.healthScore, 70);
    EXPECT_EQ(none.projectName, QStringLiteral("Untitled Project"));
    EXPECT_EQ(none.clipCount, 0);

    QList<Clip> storyline;
    for (int i = 0; i < 10; ++i)
        storyline.append(test::clip(QStringLiteral("c%1").arg(i), i * 30, 30));
    Timeline t = test::timeline("T1", storyline);
    t.connectedClips = {test::clip("k1", 0, 30), test::clip("k2", 30, 30)};
    Project p = test::project({t});
    p.name = QStringLiteral("Film");
    p.mediaAssets.append(MediaAsset{});
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->path() + "/d.ini");
    EditorStore store(p, &defaults);
    const auto s = CreatorDashboardSummary::of(&store, active);
    EXPECT_EQ(s.healthScore, 99);
    EXPECT_EQ(s.clipCount, 10);
    EXPECT_EQ(s.assetCount, 1);
    EXPECT_EQ(s.projectName, QStringLiteral("Film"));
}

} // namespace
} // namespace oryn
