// Every browser's search, held to what Add takes: a search that shows no tile
// leaves Add nothing to insert, and says so; a search that hides the selected tile
// while others remain never adds the hidden one, only a shown tile the user picks.
// The media browser is walked over every sidebar section the user can choose (its
// media and its template catalogues: titles, transitions, generators, sound
// effects and music, plugins…), and the floating transition browser beside it.

#include "Views/Editor/Browser/BrowserFixture.h"

#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Media/Browser/ORYNBrowserTemplate.h"
#include "Media/Browser/SidebarSection.h"
#include "Views/Panels/Transitions/TransitionBrowser/ORYNTransitionBrowserPanel.h"
#include "Views/Panels/Transitions/TransitionBrowser/TransitionTile.h"
#include "support/PanelShots.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::BrowserTest;
using test::generatedAssets;

const QString kNoMatch = QStringLiteral("qzxv no such item");

class EmptySearchAddsNothing : public BrowserTest, public ::testing::WithParamInterface<ORYNSidebarSection> {
protected:
    /// What the browser shows now, by the identifier Add takes, with each one's name.
    QList<std::pair<QString, QString>> shown() const
    {
        QList<std::pair<QString, QString>> items;
        if (isTemplateSection(m_section)) {
            for (const ORYNBrowserTemplate& t : m_panel->displayTemplates())
                items.append({t.dragID(), t.name});
        } else {
            for (const BrowserDisplayAsset& a : m_panel->displayAssets())
                items.append({a.id, a.name});
        }
        return items;
    }
    bool tilesShown() const
    {
        const QString kind = m_panel->contentKind();
        return kind == u"templates" || kind == u"tiles" || kind == u"list";
    }
    /// Picks a tile as the user does: a click on it, where it is on screen.
    void pick(const QString& id)
    {
        if (QWidget* tile = m_panel->itemWidget(id))
            QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        if (m_selection != id) {
            m_selection = id;
            m_panel->refresh();
        }
        m_panel->flush();
        ASSERT_EQ(m_selection, id);
    }
    void search(const QString& text)
    {
        m_panel->setFilterText(text);
        m_panel->flush();
    }
    /// Add, through its button (as the user clicks it) and through the call the
    /// button makes (a disabled button takes no click).
    void pressAdd()
    {
        QTest::mouseClick(m_panel->addButton(), Qt::LeftButton);
        m_panel->add();
        m_panel->flush();
    }
    QString footer() const { return m_panel->findChild<QLabel*>(QStringLiteral("browserSummary"))->text(); }

    QStringList added; ///< what each Add handed on: the window's selection or the template's identifier
};

TEST_P(EmptySearchAddsNothing, AddTakesOnlyAShownTile)
{
    makeStore(generatedAssets(12));
    BrowserPanelCallbacks callbacks;
    callbacks.onAddSelectedToTimeline = [this] { added << m_selection; };
    callbacks.onAddTemplateToTimeline = [this](const ORYNBrowserTemplate& t) { added << t.dragID(); };
    m_section = GetParam();
    makePanel(callbacks);
    m_panel->show();
    settle();
    const QList<std::pair<QString, QString>> all = shown();
    if (!tilesShown()) {
        // A section that shows a panel of its own has no tile to add: a selection
        // kept from another section adds nothing either.
        m_selection = QStringLiteral("asset-0000");
        m_panel->refresh();
        pressAdd();
        EXPECT_TRUE(added.isEmpty()) << "Add took an item the section does not show";
        return;
    }
    ASSERT_GE(all.size(), 2) << "the section shows tiles to search among";

    // A search that matches nothing: no tile, and Add adds nothing and says so.
    pick(all.first().first);
    search(kNoMatch);
    EXPECT_TRUE(shown().isEmpty());
    pressAdd();
    EXPECT_TRUE(added.isEmpty()) << "Add inserted " << added.join(u", ").toStdString() << ", which no tile shows";
    EXPECT_EQ(footer(), QStringLiteral("Nothing to add: no item matches the search."));
    EXPECT_FALSE(m_panel->addButton()->isEnabled());
    EXPECT_EQ(m_panel->addButton()->toolTip(), footer());
    test::savePanelShots(m_panel.get(), QStringLiteral("browser-nothing-to-add-") + rawValue(GetParam()));

    // A search that hides the selected tile and shows others: still nothing…
    const QString selected = all.first().first;
    std::optional<std::pair<QString, QString>> other;
    for (const auto& item : all.mid(1)) {
        search(item.second);
        const QList<std::pair<QString, QString>> now = shown();
        const bool hidesSelected =
            std::none_of(now.cbegin(), now.cend(), [&](const auto& s) { return s.first == selected; });
        if (hidesSelected && !now.isEmpty()) {
            other = now.first();
            break;
        }
    }
    ASSERT_TRUE(other) << "no search hides the selected tile while showing another";
    pressAdd();
    EXPECT_TRUE(added.isEmpty()) << "Add inserted the hidden tile " << added.join(u", ").toStdString();
    EXPECT_EQ(footer(), QStringLiteral("Nothing to add: the selected item is hidden. Select a shown one."));
    // …until the user picks a shown tile: then Add takes exactly that one.
    pick(other->first);
    pressAdd();
    EXPECT_EQ(added, QStringList(2, other->first)) << "the button and the call each add the shown pick";
    EXPECT_NE(footer(), QStringLiteral("Nothing to add: the selected item is hidden. Select a shown one."));
}

INSTANTIATE_TEST_SUITE_P(EverySidebarSection, EmptySearchAddsNothing, ::testing::ValuesIn([] {
                             std::vector<ORYNSidebarSection> sections;
                             for (const auto& c : EnumTraits<ORYNSidebarSection>::cases)
                                 sections.push_back(c.value);
                             return sections;
                         }()),
                         [](const ::testing::TestParamInfo<ORYNSidebarSection>& p) {
                             QString name = rawValue(p.param);
                             name.remove(u' ');
                             return name.toStdString();
                         });

TransitionTile* tileOf(ORYNTransitionBrowserPanel& panel, const QString& id)
{
    for (TransitionTile* t : panel.tiles())
        if (t->entry().id == id)
            return t;
    return nullptr;
}

// The floating transition browser: Apply hands on only a row its grid shows once a search is typed.
TEST(EmptySearchAddsNothingTransitions, ApplyTakesOnlyAShownTile)
{
    QStringList applied;
    ORYNTransitionBrowserPanel panel([&](const QString& id, double) { applied << id; });
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_FALSE(panel.tiles().isEmpty());
    const QString first = panel.tiles().first()->entry().id;
    QTest::mouseClick(tileOf(panel, first), Qt::LeftButton, {}, QPoint(40, 60));
    ASSERT_EQ(panel.model().selectedID(), first);

    panel.searchField()->setText(kNoMatch);
    EXPECT_TRUE(panel.tiles().isEmpty());
    QTest::mouseClick(panel.applyButton(), Qt::LeftButton);
    EXPECT_TRUE(applied.isEmpty()) << "Apply handed on " << applied.join(u", ").toStdString()
                                   << ", which no tile shows";
    EXPECT_FALSE(panel.applyButton()->isEnabled());
    EXPECT_TRUE(panel.applyBar()->findChildren<QLabel*>().first()->text()
                == QStringLiteral("Nothing to apply: no transition matches."));
    test::savePanelShots(&panel, QStringLiteral("transition-browser-nothing-to-apply"));

    // A search that shows others: the hidden selection is not applied, a shown pick is.
    std::optional<QString> other;
    for (const TransitionEntry& e : TransitionCatalogue::allTransitions()) {
        if (e.id == first)
            continue;
        panel.searchField()->setText(e.name);
        if (!tileOf(panel, first) && !panel.tiles().isEmpty()) {
            other = panel.tiles().first()->entry().id;
            break;
        }
    }
    ASSERT_TRUE(other);
    QTest::mouseClick(panel.applyButton(), Qt::LeftButton);
    EXPECT_TRUE(applied.isEmpty()) << "Apply handed on the hidden row " << applied.join(u", ").toStdString();
    EXPECT_EQ(panel.applyBar()->findChildren<QLabel*>().first()->text(),
              QStringLiteral("Nothing to apply: the selected transition is hidden."));
    QTest::mouseClick(tileOf(panel, *other), Qt::LeftButton, {}, QPoint(40, 60));
    QTest::mouseClick(panel.applyButton(), Qt::LeftButton);
    EXPECT_EQ(applied, QStringList{*other});
}

} // namespace
} // namespace oryn
