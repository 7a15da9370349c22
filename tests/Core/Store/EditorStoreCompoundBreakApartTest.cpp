// Breaking apart a compound clip gives back only what that clip shows, with
// ids that stay unique, and its connected clips hang on the clips it returned.

#include "StoreFixtures.h"

using namespace oryn;
using namespace oryn::test;

namespace {

// Every test starts with one compound clip over frames 0 to 100 and a connected clip attached to
// it.
class BreakApartTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // A 0..60, B 60..100 wrapped into W; K hangs on W at frame 70.
        store = makeStore(project(
            {timeline(QStringLiteral("T1"), {clip(QStringLiteral("A"), 0, 60), clip(QStringLiteral("B"), 60, 40)})}));
        // makeCompoundClip wraps the selection, so both clips must be selected first. The id it
        // returns is kept, because the tests and K's parent link refer to it.
        store->setSelectedClipIDs({QStringLiteral("A"), QStringLiteral("B")});
        wrapper = *store->makeCompoundClip(QStringLiteral("W"));
        store->insertConnectedClip(connected(QStringLiteral("K"), 70, 10, wrapper));
    }
    // Returns a copy, so a timeline taken before an edit can be compared with the one after it.
    Timeline now() const { return *store->currentTimeline(); }
    // Relies on the left half keeping the wrapper's id after a split. It is meaningful just while
    // the two halves are the whole storyline; with no other clip it returns an empty string.
    QString rightHalf() const
    {
        for (const Clip& c : now().primaryStoryline)
            if (c.id != wrapper)
                return c.id;
        return {};
    }
    // Gathers both lists, so an id shared between a storyline clip and a connected clip counts as
    // a duplicate too.
    static QStringList allIds(const Timeline& t)
    {
        QStringList result;
        for (const auto* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                result.append(c.id);
        return result;
    }

    std::unique_ptr<EditorStore> store;
    QString wrapper;
};

TEST_F(BreakApartTest, BothHalvesOfABladedCompoundGiveBackOnlyTheirOwnRange)
{
    // Frame 30 falls inside A, so the left half shows 0 to 30 of A and the right half shows the
    // rest of A and the whole of B.
    store->splitClip(wrapper, 30);
    const QString right = rightHalf();
    ASSERT_FALSE(right.isEmpty());
    ASSERT_TRUE(store->breakApartCompoundClip(wrapper));
    ASSERT_TRUE(store->breakApartCompoundClip(right));

    const Timeline t = now();
    ASSERT_EQ(t.primaryStoryline.size(), 3);
    struct Expect {
        qint64 start, duration, sourceIn, sourceOut;
    };
    // The second piece of A starts at source frame 30, where the cut fell. B sits at 60 on the
    // timeline but still plays its source from 0 to 40.
    const QList<Expect> expected = {{0, 30, 0, 30}, {30, 30, 30, 60}, {60, 40, 0, 40}};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Clip& c = t.primaryStoryline[i];
        EXPECT_EQ(c.timelineStartFrame, expected[i].start);
        EXPECT_EQ(c.durationFrames, expected[i].duration);
        EXPECT_EQ(c.sourceInFrame, expected[i].sourceIn);
        EXPECT_EQ(c.sourceOutFrame, expected[i].sourceOut);
    }
    EXPECT_EQ(t.durationFrames, 100);
    // The cut clip A came back twice, under fresh ids; B once under its own.
    const QStringList ids = allIds(t);
    // A set drops duplicates, so equal sizes mean that each id occurs once.
    EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
    EXPECT_FALSE(ids.contains(QStringLiteral("A")));
    EXPECT_EQ(t.primaryStoryline[2].id, QStringLiteral("B"));
}

TEST_F(BreakApartTest, ConnectedClipsOfTheCompoundHangOnTheClipUnderThem)
{
    ASSERT_TRUE(store->breakApartCompoundClip(wrapper));
    const Timeline t = now();
    const Clip* k = nullptr;
    for (const Clip& c : t.connectedClips)
        if (c.id == QStringLiteral("K"))
            k = &c;
    ASSERT_TRUE(k);
    // Frame 70 lies in B's range of 60 to 100, so B replaces the vanished compound as parent while
    // K's own frames stay the same.
    EXPECT_EQ(k->parentClipId, QStringLiteral("B"));
    EXPECT_EQ(k->timelineStartFrame, 70);
    EXPECT_EQ(k->connectionFrame, 70);
}

TEST_F(BreakApartTest, ACopyOfACompoundClipBreaksApartUnderFreshIds)
{
    Clip copy;
    for (const Clip& c : now().primaryStoryline)
        if (c.id == wrapper)
            copy = c;
    // Just the id and the start change; the contents are still those of the first compound, so
    // breaking both apart would repeat the inner ids if they were reused.
    copy.id = QStringLiteral("copy");
    copy.timelineStartFrame = 100;
    Timeline withCopy = now();
    withCopy.primaryStoryline.append(copy);
    store->replaceTimeline(withCopy);
    ASSERT_TRUE(store->breakApartCompoundClip(wrapper));
    ASSERT_TRUE(store->breakApartCompoundClip(QStringLiteral("copy")));
    const QStringList ids = allIds(now());
    EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
    // Two compounds of two clips each.
    EXPECT_EQ(now().primaryStoryline.size(), 4);
}

TEST_F(BreakApartTest, NudgingAnAttachedConnectedClipMovesItAndUndoPutsItBack)
{
    ASSERT_TRUE(store->breakApartCompoundClip(wrapper));
    store->setSelectedClipIDs({QStringLiteral("K")});
    const Timeline before = now();
    // Start and connection frame move together, from 70 to 75, and K is still above B, so its
    // parent stays.
    store->nudgeSelectedClips(5);
    const Clip k = now().connectedClips.last();
    ASSERT_EQ(k.id, QStringLiteral("K"));
    EXPECT_EQ(k.timelineStartFrame, 75);
    EXPECT_EQ(k.connectionFrame, 75);
    EXPECT_EQ(k.parentClipId, QStringLiteral("B"));
    // A single undo must restore the whole timeline, the connection frame included.
    store->undo();
    EXPECT_EQ(now(), before);
}

} // namespace
