// The motion templates panel: the grid, its filters, the detail pane and what
// "Apply to Timeline" hands on, and how it looks.
#include "Core/Store/Compositing/MotionTemplatesStore.h"
#include "Core/Store/EditorStore.h"
#include "Views/Panels/Effects/MotionTemplates/ORYNMotionTemplatesPanel.h"
#include "Views/Panels/Effects/MotionTemplates/TemplateTile.h"
#include "Views/Panels/Video/CompositingPanelsFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// Works ORYNMotionTemplatesPanel through its chips, favourites switch, search field and tiles,
// then compares the names left in the grid. Changes reach the grid on a later event-loop turn, so
// the tests call settle between acting and looking. Two kinds of state are told apart: favourites
// live in the EditorStore and reach a second panel on the same store, while the selection belongs
// to one panel and outlasts filtering there.
QStringList tileNames(const ORYNMotionTemplatesPanel& panel)
{
    QStringList out;
    for (const TemplateTile* tile : panel.tiles())
        out.append(tile->motionTemplate().name);
    return out;
}

// Gives nullptr when the current filter hides the template. The tests look a tile up again after
// settling instead of keeping the pointer, since a redraw may replace tiles.
TemplateTile* tileNamed(const ORYNMotionTemplatesPanel& panel, const QString& name)
{
    for (TemplateTile* tile : panel.tiles())
        if (tile->motionTemplate().name == name)
            return tile;
    return nullptr;
}

// The panel redraws once per event-loop turn.
void settle()
{
    // Lets the queued redraw run. Deferred deletions are sent separately because processEvents
    // alone can leave them pending when no outer event loop is running.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(CompositingPanels, MotionTemplatesOpenOnTheWholeLibraryAndFilter)
{
    auto store = makeStore(std::nullopt);
    ORYNMotionTemplatesPanel panel(*store, {});
    EXPECT_EQ(panel.tiles().size(), 27);
    EXPECT_EQ(panel.categoryChips().size(), 8);
    EXPECT_FALSE(panel.detailPane()->isVisibleTo(&panel));
    EXPECT_TRUE(panel.searchField()->text().isEmpty());

    panel.favoritesSwitch()->click();
    settle();
    EXPECT_TRUE(panel.tiles().isEmpty()) << "no favourites yet, and no message";
    // The switch toggles, so this second click lifts the filter again before the chips are tried.
    panel.favoritesSwitch()->click();
    settle();
    panel.categoryChips()[2]->click(); // Transitions
    settle();
    EXPECT_EQ(tileNames(panel), (QStringList{u"Light Leak"_s, u"Zoom Blur"_s, u"Spin Warp"_s, u"Film Burn"_s}));
    panel.categoryChips()[0]->click();
    panel.searchField()->setText(u"film"_s);
    settle();
    // "Cinematic Title" does not contain the typed word, so the search looks at more than the
    // name. It also shows that chip 0 lifted the Transitions filter.
    EXPECT_EQ(tileNames(panel), (QStringList{u"Cinematic Title"_s, u"Film Burn"_s}));
}

TEST_F(CompositingPanels, MotionTemplatesShowTheSelectionAndApplyIt)
{
    auto store = makeStore(std::nullopt);
    QList<MotionTemplate> applied;
    ORYNMotionTemplatesPanel panel(*store, [&](const MotionTemplate& t) { applied.append(t); });
    tileNamed(panel, u"Bar Chart Reveal"_s)->click();
    settle();
    ASSERT_TRUE(panel.detailPane()->isVisibleTo(&panel));
    // One text for each of three parameters, the last of them blank.
    EXPECT_EQ(panel.parameterTexts(), (QStringList{u"75"_s, u"Label"_s, QString()}));
    EXPECT_TRUE(tileNamed(panel, u"Bar Chart Reveal"_s)->isSelected());

    // Filtered out of the grid, it still applies.
    panel.searchField()->setText(u"zoom"_s);
    settle();
    EXPECT_EQ(tileNames(panel), QStringList{u"Zoom Blur"_s});
    panel.applyButton()->click();
    panel.applyButton()->click();
    // Each click hands on the selected template, so two clicks give two entries and the selection
    // is not used up.
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied.first().name, u"Bar Chart Reveal"_s);

    // A favourite is kept for the next panel.
    tileNamed(panel, u"Zoom Blur"_s)->favoriteButton()->click();
    settle();
    EXPECT_TRUE(tileNamed(panel, u"Zoom Blur"_s)->motionTemplate().isFavorite);
    ORYNMotionTemplatesPanel reopened(*store, {});
    EXPECT_TRUE(tileNamed(reopened, u"Zoom Blur"_s)->motionTemplate().isFavorite);
    EXPECT_FALSE(reopened.detailPane()->isVisibleTo(&reopened)) << "the selection starts afresh";
}

TEST_F(CompositingPanels, MotionTemplatesRender)
{
    auto store = makeStore(std::nullopt);
    ORYNMotionTemplatesPanel panel(*store, {});
    render(&panel, u"motion-templates-all"_s);
    panel.categoryChips()[5]->click(); // Infographics
    settle();
    tileNamed(panel, u"Pie Chart Animated"_s)->click();
    settle();
    render(&panel, u"motion-templates-infographic"_s);
    // Covers the tile symbol of each category, including those the two pictures may not show.
    for (MotionTemplate::TemplateCategory c : allCases<MotionTemplate::TemplateCategory>())
        EXPECT_TRUE(OrynSymbols::isAvailable(TemplateTile::symbol(c))) << rawValue(c).toStdString();
    for (const char* symbol : {"sparkles.rectangle.stack.fill", "star", "star.fill"})
        EXPECT_TRUE(OrynSymbols::isAvailable(QString::fromLatin1(symbol))) << symbol;
}

} // namespace
} // namespace oryn
