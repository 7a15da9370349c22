// The effects browser card: tabs, categories, search, what a click hands on, and
// how it looks.
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "Views/Components/CatalogueBrowserKit.h"
#include "Views/Panels/Effects/EffectsBrowser/ORYNEffectsBrowserPanel.h"
#include "Views/Panels/Video/CompositingPanelsFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// Treats ORYNEffectsBrowserPanel as a set of filters over EffectsBrowserCatalogue: tab, category
// and search text together decide which tiles are present, and clicking a tile passes its effect's
// id to the first callback. The free helpers turn the panel's tiles and category buttons into name
// lists, so that expectations compare contents and order in one step. They ask the panel afresh on
// each call, since a change of tab, category or search changes what it holds. The fixture and its
// render helper come from the header shared with the other compositing panels.
QStringList tileNames(const ORYNEffectsBrowserPanel& panel)
{
    QStringList out;
    for (const EffectTile* tile : panel.tiles())
        out.append(tile->name());
    return out;
}

// Reads names through categoryOf, the same lookup categoryButton matches on, so a name listed here
// can be handed to that helper.
QStringList categoryNames(const ORYNEffectsBrowserPanel& panel)
{
    QStringList out;
    for (const QPushButton* button : panel.categoryButtons())
        out.append(CatalogueBrowserKit::categoryOf(button));
    return out;
}

// Gives nullptr when the current tab has no such category. Callers click the result directly, so
// the right tab has to be chosen first.
QPushButton* categoryButton(const ORYNEffectsBrowserPanel& panel, const QString& name)
{
    for (QPushButton* button : panel.categoryButtons())
        if (CatalogueBrowserKit::categoryOf(button) == name)
            return button;
    return nullptr;
}

TEST_F(CompositingPanels, EffectsBrowserFollowsTabsCategoriesAndSearch)
{
    ORYNEffectsBrowserPanel panel({}, {});
    EXPECT_EQ(panel.selectedTab(), EffectBrowserTab::video);
    ASSERT_EQ(panel.tabButtons().size(), 4);
    EXPECT_EQ(panel.categoryButtons().size(), 12);
    EXPECT_EQ(panel.selectedCategory(), u"All"_s);
    ASSERT_EQ(panel.tiles().size(), 25);
    EXPECT_EQ(panel.tiles().first()->name(), u"Gaussian Blur"_s);
    EXPECT_EQ(panel.tiles().last()->name(), u"Noise Reduction"_s);
    // The panel has not been shown, so isVisible would be false for its children. isVisibleTo asks
    // whether the widget would appear once the panel does.
    EXPECT_FALSE(panel.emptyPlaceholder()->isVisibleTo(&panel));

    panel.tabButtons()[1]->click(); // Audio
    EXPECT_EQ(categoryNames(panel).size(), 10);
    EXPECT_EQ(panel.tiles().size(), 12);
    // Narrows the tab's 12 tiles to three, which gives the second click on the Audio tab something
    // to undo.
    categoryButton(panel, u"Dynamics"_s)->click();
    EXPECT_EQ(tileNames(panel), (QStringList{u"Compressor"_s, u"Limiter"_s, u"Noise Gate"_s}));
    panel.tabButtons()[1]->click(); // Audio again: back to All
    EXPECT_EQ(panel.selectedCategory(), u"All"_s);
    EXPECT_EQ(panel.tiles().size(), 12);

    EXPECT_FALSE(panel.clearButton()->isVisibleTo(&panel));
    // The match ignores case and stays within the current tab: the same word finds two tiles under
    // Audio, one under tab 0 and one under tab 3.
    panel.searchField()->setText(u"noise"_s);
    EXPECT_TRUE(panel.clearButton()->isVisibleTo(&panel));
    EXPECT_EQ(tileNames(panel), (QStringList{u"Noise Gate"_s, u"Noise Removal"_s}));
    panel.tabButtons()[0]->click();
    EXPECT_EQ(tileNames(panel), QStringList{u"Noise Reduction"_s});
    panel.tabButtons()[3]->click();
    EXPECT_EQ(tileNames(panel), QStringList{u"Noise"_s});
    EXPECT_EQ(panel.searchField()->text(), u"noise"_s) << "the search outlives tab changes";

    // No generator matches, yet the tab's four categories stay listed: the search filters tiles
    // and leaves the category buttons alone.
    panel.searchField()->setText(u"gen"_s);
    EXPECT_TRUE(panel.tiles().isEmpty());
    EXPECT_TRUE(panel.emptyPlaceholder()->isVisibleTo(&panel));
    EXPECT_EQ(categoryNames(panel), (QStringList{u"All"_s, u"Elements"_s, u"Texture"_s, u"Text & Shape"_s}));
    panel.clearButton()->click();
    EXPECT_EQ(panel.searchField()->text(), QString());
    // Clearing the search keeps the tab and brings back its seven tiles.
    EXPECT_EQ(panel.selectedTab(), EffectBrowserTab::generators);
    EXPECT_EQ(panel.tiles().size(), 7);
    EXPECT_FALSE(panel.emptyPlaceholder()->isVisibleTo(&panel));
}

TEST_F(CompositingPanels, EffectsBrowserHandsTheClickedRowsIdOnAndStaysAsItWas)
{
    QStringList applied;
    int closed = 0;
    ORYNEffectsBrowserPanel panel([&](const QString& id) { applied.append(id); }, [&] { ++closed; });
    panel.searchField()->setText(u"Sharp"_s);
    ASSERT_EQ(tileNames(panel), (QStringList{u"Sharpen"_s, u"Unsharp Mask"_s}));
    // Two clicks on one tile must apply it twice, so a click neither toggles the tile nor is
    // swallowed as a repeat.
    panel.tiles()[1]->click();
    panel.tiles()[1]->click();
    EXPECT_EQ(applied, (QStringList{u"unsharp_mask"_s, u"unsharp_mask"_s})) << "the id, never the name";
    EXPECT_EQ(panel.searchField()->text(), u"Sharp"_s);
    EXPECT_EQ(panel.tiles().size(), 2);

    // A row made in its own panel hands its id on like any other, and its tile
    // says what that panel does.
    applied.clear();
    panel.searchField()->setText(u"Custom LUT"_s);
    ASSERT_EQ(panel.tiles().size(), 1);
    EXPECT_TRUE(panel.tiles().first()->isEnabled());
    EXPECT_EQ(panel.tiles().first()->toolTip(), EffectsBrowserCatalogue::action(u"lut"_s)->note);
    panel.tiles().first()->click();
    panel.tiles().first()->click();
    EXPECT_EQ(applied, (QStringList{u"lut"_s, u"lut"_s}));
    // Walks the whole catalogue, bringing up each row by its own tab and name. The tile is then
    // found by id, because a search can return several tiles, as "Sharp" did above. The row id in
    // the message tells which entry failed.
    for (const EffectEntry& row : EffectsBrowserCatalogue::catalog()) {
        panel.selectTab(row.tab);
        panel.searchField()->setText(row.name);
        const auto tiles = panel.tiles();
        const auto it =
            std::find_if(tiles.cbegin(), tiles.cend(), [&](const EffectTile* t) { return t->effect().id == row.id; });
        ASSERT_NE(it, tiles.cend()) << row.id.toStdString();
        // A tile is clickable exactly when the catalogue reports its effect as drawn.
        EXPECT_EQ((*it)->isEnabled(), EffectsBrowserCatalogue::isDrawn(row.id)) << row.id.toStdString();
        EXPECT_TRUE(OrynSymbols::isAvailable(row.icon)) << row.icon.toStdString();
    }

    panel.closeButton()->click();
    EXPECT_EQ(closed, 1);
}

// Every button of the browser, on every tab and in every category, search
// cleared or not, tells a screen reader its name: an icon-only button has one
// of its own, and a tab says whether it is the chosen one.
TEST_F(CompositingPanels, EffectsBrowserButtonsHaveAccessibleNames)
{
    ORYNEffectsBrowserPanel panel({}, {});
    panel.show();
    // Problems are gathered here and checked once at the end, so one run reports all the unnamed
    // buttons and where they were found.
    QStringList unnamed;
    const auto walk = [&](const QString& where) {
        // Buttons replaced by the last tab or category change may still be children of the panel
        // until their deferred deletion runs; without this line findChildren could return them as
        // well.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QAbstractButton* button : panel.findChildren<QAbstractButton*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            // A button without an accessibility interface ends up with an empty string and is
            // reported like an unnamed one.
            const QString spoken = face ? face->text(QAccessible::Name).trimmed() : QString();
            const bool iconOnly = button->text().trimmed().isEmpty();
            if (spoken.isEmpty() || (iconOnly && button->accessibleName().trimmed().isEmpty()))
                unnamed << where + u": "_s + button->objectName() + u" ("_s
                        + QString::fromLatin1(button->metaObject()->className()) + u") \""_s + button->text() + u'"';
        }
    };
    for (EffectBrowserTab tab : allCases<EffectBrowserTab>()) {
        panel.selectTab(tab);
        for (const QString& category : EffectsBrowserCatalogue::categories(tab)) {
            panel.selectCategory(category);
            walk(rawValue(tab) + u" › "_s + category);
        }
        // A non-empty search brings the clear button into view, so it is walked too.
        panel.searchField()->setText(u"a"_s);
        walk(rawValue(tab) + u" searching"_s);
        // The search text survives a tab change, so leaving it in place would filter the next
        // tab's categories while they are walked.
        panel.searchField()->clear();
    }
    unnamed.removeDuplicates();
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();

    const QList<EffectBrowserTab> tabs = allCases<EffectBrowserTab>();
    // Checks each pairing of chosen tab and tab button, relying on the buttons standing in the
    // order of allCases. With four tabs that is 16 checks, of which four expect the checked state.
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        panel.selectTab(tabs[i]);
        for (qsizetype j = 0; j < tabs.size(); ++j) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(panel.tabButtons()[j]);
            ASSERT_TRUE(face);
            EXPECT_EQ(bool(face->state().checked), i == j) << rawValue(tabs[j]).toStdString();
        }
    }
}

TEST_F(CompositingPanels, EffectsBrowserRenders)
{
    ORYNEffectsBrowserPanel panel({}, {});
    render(&panel, u"effects-browser-video"_s);
    panel.selectTab(EffectBrowserTab::transitions);
    render(&panel, u"effects-browser-transitions"_s);
    panel.selectTab(EffectBrowserTab::audio);
    render(&panel, u"effects-browser-audio"_s);
    // Typed while Audio is still selected; the text carries over to Generators, where it matches
    // nothing and the placeholder appears.
    panel.searchField()->setText(u"gen"_s);
    panel.selectTab(EffectBrowserTab::generators);
    render(&panel, u"effects-browser-empty"_s);
}

} // namespace
} // namespace oryn
