#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Store/Playlist/PlaylistStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <QDir>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class Playlist : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Timeline t = timeline(QStringLiteral("Cut"),
                              {clip(QStringLiteral("Intro"), 0, 30), clip(QStringLiteral("Talk"), 30, 60),
                               clip(QStringLiteral("Outro"), 90, 45)});
        t.frameRate = 25;
        store = makeStore(project({t}));
        engine.configure(25, 135);
    }
    std::unique_ptr<PlaylistStore> open(const QString& package = {})
    {
        return std::make_unique<PlaylistStore>(*store, package, &engine, clock);
    }
    PlaylistItem textOnly(const char* name, bool enabled = true)
    {
        PlaylistItem item;
        item.clipName = QString::fromLatin1(name);
        item.startTC = QStringLiteral("00:00:00:00");
        item.endTC = QStringLiteral("00:00:01:00");
        item.isEnabled = enabled;
        return item;
    }

    FakeScheduler clock;
    PlaybackEngine engine{clock};
    std::unique_ptr<EditorStore> store;
};

TEST_F(Playlist, SelectionAndRangeBecomeItemsWithTimecodeAtTheTimelinesRate)
{
    auto list = open();
    EXPECT_FALSE(list->addSelection());
    EXPECT_EQ(list->status(), QStringLiteral("Select clips in the timeline first."));
    store->setSelectedClipIDs({QStringLiteral("Outro"), QStringLiteral("Intro")});
    ASSERT_TRUE(list->addSelection());
    ASSERT_EQ(list->items().size(), 2);
    EXPECT_EQ(list->items()[0].clipName, QStringLiteral("Intro")) << "in timeline order";
    EXPECT_EQ(list->items()[1].startTC, QStringLiteral("00:00:03:15"));
    EXPECT_EQ(list->items()[1].endTC, QStringLiteral("00:00:05:10"));
    EXPECT_EQ(list->items()[1].duration, QStringLiteral("00:00:01:20"));

    EXPECT_FALSE(list->addRange());
    store->seek(10);
    store->setInPoint();
    store->seek(40);
    store->setOutPoint();
    ASSERT_TRUE(list->addRange());
    EXPECT_EQ(list->items().last().startFrame, 10);
    EXPECT_EQ(list->items().last().endFrame, 40);
}

TEST_F(Playlist, SteppingFollowsTheTransportRules)
{
    auto list = open();
    list->next();
    EXPECT_FALSE(list->currentIndex()) << "next on an empty list changes nothing";
    list->playPause();
    EXPECT_FALSE(list->isPlaying());
    for (const char* n : {"A", "B", "C"})
        list->append(textOnly(n, n[0] != 'B'));
    list->next();
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->status(), QStringLiteral("Playing: A"));
    list->previous();
    EXPECT_EQ(list->currentIndex(), 0) << "back never wraps";
    list->next();
    EXPECT_EQ(list->status(), QStringLiteral("Playing: B")) << "the transport steps onto disabled items";
    list->next();
    list->next();
    EXPECT_FALSE(list->isPlaying());
    EXPECT_EQ(list->status(), QStringLiteral("Stopped"));
    EXPECT_EQ(list->currentIndex(), 2);
    list->loopPlaylist = true;
    list->next();
    EXPECT_EQ(list->currentIndex(), 0);
    list->playPause();
    EXPECT_EQ(list->status(), QStringLiteral("Stopped"));
    list->playPause();
    EXPECT_EQ(list->currentIndex(), 0) << "play resumes at the same item";

    list->removeItem(list->items()[2].id);
    list->play(1);
    list->removeItem(list->items()[1].id);
    EXPECT_EQ(list->currentIndex(), 0) << "removing the current last item moves to the new last";
    list->removeItem(QStringLiteral("nobody"));
    EXPECT_EQ(list->status(), QStringLiteral("Item removed"));
    list->removeItem(list->items()[0].id);
    EXPECT_FALSE(list->currentIndex());
}

TEST_F(Playlist, PlayingRunsEachRangeThroughTheEngineAndGoesOnToTheNextEnabledItem)
{
    auto list = open();
    store->setSelectedClipIDs({QStringLiteral("Intro"), QStringLiteral("Talk"), QStringLiteral("Outro")});
    ASSERT_TRUE(list->addSelection());
    list->toggleEnabled(list->items()[1].id);
    list->play(0);
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_EQ(engine.playheadFrame(), 0);
    EXPECT_EQ(engine.playOnceEnd(), 30);
    clock.advance(2000);
    EXPECT_EQ(list->currentIndex(), 2) << "the disabled item is skipped on its own";
    EXPECT_EQ(engine.playOnceEnd(), 135);
    clock.advance(3000);
    EXPECT_FALSE(list->isPlaying());
    EXPECT_EQ(list->status(), QStringLiteral("Stopped"));

    list->repeatCurrent = true;
    list->play(0);
    clock.advance(1300);
    EXPECT_EQ(list->currentIndex(), 0) << "Repeat plays the item again";
    EXPECT_TRUE(engine.isPlaying());
    engine.pause();
    EXPECT_FALSE(list->isPlaying()) << "stopping the engine stops the playlist";
}

TEST_F(Playlist, TheListIsKeptWithTheProjectAndExportsEnabledItems)
{
    const QString package = m_dir->path() + QStringLiteral("/Film.orynproj");
    ASSERT_TRUE(QDir().mkpath(package));
    {
        auto list = open(package);
        PlaylistItem intro = textOnly("Intro");
        intro.endTC = QStringLiteral("00:00:04:12");
        list->append(intro);
        list->append(textOnly("Interview", false));
        PlaylistItem outro = textOnly("Outro");
        outro.startTC = QStringLiteral("00:01:10:00");
        outro.endTC = QStringLiteral("00:01:15:00");
        list->append(outro);
        list->move(2, 0);
        list->move(0, 2);
    }
    auto list = open(package);
    ASSERT_EQ(list->items().size(), 3);
    EXPECT_EQ(list->exportPlaylist(),
              QString::fromUtf8("1. Intro [00:00:00:00 → 00:00:04:12]\n2. Outro [00:01:10:00 → 00:01:15:00]"));
    EXPECT_EQ(list->status(), QStringLiteral("Copied 2 items to clipboard"));
}

} // namespace
} // namespace oryn::test
