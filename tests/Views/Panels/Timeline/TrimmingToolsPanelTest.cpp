/*
 * Drives a trimming panel over a two-clip timeline: first with nothing selected, then nudging the
 * out point, cutting at the playhead and switching the linked option. The panel follows the
 * store's selection, and its edits are checked in the store's timeline and undo stack.
 */
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/TrimmingToolsModel.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/TrimmingTools/ORYNTrimmingToolsPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace oryn::test {
namespace {

using TrimmingToolsPanel = StoreTest;

// Tells buttons with the same object name apart by a property value. Returns null if none matches,
// and the callers use the result directly. The flush keeps buttons awaiting deletion out of the
// search.
QPushButton* button(QWidget& panel, const char* name, const char* property, const QVariant& value)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QPushButton* b : panel.findChildren<QPushButton*>(QString::fromLatin1(name)))
        if (b->property(property) == value)
            return b;
    return nullptr;
}

TEST_F(TrimmingToolsPanel, NudgesTheSelectedClipAndOffersThePlayheadActions)
{
    OrynSymbols::installTheme();
    Clip a = clip(QStringLiteral("a"), 0, 90);
    a.name = QStringLiteral("Harbour wide");
    Clip b = clip(QStringLiteral("b"), 90, 60);
    auto store = makeStore(project({timeline(QStringLiteral("T"), {a, b})}));
    ORYNTrimmingToolsPanel panel(std::make_unique<TrimmingToolsModel>(*store));
    panel.model().setActiveTool(TrimTool::ripple);
    test::renderToGallery(&panel, QStringLiteral("trimming-tools-empty"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("trimClipName"))->text(), QStringLiteral("No clip selected"));
    EXPECT_TRUE(panel.findChild<QPushButton*>(QStringLiteral("trimAction"))->isHidden());

    store->setSelectedClipIDs({QStringLiteral("a")});
    // Clip a ends at frame 90, which is three seconds at 30 frames a second.
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("trimOut"))->text(), QStringLiteral("00:00:03"));
    button(panel, "trimOutNudge", "amount", 10)->click();
    button(panel, "trimOutNudge", "amount", 10)->click();
    // 90 + 10 + 10. At 30 frames a second that is 3.67 seconds, which the status still shows as
    // 00:00:03; its "+10 fr" is the last nudge, not the total.
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.at(0).durationFrames, 110);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("trimStatus"))->text(), QStringLiteral("Out: 00:00:03 (+10 fr)"));

    button(panel, "trimToolCard", "tool", QStringLiteral("Razor Blade"))->click();
    // Kept through the tool changes below, which alter the text of this same button.
    QPushButton* action = panel.findChild<QPushButton*>(QStringLiteral("trimAction"));
    EXPECT_FALSE(action->isHidden());
    EXPECT_EQ(action->text(), QStringLiteral("Cut at PH"));
    store->seek(45);
    action->click();
    // The cut at frame 45 splits a into 45 and 65 frames; with b that makes three clips.
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.size(), 3);
    // Two nudges and one cut; choosing a tool adds no undo step.
    EXPECT_EQ(store->undoStack().size(), 3);
    button(panel, "trimToolCard", "tool", QStringLiteral("Extend to Playhead"))->click();
    EXPECT_EQ(action->text(), QStringLiteral("Extend to PH"));
    panel.findChild<QCheckBox*>(QStringLiteral("trimLinked"))->click();
    EXPECT_FALSE(panel.model().linkedEnabled());
    test::renderToGallery(&panel, QStringLiteral("trimming-tools-clip"));
    // Puts the linked option back to what it was before the click.
    panel.model().setLinkedEnabled(true);
}

} // namespace
} // namespace oryn::test
