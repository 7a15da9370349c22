#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/StorylineRepackHandlers.h"
#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Models/Workspace/GapFillToolMode.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/GapFillerToolStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/GapFillerTool/ORYNGapFillerToolPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace oryn::test {
namespace {

using GapFillerToolPanel = StoreTest;

TEST_F(GapFillerToolPanel, ListsHolesJumpsAndFills)
{
    OrynSymbols::installTheme();
    Clip a = clip(QStringLiteral("a"), 0, 90);
    a.name = QStringLiteral("Harbour wide");
    Clip b = clip(QStringLiteral("b"), 120, 60);
    b.name = QStringLiteral("Gulls");
    Clip c = clip(QStringLiteral("c"), 240, 60);
    c.name = QStringLiteral("Pier");
    auto store = makeStore(project({timeline(QStringLiteral("T"), {a, b, c})}));
    store->viewState().setEditMode(TimelineEditMode::position);
    PanelApplyContext context{*store, {}, {}, {}};
    ORYNGapFillerToolPanel panel(
        std::make_unique<GapFillerToolStore>(*store),
        [&](const QList<TimelineGap>& gaps, GapFillToolMode mode) {
            StorylineRepackHandlers::fillGaps(context, gaps, mode);
        },
        [&] { StorylineRepackHandlers::rippleClose(context); }, store.get());
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("gapCount"))->text(), QStringLiteral("2 gaps found"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("gapTotals"))->text(),
              QStringLiteral("2 gaps · 90 frames total"));
    test::renderToGallery(&panel, QStringLiteral("gap-filler-tool-list"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    panel.findChildren<QPushButton*>(QStringLiteral("gapJump")).last()->click();
    EXPECT_EQ(store->playheadFrame(), 180);
    panel.findChildren<QCheckBox*>(QStringLiteral("gapWillFill")).last()->click();
    panel.findChild<QPushButton*>(QStringLiteral("gapFillSelected"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("gapCount"))->text(), QStringLiteral("1 gap found"));
    panel.findChild<QPushButton*>(QStringLiteral("gapRippleClose"))->click();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("gapCount"))->text(), QStringLiteral("0 gaps found"));
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("gapFillSelected"))->isEnabled());
    test::renderToGallery(&panel, QStringLiteral("gap-filler-tool-empty"));
}

} // namespace
} // namespace oryn::test
