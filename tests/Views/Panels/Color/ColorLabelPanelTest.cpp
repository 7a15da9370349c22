/*
 * Runs the colour label panel against a real store holding three clips. A label travels from a
 * button through the panel's callback into the store, and the store's change signal hands the new
 * timeline back to the panel's label store. The widgets are then brought up to date by syncNow(),
 * so the tests call it after a click and before reading rows or labels.
 */
#include "Core/Store/StoreFixtures.h"

#include "Core/Store/EditorStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Color/ColorLabels/ORYNColorLabelPanel.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace test;

class ColorLabelPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        // The clips lie end to end: a covers 0 to 30, b 30 to 75 and c 75 to 90. Their ids become
        // the object names of the rows.
        Timeline t = timeline(u"T1"_s, {clip(u"a"_s, 0, 30), clip(u"b"_s, 30, 45), clip(u"c"_s, 75, 15)});
        const char* names[] = {"Intro interview", "B-roll harbour", "Closing titles"};
        for (int i = 0; i < 3; ++i)
            t.primaryStoryline[i].name = QString::fromUtf8(names[i]);
        // Only b starts with a label, so the green filter has exactly one clip to show.
        t.primaryStoryline[1].editDetails().colorLabel = u"green"_s;
        store = makeStore(project({t}));
        panel = std::make_unique<ORYNColorLabelPanel>([this](const QStringList& ids, ClipColorLabel label) {
            // All the ids go to the store in one call, which is how labelling two clips ends up as
            // a single undo step.
            store->setClipsColorLabel(ids, storedClipColorLabel(label));
        });
        // The panel is the connection's context object, so Qt drops the connection when the panel
        // is destroyed and the lambda cannot run on a dead panel.
        QObject::connect(store.get(), &EditorStore::timelineChanged, panel.get(),
                         [this] { panel->labelStore().setTimeline(store->currentTimeline()); });
        // The signal reports later changes only, so the first timeline has to be handed over by
        // hand.
        panel->labelStore().setTimeline(store->currentTimeline());
        panel->syncNow();
    }

    void render(const QString& name)
    {
        const QString out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        // Delivers the layout requests still queued after showing, so the snapshots are taken with
        // the final geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }

    std::unique_ptr<EditorStore> store;
    // Declared after the store and so destroyed before it, since the panel's callback uses the
    // store.
    std::unique_ptr<ORYNColorLabelPanel> panel;
};

TEST_F(ColorLabelPanel, ListsTheTimelinesClipsAndLabelsThemInOneStep)
{
    ASSERT_EQ(panel->rows().size(), 3);
    // The panel is never shown in this test, so isVisible() would be false for everything inside
    // it. isVisibleTo() asks whether the widget would appear if the panel did.
    EXPECT_FALSE(panel->applyStrip()->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->countLabel()->text().isEmpty());

    // Selects a and c and skips b, which gives the count of 2 and leaves b's green label for the
    // filter check.
    for (QWidget* row : panel->rows())
        if (row->objectName() != u"b")
            row->findChild<QPushButton*>(u"select"_s)->click();
    panel->syncNow();
    EXPECT_EQ(panel->countLabel()->text(), u"2 selected"_s);
    EXPECT_TRUE(panel->applyStrip()->isVisibleTo(panel.get()));
    panel->applyButton(ClipColorLabel::orange)->click();
    panel->syncNow();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(panel->statusLabel()->text(), u"Orange applied to 2 clips"_s);
    // Index 2 is clip c, the second of the two selected clips, so the label did not stop at the
    // first.
    EXPECT_EQ(store->currentTimeline()->primaryStoryline[2].details().colorLabel, u"orange"_s);

    // The green filter shows only the green clip; pressing it again shows all.
    panel->filterChip(ClipColorLabel::green)->click();
    panel->syncNow();
    ASSERT_EQ(panel->rows().size(), 1);
    EXPECT_EQ(panel->rows().first()->objectName(), u"b"_s);
    panel->filterChip(ClipColorLabel::green)->click();
    panel->syncNow();
    EXPECT_EQ(panel->rows().size(), 3);

    // A search that matches nothing shows the empty state.
    QTest::keyClicks(panel->searchField(), u"zzz"_s);
    panel->syncNow();
    EXPECT_TRUE(panel->rows().isEmpty());
    EXPECT_TRUE(panel->emptyState()->isVisibleTo(panel.get()));
    panel->selectNoneButton()->click();
    panel->syncNow();
    EXPECT_EQ(panel->labelStore().selectedCount(), 0);
}

TEST_F(ColorLabelPanel, Renders)
{
    // Puts a selected row, a purple label on c and the green one on b into the same picture.
    panel->labelStore().toggleSelected(u"a"_s);
    panel->labelStore().applyLabel(ClipColorLabel::purple, u"c"_s);
    panel->syncNow();
    render(u"color-labels"_s);
}

} // namespace
} // namespace oryn
