#include "Core/Store/Playlist/PlaylistStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/Playlist/ORYNPlaylistPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace oryn::test {
namespace {

class PlaylistPanel : public StoreTest {
protected:
    FakeScheduler clock;
};

TEST_F(PlaylistPanel, ShowsItsItemsAndTheirStates)
{
    OrynSymbols::installTheme();
    auto store = makeStore(
        project({timeline(QStringLiteral("Cut"),
                          {clip(QStringLiteral("Intro"), 0, 30), clip(QStringLiteral("Street interview"), 30, 60),
                           clip(QStringLiteral("Outro"), 90, 45)})}));
    ORYNPlaylistPanel panel(std::make_unique<PlaylistStore>(*store, QString(), nullptr, clock));
    test::renderToGallery(&panel, QStringLiteral("playlist-empty"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("playlistCount"))->text(), QStringLiteral("0 clips"));
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("playlistEmpty"))->isVisible());

    store->setSelectedClipIDs({QStringLiteral("Intro"), QStringLiteral("Street interview"), QStringLiteral("Outro")});
    panel.findChild<QPushButton*>(QStringLiteral("playlistAddSelection"))->click();
    ASSERT_EQ(panel.list()->count(), 3);
    panel.playlist().toggleEnabled(panel.playlist().items()[1].id);
    panel.playlist().play(0);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("playlistCount"))->text(), QStringLiteral("2 clips"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("playlistStatus"))->text(), QStringLiteral("Playing: Intro"));
    test::renderToGallery(&panel, QStringLiteral("playlist-playing"));

    // A drop that moves the first row to the end reorders the playlist.
    panel.list()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.playlist().items().last().clipName, QStringLiteral("Intro"));
    EXPECT_EQ(panel.playlist().currentIndex(), 0) << "the highlight keeps its position";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto deletes = panel.list()->findChildren<QPushButton*>(QStringLiteral("playlistRowDelete"));
    ASSERT_EQ(deletes.size(), 3);
    deletes.first()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.list()->count(), 2);
}

} // namespace
} // namespace oryn::test
