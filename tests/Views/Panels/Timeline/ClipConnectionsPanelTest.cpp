#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/ClipConnectionsModel.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/ClipConnections/ORYNClipConnectionsPanel.h"

#include <QComboBox>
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

// No removal reads a connection's gap choice, so every row's gap menu is shown
// disabled and the reason is in view.
TEST_F(ClipConnectionsPanel, GapMenusAreDisabledWithTheReason)
{
    OrynSymbols::installTheme();
    auto store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 90)},
                                             {connected(QStringLiteral("t"), 20, 40, QStringLiteral("a")),
                                              connected(QStringLiteral("m"), 0, 90, QStringLiteral("a"), 2)})}));
    ORYNClipConnectionsPanel panel(std::make_unique<ClipConnectionsModel>(*store));
    panel.show();
    const QList<QComboBox*> menus = panel.findChildren<QComboBox*>(QStringLiteral("connectionGap"));
    ASSERT_EQ(menus.size(), 2);
    for (const QComboBox* menu : menus) {
        EXPECT_FALSE(menu->isEnabled());
        EXPECT_EQ(menu->toolTip(), ClipConnectionsModel::gapMenuDisabledReason());
    }
    const QLabel* note = panel.findChild<QLabel*>(QStringLiteral("connectionsGapNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), ClipConnectionsModel::gapMenuDisabledReason());
    test::renderToGallery(&panel, QStringLiteral("clip-connections-gap"));
}

} // namespace
} // namespace oryn::test
