/*
 * Checks the sidebar's badges, groups and filters, and the score, handle and project figures of
 * the creator dashboard. Nearly everything is run as a table or a few direct calls to static
 * functions, with plain values in and plain values out. The last test alone builds a real editor
 * store, to show that the summary takes its figures from the project and also copes with having no
 * store.
 */
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Workspace/MacAccountSession.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/Browser/CreatorDashboardSummary.h"
#include "Media/Browser/SidebarCatalog.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// A badge counts something of the project or is not there: no fixed totals of
// the catalogues.
TEST(SidebarCatalog, BadgesTable)
{
    using S = ORYNSidebarSection;
    struct Case {
        S section;
        qint64 shots, media;
        std::optional<qint64> badge;
    };
    // Libraries counts media and analysis counts shots, and a count of zero gives no badge instead
    // of a "0". Other sections stay without one even when both counts are set, as the transitions
    // row with 5 shots and 7 media shows.
    for (const Case& c : QList<Case>{{S::libraries, 0, 0, std::nullopt},
                                     {S::libraries, 0, 7, 7},
                                     {S::photos, 0, 7, std::nullopt},
                                     {S::audio, 0, 7, std::nullopt},
                                     {S::titles, 0, 7, std::nullopt},
                                     {S::generators, 0, 7, std::nullopt},
                                     {S::analysis, 0, 7, std::nullopt},
                                     {S::analysis, 12, 7, 12},
                                     {S::plugins, 0, 7, std::nullopt},
                                     {S::transitions, 5, 7, std::nullopt},
                                     {S::generative, 0, 7, std::nullopt},
                                     {S::aiPlanRoom, 0, 7, std::nullopt}})
        EXPECT_EQ(SidebarCatalog::badgeCount(c.section, c.shots, c.media), c.badge)
            << rawValue(c.section).toStdString();
}

TEST(SidebarCatalog, KeywordsGroupAndTaps)
{
    MediaAsset a, b;
    a.assetKeywords = {"b-roll", "Interview"};
    b.assetKeywords = {"b-roll", ""};
    // The keyword shared by both assets appears once, the empty one is dropped, and "Interview"
    // comes first because capitals sort ahead of small letters.
    const QStringList keywords = SidebarCatalog::assetKeywords({a, b});
    EXPECT_EQ(keywords, (QStringList{"Interview", "b-roll"}));
    // Project names keep the order in which they are passed, Harbour before Ferry, whereas
    // keywords arrive already sorted.
    const auto libs = SidebarCatalog::groups(ORYNSidebarSection::libraries, keywords, {"Harbour", "Ferry"});
    ASSERT_EQ(libs.size(), 3);
    // The user's own projects, then the browser's collections, then the keywords.
    EXPECT_EQ(libs[0], (SidebarGroupSpec{"Projects", "rectangle.stack.fill", {"Harbour", "Ferry"}, {}}));
    EXPECT_EQ(libs[1].items,
              (QStringList{"All", "Favorites", "High Quality", "Unrated", "Rejected", "Video", "Audio"}));
    EXPECT_EQ(libs[2], (SidebarGroupSpec{"Keywords", "tag.fill", keywords, {}}));
    // Without projects there is no group of sample names standing in for them.
    const auto bare = SidebarCatalog::groups(ORYNSidebarSection::libraries, {});
    // The keywords group goes as well when there are no keywords, which leaves the fixed
    // collections alone.
    ASSERT_EQ(bare.size(), 1);
    EXPECT_EQ(bare[0].title, QStringLiteral("Smart Collections"));

    // Tapping "All" lifts the filter instead of searching for that word. The match is on the whole
    // title, so "All Video" below stays a filter of its own.
    EXPECT_EQ(SidebarCatalog::filterForTap(ORYNSidebarSection::libraries, "All"), QString());
    EXPECT_EQ(SidebarCatalog::filterForTap(ORYNSidebarSection::photos, "All Video"), QStringLiteral("All Video"));
    EXPECT_EQ(SidebarCatalog::filterForTap(ORYNSidebarSection::libraries, "Favorites"), QStringLiteral("Favorites"));
    EXPECT_EQ(SidebarCatalog::filterForTap(ORYNSidebarSection::photos, "Favorites"), QStringLiteral("Favorites"));
}

TEST(SidebarCatalog, FilteringAndMatches)
{
    const QStringList dissolves{"Cross Dissolve", "Fade to Black", "Fade to White", "Dip to Color"};
    EXPECT_EQ(SidebarCatalog::filteredItems(dissolves, "dis"), QStringList{"Cross Dissolve"});
    // An empty filter means different things to the two functions: the list stays whole here,
    // while isMatch below says no, so no item counts as a hit when nothing has been typed.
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
    // The rows fit a base of 60, with 10 more for an active account and 8 once there are three
    // clips: 60 + 10 + 8 = 78 for five clips, while two clips add nothing and leave 70. Missing
    // values add nothing either, and neither do zero assets or an empty name.
    for (const Case& c : QList<Case>{{true, 12, 1, "Film", 99},
                                     {false, 3, 0, "", 68},
                                     {true, 5, std::nullopt, std::nullopt, 78},
                                     {false, 10, 0, "Named", 82},
                                     {false, std::nullopt, std::nullopt, std::nullopt, 60},
                                     {true, 2, std::nullopt, std::nullopt, 70}}) {
        const int s = CreatorDashboardSummary::scoreOf(c.active, c.clips, c.assets, c.name);
        EXPECT_EQ(s, c.score);
    }
    // The change of colour lies somewhere above 78 and no higher than 82; these two scores come
    // from the table above.
    EXPECT_EQ(CreatorDashboardSummary::healthColor(78), QColor::fromRgbF(0.95f, 0.68f, 0.14f));
    EXPECT_EQ(CreatorDashboardSummary::healthColor(82), QColor::fromRgbF(0.25f, 0.78f, 0.42f));
}

TEST(CreatorDashboardSummary, HandleTable)
{
    struct Case {
        std::optional<QString> displayName, email;
        const char* handle;
    };
    // The display name wins, in lower case and with spaces turned into underscores; lowering
    // covers accented letters too. An empty name falls through to the part of the email before the
    // at sign, or all of it if there is none. An email that is empty but present still counts and
    // gives a bare "@"; "@creator" needs both to be missing.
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
    // Without a store the summary must still be usable: the account alone gives 60 + 10 = 70, and
    // the name falls back to a default.
    const auto none = CreatorDashboardSummary::of(nullptr, active);
    EXPECT_EQ(none.healthScore, 70);
    EXPECT_EQ(none.projectName, QStringLiteral("Untitled Project"));
    EXPECT_EQ(none.clipCount, 0);

    QList<Clip> storyline;
    for (int i = 0; i < 10; ++i)
        storyline.append(test::clip(QStringLiteral("c%1").arg(i), i * 30, 30));
    Timeline t = test::timeline("T1", storyline);
    // Connected clips are left out of the clip count, which has to stay at 10 below.
    t.connectedClips = {test::clip("k1", 0, 30), test::clip("k2", 30, 30)};
    Project p = test::project({t});
    p.name = QStringLiteral("Film");
    p.mediaAssets.append(MediaAsset{});
    // The order of declaration matters: the store holds a pointer to the defaults, whose file lies
    // in this directory, and locals are destroyed in reverse order, so the store goes first and
    // the directory last.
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
