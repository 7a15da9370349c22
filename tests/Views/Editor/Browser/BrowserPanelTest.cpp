/*
 * Exercises the browser panel's content, sorting, search, adding, tiles and file reveal through
 * the BrowserTest fixture. The panel reads its selection, view mode, section and favourites from
 * fixture members through bindings, while the sort key, sort direction and thumbnail height live
 * in the defaults. A test calls makeStore() before makePanel(), because the panel is built over
 * the store. After changing a member directly it calls refresh() so that the panel reads it again,
 * and flush() so that pending updates are done before the widgets are checked. The expected counts
 * follow from the index arithmetic in generatedAssets().
 */
#include "Views/Editor/Browser/BrowserFixture.h"
#include "Views/Editor/Browser/LazyTileGrid.h"
#include "Views/Editor/Browser/ORYNBrowserListRow.h"
#include "Views/Editor/Browser/ORYNClipThumbnail.h"
#include "Views/Editor/Browser/ORYNTemplateThumbnail.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::BrowserTest;
using test::generatedAssets;

TEST_F(BrowserTest, ContentFollowsMediaFiltersAndSection)
{
    // An empty project has nothing to filter, so the filter block and the legend are hidden as
    // well.
    makeStore({});
    ORYNBrowserPanel& panel = makePanel();
    EXPECT_EQ(panel.contentKind(), QStringLiteral("noMedia"));
    EXPECT_TRUE(panel.filterBlock()->isHidden());
    EXPECT_TRUE(panel.legend()->isHidden());
    EXPECT_EQ(panel.selectionSummary(), QStringLiteral("0 clips"));
    EXPECT_FALSE(panel.addButton()->isEnabled());
    EXPECT_EQ(panel.addButton()->toolTip(), QStringLiteral("Select an item first"));

    makeStore(generatedAssets(12));
    // This replaces m_panel and destroys the first panel, so the reference above no longer refers
    // to a live object and the test goes on through m_panel.
    makePanel();
    EXPECT_EQ(m_panel->contentKind(), QStringLiteral("tiles"));
    EXPECT_FALSE(m_panel->filterBlock()->isHidden());
    m_viewMode = ORYNBrowserViewMode::list;
    m_panel->refresh();
    m_panel->flush();
    EXPECT_EQ(m_panel->contentKind(), QStringLiteral("list"));

    // A type filter that excludes everything stays when Clear Filter empties the search.
    m_panel->setTypeFilterRaw(QStringLiteral("image"));
    // Of the twelve assets only index 6 is an image (6 % 7 == 6), while the Beach names fall on
    // indexes 0 and 8, a video and an audio file. Type and search together therefore match
    // nothing.
    m_panel->setFilterText(QStringLiteral("Beach"));
    m_panel->flush();
    EXPECT_EQ(m_panel->contentKind(), QStringLiteral("noResults"));
    m_panel->findChild<QPushButton*>(QStringLiteral("clearFilter"))->click();
    m_panel->flush();
    EXPECT_EQ(m_panel->filterText(), QString());
    EXPECT_EQ(m_panel->typeFilterRaw(), QStringLiteral("image"));
    EXPECT_EQ(m_panel->displayAssets().size(), 1); // "Studio 7.jpg" is the one image among twelve

    // The image type filter is still set, but this section lists templates, so the count of 20 has
    // nothing to do with the twelve assets.
    m_section = ORYNSidebarSection::audio;
    m_panel->refresh();
    m_panel->flush();
    EXPECT_EQ(m_panel->contentKind(), QStringLiteral("templates"));
    EXPECT_TRUE(m_panel->filterBlock()->isHidden());
    EXPECT_EQ(m_panel->selectionSummary(), QStringLiteral("20 items"));
}

TEST_F(BrowserTest, PersistedChoicesAndSortMenu)
{
    makeStore(generatedAssets(6));
    ORYNBrowserPanel& panel = makePanel();
    EXPECT_EQ(panel.sortKeyRaw(), QStringLiteral("Name"));
    // Name is already the sort key, so choosing it again turns the direction round; choosing a
    // different key, as below, starts ascending.
    panel.chooseSortKey(QStringLiteral("Name"));
    EXPECT_FALSE(panel.sortAscending());
    panel.chooseSortKey(QStringLiteral("Duration"));
    EXPECT_EQ(m_defaults->stringValue(ORYNBrowserPanel::kSortKeyKey), QStringLiteral("Duration"));
    EXPECT_TRUE(panel.sortAscending());

    // A stored key that is no key behaves as Name; choosing Name stores it ascending.
    m_defaults->setString(ORYNBrowserPanel::kSortKeyKey, QStringLiteral("Bogus"));
    // Stored as descending so that the ascending order seen at the end must come from the choice
    // of Name.
    m_defaults->setBool(ORYNBrowserPanel::kSortAscendingKey, false);
    // The two values were written straight to the defaults, past the panel's own setters, so it
    // has to be told to read them again.
    panel.refresh();
    panel.flush();
    EXPECT_EQ(panel.sortMenuButton()->text(), QStringLiteral("Name"));
    panel.chooseSortKey(QStringLiteral("Name"));
    EXPECT_EQ(panel.sortKeyRaw(), QStringLiteral("Name"));
    EXPECT_TRUE(panel.sortAscending());

    // An unknown collection name falls back to the button's neutral text instead of being shown.
    panel.setSmartCollectionRaw(QStringLiteral("Nonsense"));
    panel.flush();
    EXPECT_EQ(panel.smartCollectionButton()->text(), QStringLiteral("Smart"));
    panel.setSmartCollectionRaw(QStringLiteral("Favorites"));
    panel.flush();
    EXPECT_EQ(panel.smartCollectionButton()->text(), QStringLiteral("Favorites"));

    panel.thumbnailSlider()->setValue(43); // snaps to the 4-point steps from 36
    // 43 lies 7 points above 36, which is 1.75 steps of 4; it is stored as two steps, 36 + 8 = 44.
    EXPECT_EQ(m_defaults->doubleValue(ORYNBrowserPanel::kThumbnailHeightKey), 44.0);
}

TEST_F(BrowserTest, SearchOpensFocusesClosesOnEscapeAndKeepsTextOnReturn)
{
    makeStore(generatedAssets(8));
    ORYNBrowserPanel& panel = makePanel();
    panel.show();
    panel.openSearch();
    panel.flush();
    EXPECT_TRUE(panel.searchExpanded());
    // Focus is given through the scheduler, so it arrives when the fake clock moves and not during
    // openSearch().
    m_clock.advance(50);
    // A window that the platform has not activated cannot hold the focus, so the check passes in
    // that case.
    EXPECT_TRUE(panel.searchField()->hasFocus() || !panel.isActiveWindow());
    QTest::keyClicks(panel.searchField(), QStringLiteral("beach"));
    panel.flush();
    EXPECT_EQ(panel.filterText(), QStringLiteral("beach"));
    // The search ignores case: among eight assets, beach finds Beach 1.mov and nothing else.
    EXPECT_EQ(panel.displayAssets().size(), 1);
    QTest::keyClick(panel.searchField(), Qt::Key_Return);
    EXPECT_EQ(panel.filterText(), QStringLiteral("beach"));
    EXPECT_TRUE(panel.searchExpanded());
    // Closing empties the filter text, whereas Return above left both the text and the field in
    // place.
    panel.closeSearch();
    panel.flush();
    EXPECT_FALSE(panel.searchExpanded());
    EXPECT_EQ(panel.filterText(), QString());
}

TEST_F(BrowserTest, AddDecodesTemplatesFirst)
{
    makeStore(generatedAssets(4));
    int assetAdds = 0;
    QList<ORYNBrowserTemplate> templates;
    BrowserPanelCallbacks cb;
    cb.onAddSelectedToTimeline = [&] { ++assetAdds; };
    cb.onAddTemplateToTimeline = [&](const ORYNBrowserTemplate& t) { templates.append(t); };
    // Each selection added where the browser shows it: a title in Titles, media in Libraries.
    m_section = ORYNSidebarSection::titles;
    ORYNBrowserPanel& panel = makePanel(cb);
    // A template is selected by an id with a prefix, its kind and its name; add() must decode this
    // form before it treats the selection as an asset id.
    m_selection = QStringLiteral("template:title:Lower Third");
    panel.add();
    ASSERT_EQ(templates.size(), 1);
    EXPECT_EQ(templates[0].defaultText, QStringLiteral("Lower Third"));
    m_section = ORYNSidebarSection::libraries;
    m_selection = QStringLiteral("asset-0001");
    panel.refresh();
    panel.add();
    // One in total also shows that adding the title earlier did not call the asset callback.
    EXPECT_EQ(assetAdds, 1);
    panel.refresh();
    panel.flush();
    EXPECT_EQ(panel.selectionSummary(), QStringLiteral("1 clip selected"));
    EXPECT_EQ(panel.addButton()->toolTip(), QStringLiteral("Add selected item to timeline"));
}

TEST_F(BrowserTest, TilesCarryUsageFavouritesAndHeights)
{
    // makeStore() puts the first three assets in the timeline once each and then asset 0 again,
    // which gives the usage counts of 2 and 1 below. It also colours the clip of asset 0 red and
    // stores a quality report for clip-1, which uses asset 1.
    QList<MediaAsset> assets = generatedAssets(6);
    makeStore(assets);
    // Asset 4 is itself unrated (4 % 11 is not 3), so its favourite mark can come only from this
    // set.
    m_favorites = {QStringLiteral("asset-0004")};
    m_defaults->setDouble(ORYNBrowserPanel::kThumbnailHeightKey, 36);
    QList<std::pair<QString, AssetRangeRating>> ratings;
    BrowserPanelCallbacks cb;
    cb.onAssetRatingChange = [&](const QString& id, AssetRangeRating r) { ratings.append({id, r}); };
    ORYNBrowserPanel& panel = makePanel(cb);
    // Leaves indexes 0, 1, 3 and 4; 2 and 5 are audio.
    panel.setTypeFilterRaw(QStringLiteral("video"));
    m_defaults->setString(ORYNBrowserPanel::kSortKeyKey, QStringLiteral("Date Added"));
    panel.show();
    // Waits for the filmstrips to load, since the check on thumbnailFrames needs them in the
    // cache.
    settle();

    auto* first = qobject_cast<ORYNClipThumbnail*>(panel.itemWidget(QStringLiteral("asset-0000")));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->properties().isUsedInTimeline);
    EXPECT_EQ(first->properties().usedCount, 2);
    EXPECT_EQ(first->usedBadgeToolTip(), QStringLiteral("Used 2 times in timeline"));
    EXPECT_EQ(first->properties().colorLabel, QStringLiteral("red"));
    EXPECT_EQ(first->properties().cellHeight, 36);
    ASSERT_TRUE(first->properties().thumbnailFrames.has_value());
    auto* second = qobject_cast<ORYNClipThumbnail*>(panel.itemWidget(QStringLiteral("asset-0001")));
    ASSERT_TRUE(second && second->properties().qualityReport);
    EXPECT_EQ(second->properties().usedCount, 1);

    // Favourite only through the window's set: the first toggle asks for favourite.
    auto* fav = qobject_cast<ORYNClipThumbnail*>(panel.itemWidget(QStringLiteral("asset-0004")));
    ASSERT_TRUE(fav);
    EXPECT_TRUE(fav->properties().isFavorite);
    // Calls the tile's handler directly. The asset has no favourite rating of its own, so the
    // toggle must ask for one and not take it away.
    fav->properties().onToggleFavorite();
    // value(0) returns a default pair when the list is empty, so a missing callback fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(ratings.value(0), (std::pair{QStringLiteral("asset-0004"), AssetRangeRating::favorite}));

    m_viewMode = ORYNBrowserViewMode::grid;
    panel.refresh();
    panel.flush();
    // The tile is looked up again because the earlier pointer belongs to the filmstrip layout.
    first = qobject_cast<ORYNClipThumbnail*>(panel.itemWidget(QStringLiteral("asset-0000")));
    ASSERT_TRUE(first);
    // The stored height is still 36; the grid raises it to its own minimum, while the filmstrip
    // used it as it was.
    EXPECT_EQ(first->properties().cellHeight, 64); // grid keeps at least 64
}

TEST_F(BrowserTest, OnlyTilesOnScreenAreBuilt)
{
    makeStore(generatedAssets(2000));
    ORYNBrowserPanel& panel = makePanel();
    panel.show();
    panel.flush();
    EXPECT_EQ(panel.grid()->count(), int(panel.displayAssets().size()));
    EXPECT_GT(panel.grid()->builtCount(), 0);
    // The upper bound is loose on purpose of layout changes: far fewer than 2000 tiles may exist,
    // whatever the exact number that fits on screen.
    EXPECT_LT(panel.grid()->builtCount(), 200);
    // Cell numbers follow displayAssets(), so revealing cell 1500 must build the tile for the
    // asset at that index.
    panel.grid()->revealCell(1500);
    EXPECT_TRUE(panel.itemWidget(panel.displayAssets()[1500].id));
}

TEST_F(BrowserTest, RevealOnlyExistingRegularFiles)
{
    QList<MediaAsset> assets = generatedAssets(2);
    // An empty file is enough, because the test depends on the path naming a regular file and not
    // on its content.
    const QString real = m_dir->path() + QStringLiteral("/real.mov");
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Set before makeStore(), which copies the list into the project.
    assets[0].filePath = real;
    makeStore(assets);
    ORYNBrowserPanel& panel = makePanel();
    EXPECT_TRUE(panel.revealAsset(assets[0].id));
    EXPECT_FALSE(panel.revealAsset(assets[1].id)); // its path does not exist
    EXPECT_FALSE(panel.revealAsset(QStringLiteral("no-such-asset")));
    // One entry shows that the two refused calls never reached the reveal callback.
    EXPECT_EQ(m_revealed, QList<QUrl>{QUrl::fromLocalFile(real)});
}

TEST_F(BrowserTest, RowCountAndKeywordChips)
{
    makeStore(generatedAssets(10));
    ORYNBrowserPanel& panel = makePanel();
    EXPECT_EQ(panel.rowCountText(), QStringLiteral("10 clips"));
    // Indexes 1 and 6 both carry b-roll and index 4 carries the other five, so the list is sorted
    // and names a repeated keyword once.
    EXPECT_EQ(panel.allKeywords(), (QStringList{"b-roll", "day", "exterior", "hero", "interview", "wide"}));
    // Only index 4 has hero, which also checks the singular form of the count.
    panel.setKeywordFilter(QStringLiteral("hero"));
    panel.flush();
    EXPECT_EQ(panel.rowCountText(), QStringLiteral("1 clip"));
    // The keyword filter stays on, so the search narrows the one remaining clip down to none.
    panel.setFilterText(QStringLiteral("zzz"));
    panel.flush();
    EXPECT_EQ(panel.rowCountText(), QStringLiteral("0 clips"));
}

} // namespace
} // namespace oryn
