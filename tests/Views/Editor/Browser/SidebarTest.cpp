/*
 * Drives the sidebar and the creator card through the calls their controls stand for. The sidebar
 * is bound to the fixture's section and filter, so a tap can be read from those members at once,
 * while groups and rows are read after a flush. A test may also write the members itself and then
 * refresh.
 */
#include "Core/Store/AccountStore.h"
#include "Views/Editor/Browser/BrowserFixture.h"
#include "Views/Editor/Browser/ORYNCreatorDashboardSidebarPanel.h"
#include "Views/Editor/Browser/ORYNSidebar.h"
#include "Views/Editor/Browser/ORYNSidebarGroup.h"
#include "Views/Editor/Browser/ORYNSidebarItem.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class SidebarTest : public test::BrowserTest {
protected:
    // Call makeStore first, because the sidebar is given the store's raw pointer here. A second
    // call destroys the earlier sidebar and ends the references to it.
    ORYNSidebar& makeSidebar(SidebarCallbacks callbacks = {})
    {
        m_sidebar =
            std::make_unique<ORYNSidebar>(Binding<ORYNSidebarSection>::to(m_section),
                                          Binding<QString>::to(m_sidebarFilter), m_store.get(), std::move(callbacks));
        m_sidebar->resize(224, 700);
        return *m_sidebar;
    }
    // Joins the rows of the groups in display order. A folded group has no rows and so adds no
    // names.
    QStringList shownRows() const
    {
        QStringList out;
        for (ORYNSidebarGroup* g : m_sidebar->groups())
            for (ORYNSidebarItem* r : g->rows())
                out.append(r->name());
        return out;
    }
    std::unique_ptr<ORYNSidebar> m_sidebar;
};

TEST_F(SidebarTest, ItemsWriteTheFilterWhichNarrowsTheGroups)
{
    makeStore(test::generatedAssets(10));
    ORYNSidebar& sidebar = makeSidebar();
    ASSERT_EQ(sidebar.groups().size(), 2); // the smart collections and Keywords
    sidebar.tapItem(QStringLiteral("All"));
    // "All" is written as an empty filter, not as its own name.
    EXPECT_EQ(m_sidebarFilter, QString());
    sidebar.tapItem(QStringLiteral("Favorites"));
    EXPECT_EQ(m_sidebarFilter, QStringLiteral("Favorites"));

    sidebar.selectSection(ORYNSidebarSection::audio);
    sidebar.flush();
    EXPECT_EQ(sidebar.previousSectionIndex(), 2);
    sidebar.tapItem(QStringLiteral("Jazz"));
    sidebar.flush();
    EXPECT_EQ(sidebar.groups().size(), 4);
    EXPECT_EQ(shownRows(), QStringList{"Jazz"});
    // Groups without a match stay in the list: four groups share a single row, and it belongs to
    // the second.
    EXPECT_TRUE(sidebar.groups()[1]->rows().first()->isSelected());

    // A new filter keeps a folded group folded; a new section unfolds every group.
    sidebar.groups()[0]->toggle();
    sidebar.tapItem(QStringLiteral("Foley"));
    sidebar.flush();
    EXPECT_FALSE(sidebar.groups()[0]->expanded());
    EXPECT_TRUE(sidebar.groups()[0]->rows().isEmpty());
    sidebar.tapItem(QStringLiteral("Jazz"));
    sidebar.selectSection(ORYNSidebarSection::titles);
    sidebar.flush();
    EXPECT_TRUE(sidebar.groups()[0]->expanded());
    EXPECT_EQ(m_sidebarFilter, QStringLiteral("Jazz")); // a section change keeps the filter
    // The groups are open here, so the missing rows come from the kept filter: no title matches
    // "Jazz".
    EXPECT_TRUE(shownRows().isEmpty());
    sidebar.selectSection(ORYNSidebarSection::plugins);
    sidebar.flush();
    EXPECT_EQ(shownRows().size(), 7); // Plugins ignore the filter
}

TEST_F(SidebarTest, InsertButtonsOnlyWhereTheWindowGivesAnAction)
{
    makeStore({});
    QStringList inserted;
    SidebarCallbacks cb;
    cb.onInsertTransition = [&](const QString& n) { inserted.append(n); };
    m_section = ORYNSidebarSection::transitions;
    ORYNSidebar& sidebar = makeSidebar(cb);
    // Written behind the sidebar's back, hence the refresh. The text matches inside a name and
    // without regard to case: "dis" finds "Cross Dissolve".
    m_sidebarFilter = QStringLiteral("dis");
    sidebar.refresh();
    sidebar.flush();
    ASSERT_EQ(shownRows(), QStringList{"Cross Dissolve"});
    ORYNSidebarItem* row = sidebar.groups()[0]->rows().first();
    EXPECT_TRUE(row->isMatch());
    EXPECT_TRUE(row->hasInsert());
    sidebar.selectSection(ORYNSidebarSection::titles);
    sidebar.flush();
    for (ORYNSidebarGroup* g : sidebar.groups())
        for (ORYNSidebarItem* r : g->rows())
            EXPECT_FALSE(r->hasInsert());
    EXPECT_EQ(sidebar.badgeCount(ORYNSidebarSection::libraries), std::nullopt); // no media yet
    EXPECT_EQ(sidebar.badgeCount(ORYNSidebarSection::analysis), std::nullopt);
}

TEST_F(SidebarTest, CreatorCardLinksFollowTheirDestinations)
{
    makeStore(test::generatedAssets(3));
    std::optional<QString> opened;
    int inbox = 0;
    ORYNCreatorDashboardSidebarPanel::Destinations d;
    // The placeholder tells a call without a card from no call at all, which would leave opened
    // unset or at its earlier value.
    d.openCreatorOS = [&](const std::optional<QString>& card) { opened = card.value_or(QStringLiteral("<none>")); };
    d.openApprovalInbox = [&] { ++inbox; };
    ORYNCreatorDashboardSidebarPanel card(m_store.get(), d);
    card.openQuickLink(QStringLiteral("Inbox"));
    EXPECT_EQ(inbox, 1);
    EXPECT_EQ(card.dashboardCardID(), std::nullopt);
    card.openQuickLink(QStringLiteral("Growth"));
    EXPECT_EQ(opened, QStringLiteral("creator-style"));
    card.creatorOSDismissed();
    card.openAllFeatures();
    EXPECT_EQ(opened, QStringLiteral("<none>"));
    card.toggle();
    EXPECT_FALSE(card.expanded());
    EXPECT_TRUE(card.body()->isHidden());

    // With neither a store nor destinations, no tool button in the card's body may be enabled.
    ORYNCreatorDashboardSidebarPanel bare(nullptr);
    for (QToolButton* b : bare.body()->findChildren<QToolButton*>())
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
}

} // namespace
} // namespace oryn
