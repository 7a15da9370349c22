#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/FocusClipModel.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/FocusClip/ORYNFocusClipPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace oryn::test {
namespace {

using FocusClipPanel = StoreTest;

TEST_F(FocusClipPanel, ListsTheSelectionAndPromotesThePickedClip)
{
    OrynSymbols::installTheme();
    Clip a = clip(QStringLiteral("a"), 0, 90);
    a.name = QStringLiteral("Harbour wide");
    Clip t = connected(QStringLiteral("t"), 100, 45, QStringLiteral("a"));
    t.name = QStringLiteral("Gull cutaway");
    auto store = makeStore(project({timeline(QStringLiteral("T"), {a, clip(QStringLiteral("b"), 90, 90)}, {t})}));
    ORYNFocusClipPanel panel(std::make_unique<FocusClipModel>(*store));
    test::renderToGallery(&panel, QStringLiteral("focus-clip-empty"));
    EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("focusEmpty"))->isHidden());

    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("t")});
    panel.model().toggleFocus(QStringLiteral("a"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* row = nullptr;
    for (QWidget* w : panel.findChildren<QWidget*>(QStringLiteral("focusRow")))
        if (w->property("clipID").toString() == QLatin1String("t"))
            row = w;
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("focusPromote"))->isHidden());
    test::renderToGallery(&panel, QStringLiteral("focus-clip-list"));
    panel.findChild<QPushButton*>(QStringLiteral("focusPromote"))->click();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("focusFooter"))->text(),
              QStringLiteral("Promoted Gull cutaway to primary storyline"));
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.size(), 3);
}

} // namespace
} // namespace oryn::test
