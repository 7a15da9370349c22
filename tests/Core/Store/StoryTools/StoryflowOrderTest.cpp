#include "Core/Store/StoryTools/StoryflowOrder.h"
#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

QStringList ids(const QList<Clip>& clips)
{
    QStringList out;
    for (const Clip& c : clips)
        out << c.id;
    return out;
}

Clip labelled(const QString& id, qint64 start, qint64 duration, std::optional<QString> label,
              std::optional<qint64> rating = std::nullopt)
{
    Clip c = clip(id, start, duration);
    c.editDetails().colorLabel = std::move(label);
    c.editDetails().rating = rating;
    return c;
}

Clip broll(const QString& id, const QString& parent, const QString& role = QStringLiteral("broll"))
{
    Clip c = clip(id, 0, 30);
    c.parentClipId = parent;
    c.editDetails().semanticRole = role;
    return c;
}

TEST(StoryflowOrder, SortsStablyAndLeavesGapsOut)
{
    // Storyline order a, gap, b, c, d, e; equal keys must keep that order.
    const Timeline t = timeline(QStringLiteral("T"),
                                {labelled(QStringLiteral("a"), 0, 50, QStringLiteral("red"), 3),
                                 clip(QStringLiteral("gap"), 50, 500, NLEClipType::gap),
                                 labelled(QStringLiteral("b"), 550, 100, std::nullopt),
                                 labelled(QStringLiteral("c"), 650, 50, QStringLiteral("blue"), 0),
                                 labelled(QStringLiteral("d"), 700, 100, std::nullopt, 5),
                                 labelled(QStringLiteral("e"), 800, 20, QStringLiteral("~odd"), 3)});
    struct Case {
        StoryflowSortMode mode;
        QStringList order;
    };
    for (const Case& c : {
             Case{StoryflowSortMode::timelineOrder, {"a", "b", "c", "d", "e"}},
             Case{StoryflowSortMode::durationLong, {"b", "d", "a", "c", "e"}},
             Case{StoryflowSortMode::durationShort, {"e", "a", "c", "b", "d"}},
             Case{StoryflowSortMode::colorLabel, {"c", "a", "b", "d", "e"}},
             Case{StoryflowSortMode::rating, {"d", "a", "e", "b", "c"}},
         })
        EXPECT_EQ(ids(StoryflowOrder::primaryClips(&t, c.mode)), c.order) << rawValue(c.mode).toStdString();
    EXPECT_TRUE(StoryflowOrder::primaryClips(nullptr, StoryflowSortMode::timelineOrder).isEmpty());
}

TEST(StoryflowOrder, TimelineOrderFollowsStartFramesNotStoredOrder)
{
    const Timeline t =
        timeline(QStringLiteral("T"), {clip(QStringLiteral("late"), 90, 10), clip(QStringLiteral("early"), 0, 10)});
    EXPECT_EQ(ids(StoryflowOrder::primaryClips(&t, StoryflowSortMode::timelineOrder)), QStringList({"early", "late"}));
}

TEST(StoryflowOrder, BRollIsExactRoleAndParentInStoredOrder)
{
    Clip primaryBroll = clip(QStringLiteral("p2"), 100, 100);
    primaryBroll.editDetails().semanticRole = QStringLiteral("broll");
    const Timeline t = timeline(
        QStringLiteral("T"),
        {clip(QStringLiteral("p1"), 0, 100), primaryBroll, clip(QStringLiteral("gap"), 200, 10, NLEClipType::gap)},
        {broll(QStringLiteral("x2"), QStringLiteral("p1")), broll(QStringLiteral("x1"), QStringLiteral("p1")),
         broll(QStringLiteral("cap"), QStringLiteral("p1"), QStringLiteral("BRoll")),
         broll(QStringLiteral("dash"), QStringLiteral("p1"), QStringLiteral("b-roll")),
         broll(QStringLiteral("orphan"), QStringLiteral("nobody")),
         broll(QStringLiteral("onGap"), QStringLiteral("gap"))});
    EXPECT_EQ(ids(StoryflowOrder::attachedBRoll(&t, QStringLiteral("p1"))), QStringList({"x2", "x1"}));
    EXPECT_TRUE(StoryflowOrder::attachedBRoll(&t, QStringLiteral("p2")).isEmpty());
    EXPECT_EQ(ids(StoryflowOrder::primaryClips(&t, StoryflowSortMode::timelineOrder)), QStringList({"p1", "p2"}));
    EXPECT_TRUE(StoryflowOrder::attachedBRoll(nullptr, QStringLiteral("p1")).isEmpty());
}

TEST(StoryflowOrder, DropPutsTheDraggedCardBeforeItsTarget)
{
    const QStringList abcd{"A", "B", "C", "D"};
    struct Case {
        const char* dragged;
        qsizetype target;
        std::optional<QStringList> order;
    };
    for (const Case& c : {
             Case{"A", 2, QStringList{"B", "A", "C", "D"}},
             Case{"D", 1, QStringList{"A", "D", "B", "C"}},
             Case{"B", 2, QStringList{"A", "B", "C", "D"}},
             Case{"A", 3, QStringList{"B", "C", "A", "D"}},
             Case{"B", 1, std::nullopt},
             Case{"Z", 1, std::nullopt},
             Case{"", 0, std::nullopt},
             Case{"A", 4, std::nullopt},
             Case{"A", -1, std::nullopt},
         })
        EXPECT_EQ(StoryflowOrder::dropOrder(abcd, QString::fromLatin1(c.dragged), c.target), c.order)
            << c.dragged << " on " << c.target;
}

TEST(StoryflowOrder, OnlyTimelineOrderReorders)
{
    for (StoryflowSortMode mode : allCases<StoryflowSortMode>())
        EXPECT_EQ(StoryflowOrder::canReorder(mode), mode == StoryflowSortMode::timelineOrder);
}

TEST(StoryflowOrder, DurationTextUsesAtLeastOneFramePerSecond)
{
    struct Case {
        qint64 frames;
        double rate;
        const char* text;
    };
    for (const Case& c : {Case{150, 30, "5.0s"}, Case{0, 30, "0.0s"}, Case{1001, 29.97, "33.4s"}, Case{12, 0, "12.0s"},
                          Case{12, std::nan(""), "12.0s"}})
        EXPECT_EQ(StoryflowOrder::durationText(c.frames, c.rate), QString::fromLatin1(c.text));
}

} // namespace
} // namespace oryn::test
