#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/ClipConnectionsModel.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/ClipConnections/ORYNClipConnectionsPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace oryn::test {
namespace {

using ClipConnectionsPanel = StoreTest;

TEST_F(ClipConnectionsPanel, NudgesSearchesAndApplies)
{
    OrynSymbols::installTheme();
    Clip a = clip(QStringLiteral("a"), 0, 90);
    a.name = QStringLiteral("Interview.take2.mov");
    Clip title = connected(QStringLiteral("t"), 20, 40, QStringLiteral("a"));
    title.name = QStringLiteral("Lower third");
    title.editDetails().semanticRole = QStringLiteral("title");
    Clip music = connected(QStringLiteral("m"), 0, 90, QStringLiteral("a"), 2);
    music.name = QStringLiteral("Harbour theme");
    music.disabled = true;
    auto store = makeStore(project({timeline(QStringLiteral("T"), {a}, {title, music})}));
    ORYNClipConnectionsPanel panel(std::make_unique<ClipConnectionsModel>(*store));
    EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("connectionsEmpty"))->isHidden());
    test::renderToGallery(&panel, QStringLiteral("clip-connections"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    panel.findChildren<QPushButton*>(QStringLiteral("connectionOffsetUp")).first()->click();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("connectionsFooter"))->text(), QStringLiteral("Offset: +21 fr"));
    QTest::keyClicks(panel.findChild<QLineEdit*>(QStringLiteral("connectionSearch")), QStringLiteral("harbour"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel.findChildren<QWidget*>(QStringLiteral("connectionRow")).size(), 1);
    panel.findChild<QPushButton*>(QStringLiteral("connectionsApply"))->click();
    EXPECT_EQ(store->currentTimeline()->connectedClips.at(0).timelineStartFrame, 21);
    test::renderToGallery(&panel, QStringLiteral("clip-connections-search"));
}

} // namespace
} // namespace oryn::test
