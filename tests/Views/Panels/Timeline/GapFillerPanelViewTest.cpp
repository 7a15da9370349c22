#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/StorylineRepackHandlers.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/GapFillerStore.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/GapFiller/ORYNGapFillerPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace oryn::test {
namespace {

using GapFillerPanelView = StoreTest;

TEST_F(GapFillerPanelView, ScansAndFillsAGapClip)
{
    OrynSymbols::installTheme();
    Clip a = clip(QStringLiteral("a"), 0, 100);
    a.assetId = QStringLiteral("m");
    auto store = makeStore(
        project({timeline(QStringLiteral("T"),
                          {a, clip(QStringLiteral("g"), 100, 50, NLEClipType::gap), clip(QStringLiteral("b"), 150, 50),
                           clip(QStringLiteral("h"), 200, 40, NLEClipType::gap)})}));
    ORYNGapFillerPanel panel(std::make_unique<GapFillerStore>(*store, [&](const GapInfo& gap, GapFillPanelMode mode) {
        return StorylineRepackHandlers::fillGapClip(PanelApplyContext{*store, {}, {}, {}}, gap.clipID, mode, {});
    }));
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("gapFillAll"))->isEnabled());
    panel.findChild<QPushButton*>(QStringLiteral("gapScan"))->click();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("gapPanelCount"))->text(), QStringLiteral("2 gaps"));
    panel.gaps().setGapMode(panel.gaps().gaps()[0].id, GapFillPanelMode::loop);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    panel.findChildren<QPushButton*>(QStringLiteral("gapRowFill")).first()->click();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("gapPanelStatus"))->text(),
              QStringLiteral("Gap filled with Loop Clip"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("gapPanelCount"))->text(), QStringLiteral("1 gap"));
    auto* autoFill = panel.findChild<QCheckBox*>(QStringLiteral("gapAutoFill"));
    ASSERT_NE(autoFill, nullptr);
    EXPECT_TRUE(autoFill->isEnabled());
    EXPECT_FALSE(autoFill->isChecked());
    autoFill->click();
    EXPECT_TRUE(panel.gaps().autoFill());
    test::renderToGallery(&panel, QStringLiteral("gap-filler-panel"));
}

} // namespace
} // namespace oryn::test
